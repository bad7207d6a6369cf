#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

// The battle overlay: the opponent's name and the units left on the field on each side.
class UIArenaMainUI : public engine::ComponentOf<UIArenaMainUI, UIWindow> {
public:
    // The name list the opponent's name is drawn from.
    uint64_t nameList = 0;
    // Drawn once per battle.
    std::string txtEnemyPlayerName;

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("nameList", nameList);
    }

protected:
    void OnEnable() override;
};

// The deploy bar: one slot per kind of undeployed unit with the number left; a tap on a slot
// selects the kind the next tap on the ground deploys. Button "Select" (KIND: id or content name).
class UIArenaUnitSlots : public engine::ComponentOf<UIArenaUnitSlots, UIWindow> {
public:
    // The slots the bar has; further kinds are not shown.
    int32_t slotCount = 4;

    UIArenaUnitSlots();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("slotCount", slotCount);
    }
};

}  // namespace archipel
