#pragma once

#include <string>
#include <string_view>

namespace archipel::frontend {

// Words for people from the names the game gives its windows, buttons and fields.

// "MiniGameMonsterFightPopup" -> "Mini Game Monster Fight"; "menu_btn_WorldMap" -> "World Map".
std::string WindowCaption(std::string_view name);
// The button's label when it has one, else its name as words: "OpenShopPanel" -> "Shop",
// "SellAll" -> "Sell All", "Close" -> "Close".
std::string ButtonCaption(std::string_view name, std::string_view label);
// A field of a window's state as a caption: "capacityText" -> "Capacity", "producedItem" ->
// "Produced item".
std::string FieldCaption(std::string_view key);

}  // namespace archipel::frontend
