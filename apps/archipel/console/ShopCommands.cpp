// The console's shop commands: offers, purchases through the local store, the free gems.
#include <fmt/format.h>

#include "apps/archipel/console/Console.h"
#include "core/app/App.h"
#include "core/common/CommandArgs.h"
#include "core/configs/ConfigResolver.h"
#include "core/items/ItemReward.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "engine/Engine.h"
#include "engine/PurchaseService.h"
#include "game/rewards/OffersManager.h"
#include "game/rewards/Shop.h"
#include "game/rewards/ShopConfig.h"

namespace archipel {

namespace {

using Json = Console::Json;
using Args = Console::Args;

Player& ShopPlayer() {
    if (!App::Player) throw CommandError("there is no player");
    return *App::Player;
}

// The empty string after the switch answers for a value outside the three cases, so the caller
// always gets a valid C string to put into the reply.
const char* OfferTypeName(OfferConfig::Type type) {
    switch (type) {
        case OfferConfig::Type::GemPack:
            return "gems";
        case OfferConfig::Type::Special:
            return "special";
        case OfferConfig::Type::Chest:
            return "chests";
    }
    return "";
}

// Entries come in two shapes: item rewards have item and amount, other rewards only their kind.
// Null rewards are skipped, so the list can be shorter than the config's.
Json OfferContentsJson(const OfferConfig& config) {
    Json list = Json::array();
    for (const auto& reward : config.rewards) {
        if (!reward) continue;
        if (auto* item = dynamic_cast<const ItemReward*>(reward.get())) {
            // The item's config may not be found; its id in digits then stands in for the name, so
            // the amount is still listed.
            const auto* target = item->Item();
            list.push_back(
                {{"item", target ? target->name : std::to_string(item->item.id)}, {"amount", item->amount}});
        } else {
            list.push_back({{"kind", reward->Kind()}});
        }
    }
    return list;
}

Json OfferJson(OffersManager& offers, Offer& offer) {
    const auto* config = offer.Config();
    // An offer without a config is reduced to its id, because the other keys are read from the
    // config or need its store id. Readers of the list must accept entries that have no name or
    // price.
    if (!config) return Json{{"id", offer.ID()}};
    return Json{{"id", offer.ID()},
                {"name", config->name},
                {"title", Lang::GetText(config->title)},
                {"type", OfferTypeName(config->type)},
                {"storeID", config->storeID},
                {"price", offers.GetPrice(config->storeID)},
                {"boughtCounter", offer.boughtCounter},
                {"oneTime", config->oneTime},
                {"canBeBought", offer.CanBeBought()},
                {"starterPack", config->isStarterPack},
                {"contents", OfferContentsJson(*config)}};
}

// Gives null both when no engine is current and when the purchase service is of another type, and
// callers treat the two alike. The pointer is borrowed from the engine's services and must not be
// deleted or kept beyond the command.
engine::LocalStore* LocalStoreOrNull() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? dynamic_cast<engine::LocalStore*>(engine->Services().purchases.get()) : nullptr;
}

// The available and error keys are present for any store. The next outcome, the pending
// transactions and the finished count are added only when the local store is in use.
Json StoreJson(OffersManager& offers) {
    Json store{{"available", offers.IsAvailable()}, {"error", offers.initializeError}};
    if (auto* local = LocalStoreOrNull()) {
        store["nextOutcome"] = engine::LocalStore::OutcomeName(local->NextOutcome());
        Json pending = Json::array();
        for (const auto& t : local->Pending())
            pending.push_back({{"product", t.purchase.productID},
                               {"transaction", t.purchase.transactionID},
                               {"deferred", t.deferred}});
        store["pending"] = pending;
        store["finished"] = local->Finished().size();
    }
    return store;
}

// The chain holds the current offer as an id, so its name has to be looked up among the offer
// records. An id with no record, or a record with no config, leaves current empty while the other
// chain figures are still reported.
Json ChainJson(OffersManager& offers) {
    auto& chain = offers.offersChain;
    std::string current;
    if (auto it = offers.datas.find(chain.currentOfferID); it != offers.datas.end() && it->second.Config())
        current = it->second.Config()->name;
    return Json{{"current", current},
                {"index", chain.currentOfferIndex},
                {"secondsLeft", chain.SecondsLeft()},
                {"purchased", chain.currentOfferPurchased},
                {"shown", chain.CurrentOfferShowed()},
                {"offers", [&] {
                     // Built inside a lambda that is called on the spot, so the array can be
                     // filled by a loop in the middle of the initializer.
                     Json names = Json::array();
                     for (const auto* config : chain.availableOffers) names.push_back(config->name);
                     return names;
                 }()}};
}

Json FreeGemsJson(Shop& shop) {
    Json ladder = Json::array();
    if (const auto* config = Shop::Config())
        for (double amount : config->freeGemAmounts) ladder.push_back(amount);
    // The next key is null when nothing can be collected now, which keeps that case apart from a
    // real amount. CurrentFreeHCToCollect is called only after CanCollect agrees. Without a shop
    // config the ladder is an empty array.
    return Json{{"ladder", ladder},
                {"used", shop.usedAdGems},
                {"max", shop.MaxFreeAdGems()},
                {"next", shop.CanCollect() ? Json(shop.CurrentFreeHCToCollect()) : Json(nullptr)},
                {"timeout", shop.FreeAdGamesTimeout()}};
}

// The text picks the config, and the config's id picks the player's record. The buy handler
// depends on the returned reference staying tied to that record, since it reads the counter again
// after the purchase.
Offer& RequireOffer(Player& player, const std::string& text) {
    const auto& config = ConfigResolver().Resolve<OfferConfig>(text, "offer");
    auto it = player.offers.datas.find(config.id);
    if (it == player.offers.datas.end())
        throw CommandError(fmt::format("the offer {} has no record", config.name));
    return it->second;
}

}  // namespace

void Console::RegisterShopCommands() {
    AddCommand("shop", "shop",
               "every offer with its price and counter, the special chain's current offer and its time left, "
               "the free-gem ladder, and the store",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "shop");
                   auto& player = ShopPlayer();
                   auto& offers = player.offers;
                   Json list = Json::array();
                   // Offers are not filtered here: OfferJson copes with a missing config by
                   // itself, so each record gives one entry.
                   for (auto& [id, offer] : offers.datas) list.push_back(OfferJson(offers, offer));
                   return Json{{"offers", list},
                               {"offersPurchased", player.offersPurchased},
                               {"purchasing", offers.selectedOfferID},
                               {"chain", ChainJson(offers)},
                               {"freeGems", FreeGemsJson(player.shop)},
                               {"store", StoreJson(offers)}};
               });
    AddCommand(
        "buy", "buy OFFER", "buys an offer (id, name or title) through the store", [](const Args& args) {
            CommandArgs::Expect(args, 1, 1, "buy OFFER");
            auto& player = ShopPlayer();
            Offer& offer = RequireOffer(player, args[0]);
            // Copied as a number, because offer is a reference and its counter will show the new
            // value once the purchase is delivered.
            const int32_t before = offer.boughtCounter;
            auto* local = LocalStoreOrNull();
            // The second half of the snapshot: the number of pending transactions before the
            // purchase, or 0 when there is no local store to ask.
            const size_t pendingBefore = local ? local->Pending().size() : 0;
            // A refusal ends the command here. Acceptance does not yet mean that the goods
            // arrived, so the outcome is worked out below from what changed.
            if (auto result = player.offers.Purchase(offer.ID(), OffersManager::kShopOrigin); !result)
                throw CommandError(fmt::format("cannot buy {}: {}", offer.Config()->name, result.Reason()));
            // Compares with the two snapshots. A counter going from 2 to 3 gives "delivered"; a
            // counter still at 2 with pending going from 0 to 1 gives "pending"; no change in
            // either gives "failed". Delivery is tested first, so it wins if both grew.
            const bool delivered = offer.boughtCounter > before;
            const bool waiting = local && local->Pending().size() > pendingBefore;
            return Json{{"offer", offer.Config()->name},
                        {"result", delivered ? "delivered"
                                   : waiting ? "pending"
                                             : "failed"},
                        {"boughtCounter", offer.boughtCounter},
                        {"offersPurchased", player.offersPurchased},
                        {"store", StoreJson(player.offers)}};
        });
    AddCommand(
        "store", "store complete|pending|fail|cancel|crash",
        "sets the local store's outcome of the next purchase (crash ends the process once the purchase "
        "was delivered, before the store finishes it)",
        [](const Args& args) {
            CommandArgs::Expect(args, 1, 1, "store complete|pending|fail|cancel|crash");
            auto* local = LocalStoreOrNull();
            // Tested before the outcome is parsed, so with another store even a valid word gets
            // this error. It also protects the SetNextOutcome call below from a null pointer.
            if (!local) throw CommandError("the store is not the local store");
            const auto outcome = engine::LocalStore::OutcomeFromName(args[0]);
            if (!outcome)
                throw CommandError("unknown outcome '" + args[0] +
                                   "': expected complete, pending, fail, cancel or crash");
            // Buys nothing by itself: it sets what the local store will do at the next purchase,
            // so it has to run before the buy command it is meant for. The shop command shows the
            // current setting as nextOutcome.
            local->SetNextOutcome(*outcome);
            return Json{{"nextOutcome", engine::LocalStore::OutcomeName(*outcome)}};
        });
}

}  // namespace archipel
