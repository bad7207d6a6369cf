#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/items/ItemAmount.h"
#include "core/ui/UIWindow.h"
#include "game/arena/UIUnitAvatar.h"

namespace archipel {

// Shown before a battle when trained units are dead or none is ready. With trained units it shows
// the resurrect content: a portrait per dead kind ("-2") and per living kind ("3"), the fight
// button (while any lives) and the resurrection of all the dead for 10 hard currency each; with
// none, the no-units content. The no-units text shows whenever no trained unit lives. It is set
// when opened and whenever a unit changes while it is open. Buttons "Fight" and "Resurrect".
class UIMissingUnitsPopup : public engine::ComponentOf<UIMissingUnitsPopup, UIWindow> {
public:
    static constexpr const char* kNoUnitsText = "No units are ready to fight. Train units in a barrack!";
    // The portraits of each row when the scene authors no other number.
    static constexpr int32_t kAvatars = 4;

    bool contentResurrect = false;
    bool contentNoUnits = false;
    bool noUnitsText = false;
    std::vector<UIUnitAvatar> deadAvatars;
    std::vector<UIUnitAvatar> aliveAvatars;
    // Whether the fight button can be pressed.
    bool btnFight = false;
    // Whether the resurrect-all button shows (and can be pressed).
    bool btnResurrect = false;
    ItemAmount resurrectAllPrice;
    int32_t avatarCount = kAvatars;

    UIMissingUnitsPopup();

    void Set();

    // The trained units by kind, in order of first appearance: the dead ones and the living ones.
    static std::vector<std::pair<uint64_t, int32_t>> DeadByKind();
    static std::vector<std::pair<uint64_t, int32_t>> AliveByKind();
    static bool AnyTrained();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("avatarCount", avatarCount);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ResurrectAll();
    Subscriptions subscriptions_;
    // Set again at every opening, also one that finds the popup still shown.
    Subscription opened_;
};

}  // namespace archipel
