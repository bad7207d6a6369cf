#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/ui/UIWindow.h"
#include "engine/Object.h"

namespace archipel {

class Research;
class UIMaterialList;
class UIResearchUpgradeList;
class UIResearchUpgradeSlot;

// The research panel: the upgrade list (UIResearchUpgradeList) of the building kinds standing on
// this island, with the research points and materials held above it. It shakes whenever a
// research is completed while it is open.
class UIResearchPanel : public engine::ComponentOf<UIResearchPanel, UIWindow> {
public:
    // The shake on a completed research.
    static constexpr double kShakeSeconds = 0.25;
    static constexpr float kShakeStrength = 15.f;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90.f;

    engine::Ref<UIResearchUpgradeList> list;
    engine::Ref<UIMaterialList> materials;

    UIResearchPanel();

    // The rows shown, in order.
    std::vector<UIResearchUpgradeSlot*> Slots() const;
    // Buys one point of the upgrade research named by `research` through its row.
    void Buy(const std::string& research);
    // Whether the completion shake is running.
    bool IsShaking() const;

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureParts();
    void Shake();

    bool partsMade_ = false;
    Subscriptions subscriptions_;
    engine::Vec3 restPosition_{};
    bool shaking_ = false;
};

}  // namespace archipel
