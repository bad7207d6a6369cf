#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/ActionResult.h"
#include "core/common/Fields.h"
#include "core/ui/UIIcon.h"
#include "core/ui/UITList.h"
#include "core/ui/UIText.h"
#include "game/expeditions/Ship.h"

namespace archipel {

class MButton;
class UIAnimSequence;

// One ship of the ship choice: its icon on its quality frame, its translated name, three lines
// (speed, crew, the voyage's time with the time saved when it is faster than the base duration)
// and the select button. Plays its show animation when enabled.
//
// Parts (children, made when the scene has none): "Icon", "BtnSelect", "ShowSequence".
class UIShipSlot : public engine::ComponentOf<UIShipSlot, UITSlot<Ship*>> {
public:
    static constexpr const char* kNotEnoughCrew =
        "Not enough crew!.\nLevel up docks by completing expeditions to gain additional crew members";

    engine::Ref<UIIcon> icon;
    UIText txtName;
    // The three lines, one under the other.
    UIText txtDesc;
    engine::Ref<UIAnimSequence> showSequence;
    engine::Ref<MButton> btnSelect;

    // The three lines of `ship` for the selected expedition.
    static std::vector<std::string> Lines(const Ship& ship);

    Ship* GetShip() const;
    void Set() override;
    // The crew check: a ship needing more crew than is free shows the info box and stays; otherwise
    // the selected expedition starts with it and the ship choice closes.
    ActionResult OnClickSelect();
    // The ship needs no more crew than is free.
    bool HasCrew() const;

    OrderedJson Describe() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void EnsureParts();
};

// The ships in port, quickest first for the selected expedition; none while no expedition is
// selected. Filled whenever it is enabled.
//
// Parts: "Content" (the rows).
class UIShipList : public engine::ComponentOf<UIShipList, UITList<Ship*, UIShipSlot>> {
public:
    // ShipManager::GetAvailable ordered by the duration for the selected expedition, shortest first.
    static std::vector<Ship*> ShipsForSelected();

    std::vector<Ship*> GetItems() override;
    UIShipSlot* SlotOf(uint64_t shipID) const { return GetSlotByID(shipID); }
    std::vector<const UIShipSlot*> Rows() const;

    OrderedJson Describe() const;

protected:
    void Awake() override;
};

}  // namespace archipel
