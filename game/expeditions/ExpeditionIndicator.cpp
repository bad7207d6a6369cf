/*
 * Redraws the menu badge when ships, voyages or the tutorial change, from a state the expedition
 * panel works out. Subscriptions last only while the component is enabled, so the refresh on
 * enabling catches up with what happened in between.
 */
#include "game/expeditions/ExpeditionIndicator.h"

#include "core/app/Events.h"
#include "core/ui/Indicator.h"
#include "game/expeditions/UIExpeditionPanel.h"

namespace archipel {

void ExpeditionIndicator::OnEnable() {
    // The id these events carry is ignored, because the badge shows totals.
    auto refresh = [this](uint64_t) { Refresh(); };
    subscriptions_.Add(Events::OnShipsChanged, [this] { Refresh(); });
    subscriptions_.Add(Events::OnExpeditionEnded, refresh);
    subscriptions_.Add(Events::OnExpeditionCompleted, refresh);
    subscriptions_.Add(Events::OnExpeditionStarted, refresh);
    subscriptions_.Add(Events::OnTutorialCompleted, [this] { Refresh(); });
    Refresh();
}

void ExpeditionIndicator::OnDisable() {
    subscriptions_.Clear();
}

void ExpeditionIndicator::Refresh() {
    auto* badge = gameObject().GetComponent<Indicator>();
    if (!badge) return;
    const auto state = UIExpeditionPanel::MenuIndicator();
    if (state.checkmark)
        badge->Checkmark(true);
    else
        badge->Counter(state.count);
}

}  // namespace archipel
