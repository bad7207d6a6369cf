#pragma once

#include <string>

#include "core/ui/UIWindow.h"

namespace archipel {

// The game's community pages (window CommunityPopup): one button opens the forum, the other the
// chat invite. The addresses are authored; nothing a player types reaches the link service.
//
// Buttons: "Forum", "Chat". Authored fields: "forumLink", "chatLink".
class UICommunityPopup : public engine::ComponentOf<UICommunityPopup, UIWindow> {
public:
    static constexpr const char* kForumButton = "Forum";
    static constexpr const char* kChatButton = "Chat";

    std::string forumLink;
    std::string chatLink;

    UICommunityPopup();

    bool OnClickForum();
    bool OnClickChat();

    nlohmann::ordered_json Describe() const override;
    WindowDisplay Display() const override;

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("forumLink", forumLink);
        v("chatLink", chatLink);
    }
};

}  // namespace archipel
