#pragma once

#include <cstdint>
#include <string>

#include "core/common/Fields.h"
#include "core/configs/ConfigRef.h"
#include "core/items/ItemConfig.h"
#include "core/ui/WindowID.h"

namespace archipel {

// What the not-enough popup says about one item and where its button sends the player: the
// message and button text are translation keys; the shop page is the page of the shop panel
// (0 chests, 1 specials, 2 gems) when the window is the shop.
struct ContentWrapper {
    ConfigRef<ItemConfig> itemConfig;
    std::string message;
    std::string btnText;
    WindowID windowToOpen = WindowID::None;
    int32_t shopPage = 0;

    // Content: {"itemConfig": id, "message": key, "btnText": key, "windowToOpen": number or
    // name, "shopPage": number}.
    void ReadJson(FieldReader& reader, const nlohmann::json& j);
    OrderedJson WriteJson() const;
};

}  // namespace archipel
