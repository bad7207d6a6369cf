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
    // Nothing when the player switched notifications off.
    void Schedule(const std::string& title, const std::string& desc, int64_t timestamp);
    // Takes back every reminder scheduled so far.
    void CancelScheduled();

private:
    engine::NotificationService* manager_;
};

}  // namespace archipel
