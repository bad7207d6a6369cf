/*
 * Keeps a menu badge in step with the player's research state. While enabled, it recomputes the
 * badge every second and on every completed research, because Refresh reads live inventory and
 * record data and stores nothing between calls.
 */
#include "game/researches/ResearchIndicator.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "core/ui/Indicator.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/UpgradeBuildingResearchConfig.h"

namespace archipel {

void ResearchIndicator::OnEnable() {
    subscriptions_.Add(Events::OnEverySecond, [this] { Refresh(); });
    subscriptions_.Add(Events::OnResearchComplete, [this](uint64_t) { Refresh(); });
    // Sets the badge at once; otherwise it could show an old state for up to a second.
    Refresh();
}

void ResearchIndicator::OnDisable() {
    subscriptions_.Clear();
}

void ResearchIndicator::Refresh() {
    auto* badge = gameObject().GetComponent<Indicator>();
    if (!badge) return;
    if (!App::Player) {
        badge->Reset(true);
        return;
    }
    ResearchManager& researches = App::Player->researches;
    if (isUpgradeIndicator) {
        badge->Counter(researches.GetNumberOfResearchesAvailableToBuy<UpgradeBuildingResearchConfig>());
        return;
    }
    const uint64_t currency = researches.ResearchCurrencyID();
    badge->ExclemationMark(currency != 0 && App::Player->inventory.GetAmount(currency) > 0);
}

}  // namespace archipel
