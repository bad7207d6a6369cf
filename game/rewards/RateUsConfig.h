#pragma once

#include <cstdint>
#include <string>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// When the one-time request to rate the game appears, and what it says.
class RateUsConfig : public ConfigOf<RateUsConfig> {
public:
    // Minutes after the profile was created before a building purchase shows the request.
    int32_t showAfterMinutes = 720;
    // Translation key of the request text.
    std::string message;

    template <class V>
    void Fields(V& v) {
        v("showAfterMinutes", showAfterMinutes);
        v("message", message);
    }

    // A negative delay or a missing text is refused with the place it was authored.
    void ReadFields(FieldReader& reader, const nlohmann::json& doc) override;
};

}  // namespace archipel
