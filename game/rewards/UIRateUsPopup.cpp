/*
 * Asks the player to rate the game: the button added in the constructor closes the window and then
 * opens the store page, while Display and Describe render the current message.
 */
#include "game/rewards/UIRateUsPopup.h"

#include <nlohmann/json.hpp>

#include "core/language/Lang.h"
#include "core/ui/WindowManager.h"
#include "game/rewards/ContentLink.h"

namespace archipel {

UIRateUsPopup::UIRateUsPopup() {
    AddButton(
        kRateButton, [this](const std::vector<std::string>&) { OnClickRate(); }, "RateUsButton");
}

void UIRateUsPopup::OnClickRate() {
    // The link opens even when there is no manager to close the window.
    if (auto* manager = Manager()) manager->Close(*this, false);
    ContentLink::Open(storeLink, "store page");
}

WindowDisplay UIRateUsPopup::Display() const {
    WindowDisplay display;
    display.layout = WindowLayout::List;
    display.title = Lang::GetText("RateUsTitle");
    display.text = txtMessage.text;
    // Closable only if the window has a "Close" button; the constructor here adds none.
    display.closable = FindButton("Close") != nullptr;
    DisplayButton rate = DisplayButtonOf(kRateButton);
    rate.label = Lang::GetText("RateUsButton");
    display.buttons.push_back(std::move(rate));
    return display;
}

nlohmann::ordered_json UIRateUsPopup::Describe() const {
    auto out = UIWindow::Describe();
    out["message"] = txtMessage.text;
    out["storeLink"] = storeLink;
    return out;
}

}  // namespace archipel
