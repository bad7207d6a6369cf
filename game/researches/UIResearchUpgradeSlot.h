#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/common/ActionResult.h"
#include "core/common/Fields.h"
#include "core/ui/UIImage.h"
#include "core/ui/UITSlot.h"
#include "core/ui/UIText.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/researches/Research.h"

namespace archipel {

class Generator;
class MButton;
class UIParticles;
class UpgradeBuildingResearchConfig;

// One row of the upgrade list: an upgrade research of a building kind standing on this island,
// its progress toward the next level, what the next level adds, the materials a point takes, and
// the button that buys one point. A slot given a different research slides its content in from
// the right.
class UIResearchUpgradeSlot : public engine::ComponentOf<UIResearchUpgradeSlot, UITSlot<Research*>> {
public:
    // How far to the right the content starts when it slides in, and how long it takes.
    static constexpr float kSlideDistance = 100.f;
    static constexpr double kSlideSeconds = 0.3;

    // A material the next point takes: its icon and amount.
    struct MaterialIcon {
        uint64_t item = 0;
        UIImage icon;
        UIText amount;
    };

    UIText txtTitle;
    engine::Ref<MButton> btnBuy;
    UIImage imgIcon;
    engine::Ref<UIParticles> fxUpgrade;
    // The part that slides in; its resting place is localPos.
    engine::Ref<engine::GameObject> content;
    // The upgrade area: production now and after the next level, the bonus and the level.
    bool upgradeContentObj = false;
    UIText txtProdIPSCurrent;
    UIText txtProdIPSNex;
    UIText txtBonusValuePct;
    UIText txtLevelValue;
    // "Exp {0}/{1}".
    UIText txtLevelProgress;
    float barProgress = 0.f;
    std::vector<MaterialIcon> icons;

    // --- run time
    const UpgradeBuildingResearchConfig* config = nullptr;
    // The research shown before the last Set, to tell a new research from a refresh.
    uint64_t oldID = 0;
    engine::Vec3 localPos{};

    UIResearchUpgradeSlot();

    void Set() override;
    // Shows the same research again (prices, states).
    void Refresh();
    // The buy button: one point, paid; the upgrade effect plays when it was bought.
    ActionResult OnClickBuy();
    // The research's record, looked up again by id (null when it is gone).
    Research* Record() const;
    // A bought building of the research's kind on the island now loaded.
    Generator* PlacedBuilding() const;
    // Whether the slide-in is running.
    bool IsSliding() const;

    OrderedJson Describe() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnsureParts();
    void RefreshButton();
    void SlideIn();
    void StopSlide();

    bool partsMade_ = false;
    Subscriptions subscriptions_;
};

}  // namespace archipel
