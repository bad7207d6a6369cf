/*
 * Fetches the current player's offers of one type, or an empty list without a player.
 */
#include "game/rewards/UIOfferList.h"

#include "core/app/App.h"
#include "core/save/Player.h"
#include "game/rewards/OffersManager.h"

namespace archipel {

std::vector<Offer*> UIOfferList::GetItems() const {
    return App::Player ? App::Player->offers.GetOffers(type) : std::vector<Offer*>{};
}

}  // namespace archipel
