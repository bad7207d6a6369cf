#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/ui/UIImage.h"
#include "core/ui/UIText.h"
#include "core/ui/UIWindow.h"
#include "engine/Object.h"

namespace archipel {

class MButton;
class Research;
class ResearchConfig;

// One research: its progress, what completing it gives, and the three ways to add points (one,
// several, or filling the level with hard currency). The buttons hide once it is completed; an
// unlock research that completes here announces its building.
class UIResearchTreePopup : public engine::ComponentOf<UIResearchTreePopup, UIWindow> {
public:
    UIText txtProgress;
    // "+{0}": the population the unlocked building brings.
    UIText txtPopoulation;
    UIText txtTitle;
    UIImage icon;
    // The unlocked building's produced item (a barrack's unit avatar).
    UIImage producedItem;
    // The unlock area, shown for unlock researches only.
    bool unlockBuildingContent = false;
    float progressbar = 0.f;
    engine::Ref<MButton> btnAddOne;
    engine::Ref<MButton> btnAddFew;
    engine::Ref<MButton> btnFill;

    // --- run time
    // The research shown (its record id).
    uint64_t researchID = 0;
    Research* data = nullptr;
    const ResearchConfig* config = nullptr;

    UIResearchTreePopup();

    MButton* BtnAddOne() const { return btnAddOne.Get(); }
    MButton* BtnAddFew() const { return btnAddFew.Get(); }

    void Set(uint64_t research);
    // Shows the record again: texts, bar, and the buttons with their prices and states.
    void Refresh();
    // "Use 1": the not-enough window when a point cannot be paid, else one point.
    bool OnClickAddOne();
    // "Use N": several points, each paid at its price; only while they are held.
    bool OnClickAddFew();
    // "Fill": the missing points of the level for hard currency.
    bool OnClickFill();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureParts();
    // The research shown was just completed: an unlock research opens the new-building popup.
    void AnnounceBuilding();

    bool partsMade_ = false;
    Subscriptions subscriptions_;
};

}  // namespace archipel
