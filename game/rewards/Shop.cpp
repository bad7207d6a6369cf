/*
 * Pays out the daily ladder of free hard currency. AddHCForAd asks for an advertisement, whose
 * success callback calls AddFreeHC on the player's shop; that grants the amount and advances
 * usedAdGems, the index into the configured ladder. CanCollect and FreeAdGamesTimeout first bring
 * the counter up to the current day, so the reset needs no timer here.
 */
#include "game/rewards/Shop.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/app/Log.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/items/ItemReward.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "engine/Engine.h"
#include "game/rewards/Ads.h"
#include "game/rewards/ShopConfig.h"

namespace archipel {

const ShopConfig* Shop::Config() {
    auto* registry = MasterConfig::Current();
    return registry ? registry->Get<ShopConfig>() : nullptr;
}

// The GM object has the first say; an unset id of 0 there falls through to the icon config. A
// result of 0 makes AddFreeHC refuse.
uint64_t Shop::HardCurrencyID() {
    if (auto* engine = engine::Engine::CurrentOrNull())
        if (auto* gm = engine->FindObjectOfType<GM>(true); gm && gm->hardCurrencyConfig != 0)
            return gm->hardCurrencyConfig;
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    return icons ? icons->HardCurrency.id : 0;
}

int32_t Shop::MaxFreeAdGems() const {
    const auto* config = Config();
    return config ? static_cast<int32_t>(config->freeGemAmounts.size()) : 0;
}

// With 1000 stored and 87400 now reported, the counter returns to 0 and 87400 is stored; the next
// call finds them equal and leaves the counter alone.
void Shop::ApplyDailyReset() {
    if (!App::Player) return;
    const int64_t next = App::Player->GlobalResetTimestamp();
    if (resetTimeStamp < next) {
        usedAdGems = 0;
        resetTimeStamp = next;
    }
}

bool Shop::CanCollect() {
    ApplyDailyReset();
    return usedAdGems < MaxFreeAdGems();
}

int64_t Shop::FreeAdGamesTimeout() {
    ApplyDailyReset();
    if (usedAdGems < MaxFreeAdGems()) return 0;
    return Epoch::Duration(resetTimeStamp);
}

double Shop::FreeHCAmountForUse(int32_t useNumber) const {
    const auto* config = Config();
    if (!config || config->freeGemAmounts.empty()) return 0.0;
    const auto last = static_cast<int32_t>(config->freeGemAmounts.size()) - 1;
    // With three amounts, use number 1 gives the second, and 5 is clamped to index 2, the last.
    return config->freeGemAmounts[static_cast<size_t>(std::clamp(useNumber, 0, last))];
}

ActionResult Shop::AddHCForAd() {
    if (!CanCollect())
        return ActionResult::Refused(MaxFreeAdGems() == 0 ? "the shop gives no free gems"
                                                          : "every free gem of today was collected");
    // The shop lives as long as the player; the player may be replaced while the ad plays.
    Player* owner = App::Player.get();
    if (!Ads::watchRewarded) return ActionResult::Refused("no advertisement is available");
    Ads::watchRewarded(
        kAdPlacement, [] { Log::Wrn("[Shop] The advertisement was not shown"); },
        [owner] {
            // After a change of player nothing is paid, and the captured pointer is not followed.
            if (App::Player.get() != owner) return;
            if (auto result = owner->shop.AddFreeHC(); !result)
                Log::Wrn("[Shop] Free gems not added: " + result.Reason());
        });
    // Done means that the advertisement was asked for, not that gems were added.
    return ActionResult::Done();
}

ActionResult Shop::AddFreeHC() {
    // Two advertisements may end after one another; the second finds the day's ladder used up.
    if (!CanCollect()) return ActionResult::Refused("every free gem of today was collected");
    const uint64_t currency = HardCurrencyID();
    if (currency == 0 || !App::Player) return ActionResult::Refused("there is no hard currency");
    const double amount = NumberUtils::RoundHalfEven(CurrentFreeHCToCollect());
    App::Player->inventory.AddItem(currency, amount);
    if (ItemReward::playCurrencyParticles) ItemReward::playCurrencyParticles(currency, kParticles);
    // Counted after the amount was read, since the counter picks the ladder step, and before the
    // events, so that listeners such as the free gems reminder find the step used.
    ++usedAdGems;
    OnFreeHCAdded.Raise();
    Events::OnFreeHCCollected.Raise();
    return ActionResult::Done();
}

}  // namespace archipel
