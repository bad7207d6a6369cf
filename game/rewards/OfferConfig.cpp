#include "game/rewards/OfferConfig.h"

#include <fmt/format.h>

namespace archipel {

void OfferConfig::Check(FieldReader& reader) const {
    // The store knows a product only by this id: without it the offer could be paid and never found.
    if (storeID.empty()) {
        reader.Enter("storeID");
        reader.Fail("expected the product's store id");
    }
    if (durationInHours < 0) {
        reader.Enter("durationInHours");
        reader.Fail(fmt::format("expected 0 or more hours, got {}", durationInHours));
    }
    if (type != Type::GemPack && type != Type::Special && type != Type::Chest) {
        reader.Enter("type");
        reader.Fail(fmt::format("expected 0 (gem pack), 1 (special) or 2 (chests page), got {}",
                                static_cast<int32_t>(type)));
    }
    for (size_t i = 0; i < rewards.size(); ++i) {
        if (!rewards[i]) {
            reader.Enter("rewards");
            reader.Enter(std::to_string(i));
            reader.Fail("expected a reward");
        }
    }
}

}  // namespace archipel
