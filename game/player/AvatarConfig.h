#pragma once

#include <optional>
#include <string>

#include "core/common/Poly.h"
#include "core/configs/ScriptableConfig.h"
#include "core/items/Price.h"
#include "core/items/Requirement.h"

namespace archipel {

// A picture the player can be shown with; default ones, and those without a price, are owned
// from the start.
class AvatarConfig : public ConfigOf<AvatarConfig> {
public:
    // Localisation key of the avatar's name.
    std::string title;
    // The picture.
    std::string sprite;
    // Authored for the shop's presentation; buying does not check it.
    Poly<Requirement> buyRequirement;
    // None: free.
    std::optional<Price> price;
    bool isDefault = false;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("sprite", sprite);
        v("buyRequirement", buyRequirement);
        v("price", price);
        v("isDefault", isDefault);
    }
};

}  // namespace archipel
