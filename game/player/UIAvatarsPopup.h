#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

class Avatar;

// The player profile's avatar choice: every avatar with its picture; the owned ones can be chosen,
// the others bought for their price.
//
// Buttons: "Select" (AVATAR), "Buy" (AVATAR); AVATAR is an id or content name.
class UIAvatarsPopup : public engine::ComponentOf<UIAvatarsPopup, UIWindow> {
public:
    UIAvatarsPopup();

    static Avatar& Resolve(const std::string& text);

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;
};

}  // namespace archipel
