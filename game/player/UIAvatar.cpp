/*
 * Fills an avatar picture from an avatar id or a given sprite and passes taps to the callback
 * stored with it. Either Set() replaces the previous callback; an empty one, as the player panel
 * passes, makes Tap() do nothing.
 */
#include "game/player/UIAvatar.h"

#include "core/app/App.h"
#include "core/save/Player.h"
#include "game/player/AvatarManager.h"

namespace archipel {

void UIAvatar::Set(uint64_t avatarID, std::function<void(UIAvatar&)> onClick) {
    id_ = avatarID;
    OnClick = std::move(onClick);
    const AvatarConfig* config = App::Player ? App::Player->avatars.GetAvatar(avatarID) : nullptr;
    img = config ? config->sprite : std::string();
}

void UIAvatar::Set(const std::string& sprite, std::function<void(UIAvatar&)> onClick) {
    id_ = 0;
    OnClick = std::move(onClick);
    img = sprite;
}

void UIAvatar::Tap() {
    if (Interactable && OnClick) OnClick(*this);
}

}  // namespace archipel
