/*
 * Keeps the badge on the shop button in step with what waits in the shop. The window, offer and
 * free-gem events subscribed on enabling lead to Refresh, which asks ShouldShow anew, so no
 * earlier answer is stored.
 */
#include "game/rewards/ShopIndicator.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "core/ui/Indicator.h"
#include "core/ui/WindowManager.h"

namespace archipel {

bool ShopIndicator::ShouldShow() {
    if (!App::Player) return false;
    auto& offers = App::Player->offers;
    if (offers.offersChain.GetCurrentOffer() && !offers.offersChain.CurrentOfferShowed()) return true;
    auto& shop = App::Player->shop;
    // FreeAdGamesTimeout takes a new day first, so this question can itself reset the day's count.
    // The first test keeps the badge off for an empty ladder, whatever the timeout says.
    if (shop.MaxFreeAdGems() > 0 && shop.FreeAdGamesTimeout() == 0) return true;
    return App::Player && App::Player->chests.IsAnyChestFree();
}

void ShopIndicator::OnEnable() {
    auto onWindow = [this](WindowID id) {
        if (id == WindowID::ShopPanel) Refresh();
    };
    subscriptions_.Add(Events::OnWindowOpen, onWindow);
    subscriptions_.Add(Events::OnWindowClosed, onWindow);
    subscriptions_.Add(Events::OnOffersChanged, [this] {
        // While the shop is open the player sees the offers there.
        auto* windows = WindowManager::Instance();
        if (!windows || !windows->IsOpened(WindowID::ShopPanel)) Refresh();
    });
    subscriptions_.Add(Events::OnFreeHCCollected, [this] { Refresh(); });
    // The events only report changes, so the state at the time of enabling is shown here.
    Refresh();
}

void ShopIndicator::OnDisable() {
    subscriptions_.Clear();
}

void ShopIndicator::Refresh() {
    if (auto* badge = gameObject().GetComponent<Indicator>()) badge->ExclemationMark(ShouldShow());
}

}  // namespace archipel
