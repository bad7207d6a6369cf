#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/common/Fields.h"
#include "core/ui/UIImage.h"
#include "core/ui/UIText.h"
#include "engine/Math.h"
#include "game/generators/Generator.h"

namespace archipel {

class MButton;
class UIWindow;

// One figure row of the building window: the figure's title, level and value, the difference the
// last change of the building made to it, and its upgrade button. The row keeps the building by
// record id and the figure by member, so a demolished building is never reached.
class UIBuildingStatSlot : public engine::ComponentOf<UIBuildingStatSlot, MonoBase> {
public:
    // A figure of a building record, by name.
    struct Figure {
        const char* name;
        UpgradableStat Generator::*stat;
    };
    // The six figures in the order the window lists them.
    static const std::array<Figure, 6>& Figures();

    static constexpr const char* kChangeFormat = "{0} <color=#B7FF58>({1}{2})</color>";
    // Changes smaller than this are rounding noise of the two-decimal figures.
    static constexpr double kChangeThreshold = 0.005;

    UIText txtTitle;
    UIImage imgIcon;
    UIText txtLevel;
    UIText txtValue;
    // "Required Level {0}", visible while the player's level is below the figure's gate.
    UIText txtRequirement;
    // The value text's scale, punched when a change is shown.
    engine::Vec3 valueScale{1.f, 1.f, 1.f};
    engine::Ref<MButton> btnUpgrade;

    // Shows `stat` of `generator`; `stat` must be one of the record's six figures.
    void Set(UpgradableStat& stat, Generator& generator, bool displayChanges);
    // Shows the figure again; with displayChanges a value that moved since the last refresh shows
    // the difference.
    void Refresh(bool displayChanges);
    // Forgets the building: the row shows nothing and its button takes no click.
    void Clear();

    // Lists the upgrade button in `window` under `name`.
    void RegisterIn(UIWindow& window, const std::string& name);
    // The upgrade is offered: a figure below its highest level whose price the player holds.
    bool CanUpgrade() const;
    // Buys one level of the figure, only while it is offered.
    bool Upgrade();

    Generator* GetGenerator() const;
    UpgradableStat* Stat() const;
    // The figure's name ("Capacity"), empty when the row shows none.
    std::string FigureName() const;

    OrderedJson Describe() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnsureParts();
    void RefreshButton();
    void PunchValue();
    void StopPunch();

    uint64_t generatorID_ = 0;
    UpgradableStat Generator::*figure_ = nullptr;
    double lastValue_ = 0.0;
    bool hasLastValue_ = false;
    Subscriptions subscriptions_;
};

}  // namespace archipel
