/*
 * Offers two buttons that hand the authored forum and chat addresses to ContentLink. Display
 * builds the view from the registered buttons, and Describe adds both addresses to what the base
 * window reports.
 */
#include "game/rewards/UICommunityPopup.h"

#include <nlohmann/json.hpp>

#include "core/language/Lang.h"
#include "game/rewards/ContentLink.h"

namespace archipel {

UICommunityPopup::UICommunityPopup() {
    AddButton(
        kForumButton, [this](const std::vector<std::string>&) { OnClickForum(); }, "CommunityForum");
    AddButton(
        kChatButton, [this](const std::vector<std::string>&) { OnClickChat(); }, "CommunityChat");
}

bool UICommunityPopup::OnClickForum() {
    return ContentLink::Open(forumLink, "community forum");
}

bool UICommunityPopup::OnClickChat() {
    return ContentLink::Open(chatLink, "community chat");
}

WindowDisplay UICommunityPopup::Display() const {
    WindowDisplay display;
    display.layout = WindowLayout::List;
    display.title = Lang::GetText("CommunityTitle");
    display.text = Lang::GetText("CommunityText");
    // The window can be closed only if a "Close" button has been registered; this class adds none
    // itself.
    display.closable = FindButton("Close") != nullptr;
    for (const char* name : {kForumButton, kChatButton}) {
        DisplayButton button = DisplayButtonOf(name);
        // Comparing pointers is enough here, because the loop runs over these same two constants
        // and not over copies of their text.
        button.label = Lang::GetText(name == kForumButton ? "CommunityForum" : "CommunityChat");
        display.buttons.push_back(std::move(button));
    }
    return display;
}

nlohmann::ordered_json UICommunityPopup::Describe() const {
    auto out = UIWindow::Describe();
    out["forumLink"] = forumLink;
    out["chatLink"] = chatLink;
    return out;
}

}  // namespace archipel
