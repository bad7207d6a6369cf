#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

class Achievement;

// The achievements window: every achievement, furthest along first, with its level, its count
// toward the next threshold and a claim button that works exactly when the threshold is reached.
//
// Button: "Claim" (ACHIEVEMENT: id or content name).
class UIAchievementList : public engine::ComponentOf<UIAchievementList, UIWindow> {
public:
    UIAchievementList();

    // All records bound to a configuration, by Progress, highest first (ties keep the holder's order).
    static std::vector<Achievement*> Items();
    // "{0}/{1}": count and next threshold.
    static std::string ProgressText(const Achievement& achievement);
    static Achievement& Resolve(const std::string& text);

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;
};

}  // namespace archipel
