/*
 * Rotates through the configured offers, keeping one current until its time runs out. Initialize
 * must run first: it stores the offers manager, rebuilds the list and either resumes the saved
 * offer or selects another. SelectNewOffer moves the index and sets the end time, and the timer's
 * callback calls it again on expiry. A purchase only hides the current offer.
 */
#include "game/rewards/OffersChain.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/MasterConfig.h"
#include "core/timers/Epoch.h"
#include "core/timers/TimersManager.h"
#include "game/rewards/OffersChainConfig.h"
#include "game/rewards/OffersManager.h"

namespace archipel {

void OffersChain::Initialize(OffersManager& offers) {
    offers_ = &offers;
    availableOffers.clear();
    if (auto* registry = MasterConfig::Current())
        if (auto* chain = registry->Get<OffersChainConfig>())
            for (const auto& ref : chain->offers)
                if (const auto* config = ref.Get()) availableOffers.push_back(config);

    if (currentOfferID == 0) {
        SelectNewOffer();
    } else {
        const bool known = std::any_of(availableOffers.begin(), availableOffers.end(),
                                       [this](const OfferConfig* c) { return c->id == currentOfferID; });
        // A saved offer that left the list is replaced at once. A known one with time left gets
        // its timer back, and a known one whose time is over gives way to the next. An offer of 0
        // hours has no time left here, so it is replaced at the next start.
        if (!known) SelectNewOffer();
        if (currentOfferID != 0 && SecondsLeft() > 0)
            StartTimer();
        else if (known)
            SelectNewOffer();
    }
    purchased_ = Subscription(Events::OnOfferPurchased, [this](uint64_t id) { OnOfferPurchased(id); });
}

bool OffersChain::IsBoughtOneTime(const OfferConfig& config) const {
    if (!config.oneTime || !offers_) return false;
    auto it = offers_->datas.find(config.id);
    // An offer without a record counts as not bought.
    return it != offers_->datas.end() && it->second.boughtCounter > 0;
}

void OffersChain::SelectNewOffer() {
    const auto count = static_cast<int32_t>(availableOffers.size());
    const OfferConfig* candidate = nullptr;
    // One round at most: with every offer a bought one-time offer, none is picked.
    for (int32_t tries = 0; tries < count; ++tries) {
        // A saved index out of the list (a shorter chain, an edited save) starts over.
        const int64_t next = int64_t{currentOfferIndex} + 1;
        // With three offers, index 2 wraps to 0. The sum is made in 64 bits, so even the largest
        // saved index cannot overflow before the range check.
        currentOfferIndex = next >= count || next < 0 ? 0 : static_cast<int32_t>(next);
        const OfferConfig* offer = availableOffers[static_cast<size_t>(currentOfferIndex)];
        if (!IsBoughtOneTime(*offer)) {
            candidate = offer;
            break;
        }
    }
    currentOfferPurchased = false;
    if (!candidate) {
        currentOfferID = 0;
        timestampEnd = 0;
        Events::OnOffersChanged.Raise();
        return;
    }
    currentOfferID = candidate->id;
    timestampEnd = Epoch::TimestampFromDuration(Epoch::HoursToSeconds(candidate->durationInHours));
    // An offer without hours has no countdown: it stays until the next start.
    if (candidate->durationInHours > 0) StartTimer();
    Events::OnOffersChanged.Raise();
}

void OffersChain::StartTimer() {
    if (!App::Timers || currentOfferID == 0) return;
    // The callback keeps a plain pointer to this chain, so the chain must outlive the timer. The
    // id is copied to tell a late callback from one for the current offer.
    App::Timers->AddOrUpdate(currentOfferID, timestampEnd, false, nullptr, [this, id = currentOfferID] {
        // A timer of an offer that is no longer current changes nothing.
        if (id == currentOfferID) SelectNewOffer();
    });
}

// Gives null from the purchase until the next selection, although the offer's id stays current.
Offer* OffersChain::GetCurrentOffer() const {
    if (currentOfferPurchased || currentOfferID == 0 || !offers_) return nullptr;
    auto it = offers_->datas.find(currentOfferID);
    return it == offers_->datas.end() ? nullptr : &it->second;
}

int64_t OffersChain::SecondsLeft() const {
    return std::max<int64_t>(0, Epoch::Duration(timestampEnd));
}

void OffersChain::OnOfferPurchased(uint64_t id) {
    if (!offers_ || id != currentOfferID) return;
    auto it = offers_->datas.find(id);
    if (it == offers_->datas.end()) return;
    const auto* config = it->second.Config();
    // Only special offers are hidden by a purchase; another type in the chain stays visible.
    if (!config || config->type != OfferConfig::Type::Special) return;
    // The id and end time stay as they are, so a running countdown still leads to the next offer.
    currentOfferPurchased = true;
    Events::OnOffersChanged.Raise();
}

}  // namespace archipel
