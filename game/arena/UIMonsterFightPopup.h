#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

// The monster fight's start popup: a normal fight, or a boosted one after a rewarded
// advertisement (placement "monster"). Each button shows what a tap is said to bring:
// "<sprite=0>{0} <size=70%>per tap" with the per-tap percentage x 10 / 100 (the figure the
// popup has always shown; a tap itself also adds 1 and the rewards multiplier).
//
// Buttons: "PlayNormal", "PlayBoosted".
class UIMonsterFightPopup : public engine::ComponentOf<UIMonsterFightPopup, UIWindow> {
public:
    static constexpr const char* kAdPlacement = "monster";
    static constexpr const char* kPerTap = "<sprite=0>{0} <size=70%>per tap";

    UIMonsterFightPopup();

    // The two button texts as the popup fills them when it opens.
    static std::string NormalTapText();
    static std::string AdTapText();

    void PlayNormal();
    void PlayBoosted();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

private:
    static std::string PerTapText(float pct);
};

}  // namespace archipel
