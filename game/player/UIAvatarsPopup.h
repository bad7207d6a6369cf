#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

class Avatar;
class UIAvatar;

// The player profile's avatar choice: every avatar with its picture; the owned ones can be chosen,
// the others bought for their price.
//
// Buttons: "Select" (AVATAR), "Buy" (AVATAR); AVATAR is an id or content name.
class UIAvatarsPopup : public engine::ComponentOf<UIAvatarsPopup, UIWindow> {
public:
    UIAvatarsPopup();

    static Avatar& Resolve(const std::string& text);
    // The view of one choice: the avatar's picture, the check mark on the chosen one, and a tap
    // that chooses an owned avatar or buys one for sale.
    static UIAvatar Choice(uint64_t avatarID);

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;
};

}  // namespace archipel
