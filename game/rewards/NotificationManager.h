#pragma once

#include <cstdint>
#include <string>

namespace archipel {

namespace engine {
class NotificationService;
}

// Local reminder notifications on one channel. Reminders left from the last run are cleared when
// the manager starts.
class NotificationManager {
public:
    static constexpr const char* CHANNEL_ID = "brovik";

    explicit NotificationManager(engine::NotificationService* manager);
    void Schedule(const std::string& title, const std::string& desc, int64_t timestamp);

private:
    engine::NotificationService* manager_;
};

}  // namespace archipel
