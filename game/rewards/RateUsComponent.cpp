/*
 * Turns a building purchase into a one-time rating request. While enabled, the component listens
 * for purchases; each one runs the check in Decide against the saved player, the content and the
 * clock. A positive answer fills the popup, sets the player's flag and opens the window. That flag
 * is the only memory of the request: it makes later checks fail and keeps a later enable from
 * listening at all.
 */
#include "game/rewards/RateUsComponent.h"

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/MasterConfig.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/WindowManager.h"
#include "game/rewards/RateUsConfig.h"
#include "game/rewards/UIRateUsPopup.h"

namespace archipel {

const RateUsConfig* RateUsComponent::Config() {
    const auto* registry = MasterConfig::Current();
    return registry ? registry->Get<RateUsConfig>() : nullptr;
}

// The first failing check gives the reason, and dueTimestamp stays 0 until the player, flag and
// config checks have passed. A profile created at 1000 with a delay of 720 minutes is due at 1000
// + 43200 = 44200, and a purchase at exactly 44200 already shows the request.
RateUsComponent::Decision RateUsComponent::Decide(const Player* player, const RateUsConfig* config,
                                                  int64_t now) {
    Decision decision;
    if (!player) {
        decision.reason = "there is no player";
        return decision;
    }
    if (player->rateUsShowed) {
        decision.reason = "the request was shown already";
        return decision;
    }
    if (!config) {
        decision.reason = "the content has no rate request";
        return decision;
    }
    // In 64 bits: a saved creation time near the end of the range must not wrap into the past.
    decision.dueTimestamp = player->profileCreatedTime + int64_t{config->showAfterMinutes} * 60;
    if (now < decision.dueTimestamp) {
        decision.reason = fmt::format("the profile is younger than {} minutes", config->showAfterMinutes);
        return decision;
    }
    decision.show = true;
    decision.reason = "the next building purchase shows the request";
    return decision;
}

RateUsComponent::Decision RateUsComponent::DecideNow() {
    return Decide(App::Player.get(), Config(), Epoch::Timestamp());
}

void RateUsComponent::OnEnable() {
    if (App::Player && App::Player->rateUsShowed) {
        gameObject().SetActive(false);
        return;
    }
    subscriptions_.Add(Events::OnGeneratorBought, [this](Generator&) { OnGeneratorBought(); });
}

void RateUsComponent::OnDisable() {
    subscriptions_.Clear();
}

void RateUsComponent::OnGeneratorBought() {
    // A positive decision implies that both the player and the config exist, so neither is tested
    // again below.
    if (!DecideNow().show) return;
    auto* manager = WindowManager::Instance();
    auto* popup = manager ? manager->Get<UIRateUsPopup>() : nullptr;
    if (popup) popup->SetMessage(Lang::GetText(Config()->message));
    // Set before the window opens, and even without a window manager, so a further purchase cannot
    // ask again.
    App::Player->rateUsShowed = true;
    if (manager) manager->Open(WindowID::RateUsPopup);
}

}  // namespace archipel
