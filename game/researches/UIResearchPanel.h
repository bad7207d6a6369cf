#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

class Research;

// The upgrade list: the upgrade researches of the building kinds standing on this island. Opened,
// it puts the ones that can be bought now first, cheaper first, and keeps that order while it stays
// open, so buying a point never moves the row under the player's pointer.
class UIResearchPanel : public engine::ComponentOf<UIResearchPanel, UIWindow> {
public:
    bool useSorting = true;

    UIResearchPanel();

    // The rows in the order shown.
    std::vector<Research*> Items() const;
    // One point of the upgrade research named by `research`, paid.
    void Buy(const std::string& research);

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Record ids in the order fixed when the panel opened.
    std::vector<uint64_t> order_;
};

}  // namespace archipel
