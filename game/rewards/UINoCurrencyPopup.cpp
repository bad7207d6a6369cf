/*
 * Sets up the window shown when gems are short: the constructor adds the button, Display supplies
 * the translated texts.
 */
#include "game/rewards/UINoCurrencyPopup.h"

#include "core/language/Lang.h"

namespace archipel {

UINoCurrencyPopup::UINoCurrencyPopup() {
    AddButton(
        "OK", [](const std::vector<std::string>&) {}, "OK");
}

WindowDisplay UINoCurrencyPopup::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("Not enough gems");
    display.text = Lang::GetText("You do not have enough gems for this.");
    display.closable = true;
    // Must name the button as the constructor added it.
    display.buttons.push_back(DisplayButtonOf("OK"));
    return display;
}

}  // namespace archipel
