/*
 * Copies the bound unit's health share and visibility into the bar's scene objects, on each
 * Refresh call.
 */
#include "game/arena/UnitHealthBarComponent.h"

#include "game/arena/UnitController.h"

namespace archipel {

void UnitHealthBarComponent::Bind(UnitController& unit) {
    controller = &unit;
    Refresh();
}

void UnitHealthBarComponent::Refresh() {
    if (!controller) return;
    share_ = controller->HealthShare();
    // A dead unit is below its starting health too, so the bar needs this extra test to hide.
    visible_ = controller->HealthBarVisible() && !controller->isDead;
    if (engine::GameObject* root = cotent.empty() ? nullptr : gameObject().Find(cotent))
        if (root->ActiveSelf() != visible_) root->SetActive(visible_);
    if (engine::GameObject* fill = barT.empty() ? nullptr : gameObject().Find(barT))
        fill->transform().localScale.x = share_;
}

}  // namespace archipel
