/*
 * Turns offer records into the values that a special-offer slot and the shop's specials widget
 * show. A slot holds only the offer's id: Set stores it, and Refresh and RefreshTimer look the
 * record up again each time. The widget picks up to two offers, the starter pack and the chain's
 * current one, passes them to its slots and derives its height from how many remain.
 */
#include "game/rewards/UISpecialOfferSlot.h"

#include "core/app/App.h"
#include "core/items/ItemReward.h"
#include "core/save/Player.h"
#include "game/rewards/OffersManager.h"
#include "game/rewards/UIOfferSlot.h"

namespace archipel {

namespace {
Offer* SpecialOfferByID(uint64_t id) {
    if (!App::Player || id == 0) return nullptr;
    auto& datas = App::Player->offers.datas;
    auto it = datas.find(id);
    return it == datas.end() ? nullptr : &it->second;
}
}  // namespace

void UISpecialOfferSlot::Set(Offer* offer) {
    // An offer without a configuration counts as none. The id must be set before Refresh, which
    // finds the offer through it.
    offerID = offer && offer->Config() ? offer->ID() : 0;
    visible = offerID != 0;
    Refresh();
}

Offer* UISpecialOfferSlot::Data() const {
    return SpecialOfferByID(offerID);
}

// Refresh can hide the slot when its offer is gone, but only Set makes it visible again.
void UISpecialOfferSlot::Refresh() {
    const Offer* offer = Data();
    const auto* config = offer ? offer->Config() : nullptr;
    icons.clear();
    if (!config) {
        visible = false;
        button = false;
        btnText.clear();
        icon.clear();
        txtTitle.clear();
        RefreshTimer();
        return;
    }
    const bool storeRunning = App::Player && App::Player->offers.IsAvailable();
    // storeRunning is true only with a player, so it must come first to guard the last test. That
    // test covers purchases started outside this slot.
    button = storeRunning && !isPurchasing && !App::Player->offers.IsPurchasing();
    txtTitle = UIOfferSlot::Title(*offer);
    icon = config->icon;
    btnText = storeRunning ? UIOfferSlot::PriceText(*offer) : std::string();
    for (const auto& reward : config->rewards) {
        // Empty entries and rewards of other kinds are skipped, so there may be fewer icons than
        // rewards.
        const auto* item = reward ? dynamic_cast<const ItemReward*>(reward.get()) : nullptr;
        if (!item) continue;
        const double amount = item->ShownAmount();
        icons.emplace_back(item->item.id, amount);
    }
    RefreshTimer();
}

void UISpecialOfferSlot::RefreshTimer() {
    const Offer* offer = Data();
    const auto* config = offer ? offer->Config() : nullptr;
    timerVisible = config && config->durationInHours > 0;
    txtTimer = offer ? UIOfferSlot::TimerText(*offer) : std::string();
}

void UISpecialOfferSlot::OnPurchaseStarted() {
    // The flag changes before Refresh, which reads it to disable the button.
    isPurchasing = true;
    Refresh();
}

void UISpecialOfferSlot::OnPurchaseEnded() {
    isPurchasing = false;
    Refresh();
}

void UIShopSpecialOffersWidget::Refresh(bool markShown) {
    Offer* starter = nullptr;
    Offer* chain = nullptr;
    if (App::Player) {
        auto& offers = App::Player->offers;
        // A non-zero config id serves directly as the key into the offer records.
        starter = starterPackConfig != 0 ? SpecialOfferByID(starterPackConfig) : offers.GetStarterPack();
        if (starter && !starter->CanBeBought()) starter = nullptr;
        chain = offers.offersChain.GetCurrentOffer();
        // The chain's offer is recorded before the filter below, so it counts as shown even when
        // that filter drops it.
        if (chain && markShown) offers.offersChain.lastOfferShowedID = chain->ID();
        // The starter pack may also be the chain's offer: it is shown once.
        if (chain && (!chain->CanBeBought() || chain == starter)) chain = nullptr;
    }
    starterPackSlot.Set(starter);
    specialOfferSlot.Set(chain);
    const int shown = (starter ? 1 : 0) + (chain ? 1 : 0);
    contentRect = shown == 2 ? kHeightTwo : shown == 1 ? kHeightOne : 0;
    visible = shown > 0;
}

std::vector<Offer*> UIShopSpecialOffersWidget::Offers() const {
    std::vector<Offer*> list;
    // The order of this list puts the starter pack first. Each offer is looked up again, so one
    // whose record has gone since Refresh is left out.
    for (const auto* slot : {&starterPackSlot, &specialOfferSlot})
        if (Offer* offer = slot->visible ? slot->Data() : nullptr) list.push_back(offer);
    return list;
}

}  // namespace archipel
