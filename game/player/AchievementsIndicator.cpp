/*
 * Keeps the achievements badge in step with the player's claimable levels, by event while enabled.
 */
#include "game/player/AchievementsIndicator.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "core/ui/Indicator.h"

namespace archipel {

void AchievementsIndicator::OnEnable() {
    subscriptions_.Add(Events::OnAchivementChanged, [this] { Refresh(); });
    // Changes raised while this was disabled were not heard, so the badge is brought up to date
    // here.
    Refresh();
}

void AchievementsIndicator::OnDisable() {
    subscriptions_.Clear();
}

void AchievementsIndicator::Refresh() {
    auto* badge = gameObject().GetComponent<Indicator>();
    if (!badge) return;
    badge->Checkmark(App::Player && App::Player->achievements.AnyToClaim());
}

}  // namespace archipel
