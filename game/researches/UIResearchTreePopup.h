#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

// One research: its progress, what completing it gives, and the three ways to add points (one,
// several, or filling the level with hard currency). Hidden buttons once it is completed; an unlock
// research that completes here announces its building.
class UIResearchTreePopup : public engine::ComponentOf<UIResearchTreePopup, UIWindow> {
public:
    // The research shown (its record id).
    uint64_t researchID = 0;

    UIResearchTreePopup();

    void Set(uint64_t research);
    // "Use 1": the not-enough window when less than a point's price is held, else one point.
    bool OnClickAddOne();
    bool OnClickAddFew();
    bool OnClickFill();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

private:
    // After points were added: announces the building of an unlock research that completed.
    void AfterPoints(bool wasCompleted);
};

}  // namespace archipel
