/*
 * The base class reads the fields first and the checks then test the values now held, so an unset
 * delay passes with its default of 720.
 */
#include "game/rewards/RateUsConfig.h"

namespace archipel {

void RateUsConfig::ReadFields(FieldReader& reader, const nlohmann::json& doc) {
    ConfigOf<RateUsConfig>::ReadFields(reader, doc);
    if (showAfterMinutes < 0) reader.FailAt("showAfterMinutes", "expected zero or more minutes");
    if (message.empty()) reader.FailAt("message", "expected the translation key of the request text");
}

}  // namespace archipel
