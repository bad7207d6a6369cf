#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/ui/UIWindow.h"
#include "engine/Object.h"
#include "game/arena/UnitTeam.h"

namespace archipel {

class ArenaComponent;
class UIAnimSequence;
class UnitConfig;

// The battle overlay: the opponent's name (drawn once per battle from the name list), its show
// animation, and the units left on the field on each side, refreshed whenever a unit is spawned,
// killed or resurrected.
class UIArenaMainUI : public engine::ComponentOf<UIArenaMainUI, UIWindow> {
public:
    // The name list the opponent's name is drawn from.
    uint64_t nameList = 0;
    // The show animation: the UIAnimSequence on the overlay, when it has one.
    engine::Ref<UIAnimSequence> uiAnimation;
    std::string txtEnemyPlayerName;
    std::string txtEnemyCount;
    std::string txtPlayerCount;
    ArenaComponent* Arena = nullptr;

    // The counts of the arena's field.
    void RefreshCounts();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("nameList", nameList);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Subscriptions subscriptions_;
};

// One slot of the deploy bar: a unit kind's portrait, the number of its units left to deploy and
// the selection mark of the selected kind. A cleared slot shows nothing and does nothing.
class UIArenaUnitSlot {
public:
    bool shown = false;
    std::string imgIcon;
    bool objSelection = false;
    std::string txtCount;
    std::function<void()> onTap;
    const UnitConfig* config = nullptr;
    int32_t countLeft = 0;

    void Clear();
    void Set(const UnitConfig& kind, int32_t count, bool selected, std::function<void()> tap);
    // Selects the kind when it has units left; false otherwise.
    bool OnTap() const;
};

// The deploy bar: one slot per kind of undeployed unit with the number left; a tap on a slot
// selects the kind the next tap on the ground deploys. Kinds beyond the slots are not shown.
// Button "Select" (KIND: id or content name).
class UIArenaUnitSlots : public engine::ComponentOf<UIArenaUnitSlots, UIWindow> {
public:
    // The slots the bar has; further kinds are not shown.
    int32_t slotCount = 4;
    std::vector<UIArenaUnitSlot> slots;

    UIArenaUnitSlots();

    // Clears every slot and fills them from the arena's undeployed units.
    void Refresh();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("slotCount", slotCount);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Subscriptions subscriptions_;
    // The arena and selection the slots show; the selection is watched every frame, so the bar
    // never holds on to an event of an arena that is gone.
    const ArenaComponent* shownArena_ = nullptr;
    uint64_t shownSelection_ = 0;
};

// The count of one side's units left: kept for the overlay's layout; it shows nothing.
class UIUnitLeftCount : public engine::ComponentOf<UIUnitLeftCount, MonoBase> {
public:
    UnitTeam team = UnitTeam::Player;
    std::string txtValue;

protected:
    void OnEnable() override {}
    void OnDisable() override {}
};

}  // namespace archipel
