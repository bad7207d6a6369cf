#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

// Shown before a battle when trained units are dead or none is ready: the dead and the living
// units by kind, a fight button (while any lives) and the resurrection of all the dead for 10
// gems each. Buttons "Fight" and "Resurrect".
class UIMissingUnitsPopup : public engine::ComponentOf<UIMissingUnitsPopup, UIWindow> {
public:
    static constexpr const char* kNoUnitsText = "No units are ready to fight. Train units in a barrack!";

    UIMissingUnitsPopup();

    // The trained units by kind, in order of first appearance: the dead ones and the living ones.
    static std::vector<std::pair<uint64_t, int32_t>> DeadByKind();
    static std::vector<std::pair<uint64_t, int32_t>> AliveByKind();
    static bool AnyTrained();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

private:
    void ResurrectAll();
};

}  // namespace archipel
