#pragma once

#include <vector>

#include "game/rewards/OfferConfig.h"

namespace archipel {

class Offer;

// The offers of one type as a page of the shop lists them.
class UIOfferList {
public:
    OfferConfig::Type type = OfferConfig::Type::GemPack;

    UIOfferList() = default;
    explicit UIOfferList(OfferConfig::Type listType) : type(listType) {}

    // Every offer record whose config has the list's type, stably ordered by orderInUI.
    std::vector<Offer*> GetItems() const;
};

}  // namespace archipel
