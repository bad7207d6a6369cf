#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/items/RequirementsList.h"
#include "core/ui/WindowRequirements.h"

namespace archipel {

// A window's open requirements as the requirement kinds read them: an authored RequirementsList
// ({"requirements": [{"kind": ...}, ...]}, or the bare array).
class RequirementsListGate final : public WindowRequirements {
public:
    RequirementsList list;

    bool AreMet() const override { return list.AreMet(); }

    // Throws engine::ContentError naming the entry on a bad list.
    static std::unique_ptr<WindowRequirements> Read(const nlohmann::json& authored,
                                                    const std::string& origin);
    // Makes windows read their lists with the requirement kinds, and lets the window requirement
    // kind ask the window manager which windows are open.
    static void Install();
};

}  // namespace archipel
