#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace archipel {

// A picture of an avatar: each choice of the avatars popup and the player panel's picture. It
// shows an avatar's picture (or a given one), a check mark while it is the chosen one, and passes
// a tap on to its owner.
class UIAvatar {
public:
    // --- what the view shows
    // The picture shown.
    std::string img;
    // The check mark: shown by Select(), hidden by UnSelect().
    bool checkmark = false;
    // A tap reaches OnClick only while interactable.
    bool Interactable = true;
    std::function<void(UIAvatar&)> OnClick;

    // The avatar shown (0 for a given picture).
    uint64_t ID() const { return id_; }

    // Shows the picture of an avatar; an unknown id shows the first avatar's picture (with the
    // manager's warning).
    void Set(uint64_t avatarID, std::function<void(UIAvatar&)> onClick);
    // Shows a given picture.
    void Set(const std::string& sprite, std::function<void(UIAvatar&)> onClick);
    void Select() { checkmark = true; }
    void UnSelect() { checkmark = false; }
    // A tap on the view.
    void Tap();

private:
    uint64_t id_ = 0;
};

}  // namespace archipel
