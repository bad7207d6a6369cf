/*
 * Exercises the free gems paid for advertisements, the rotating chain of special offers, and
 * real-money purchases through the local store, from the request to the saved grant. Each test
 * boots a game and works on the global App::Player, so helpers such as Gems() need a live game and
 * follow a restart to its new player. Restart tests boot successive games on one save folder and
 * destroy each before the next begins. Advertisements and receipt checks are replaced through
 * static hooks that outlive a test, so the order of installing and restoring them matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "core/timers/Epoch.h"
#include "engine/DataFolder.h"
#include "engine/PurchaseService.h"
#include "game/rewards/Ads.h"
#include "game/rewards/OffersManager.h"
#include "game/rewards/Shop.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace shop_test {

using namespace content_ids;
using testing::TempFolder;
using testing::TestGame;

// content/offers.json
constexpr uint64_t kHandful = 250001;  // 80 gems
constexpr uint64_t kPouch = 250002;    // 500 gems
// Must be a one-time offer in the content: RefusedPurchases buys it twice and expects the second
// try to be refused.
constexpr uint64_t kStarter = 250010;
constexpr uint64_t kHarbour = 250020;  // chain, 24 h
constexpr uint64_t kBuilder = 250021;  // chain, one-time, 24 h
constexpr uint64_t kFeast = 250022;    // chain, 48 h

// Gives tests the local store's own controls, such as SetNextOutcome and Pending, which the
// purchase service is cast down to reach. Any other service throws here, so a wrong setup ends in
// a clear message and not in a null dereference. The reference belongs to the given game; fetch it
// again after a restart.
engine::LocalStore& Store(TestGame& game) {
    auto* store = dynamic_cast<engine::LocalStore*>(game.Engine().Services().purchases.get());
    if (!store) throw std::runtime_error("the game has no local store");
    return *store;
}

// Reads through the global player on each call, so the same helper works before and after a
// restart. Tests compare differences, which keeps them independent of how many gems a new game
// starts with.
double Gems() {
    return App::Player->inventory.GetAmount(kGems);
}

// A purchase the local store would deliver, with a receipt that passes its check.
engine::StorePurchase PurchaseOf(const std::string& product, const std::string& transaction) {
    // The receipt starts empty because MakeReceipt builds it from the product and transaction set
    // here. Changing either field afterwards leaves a receipt that no longer matches, which
    // DeliveriesThatGrantNothing uses on purpose.
    engine::StorePurchase purchase{product, transaction, {}};
    purchase.receipt = engine::LocalStore::MakeReceipt(purchase);
    return purchase;
}

// Advertisements that pay out at once, counting how often they were asked for (installed after the
// game's host, which installs its own).
class FreeGems : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<TestGame>();
        // The completion runs inside the call, so AddHCForAd has already paid when it returns and
        // no frames are needed. The second argument, another callback, is ignored.
        Ads::watchRewarded = [this](const std::string& placement, std::function<void()>,
                                    std::function<void()> onComplete) {
            placements.push_back(placement);
            onComplete();
        };
    }
    // The hook is static and its lambda holds this fixture's address. Putting the default back
    // keeps a later test from calling into a destroyed fixture.
    void TearDown() override { Ads::watchRewarded = &Ads::Watch; }

    std::unique_ptr<TestGame> game;
    std::vector<std::string> placements;
};

// Walks the whole ladder of 5, 10 and 20 gems, 35 in total, then checks that a fourth request is
// refused, that the wait is at most a day, and that the first step is back after the reset.
TEST_F(FreeGems, TheLadderPaysFiveTenTwentyThenWaitsForTheDailyReset) {
    auto& shop = App::Player->shop;
    ASSERT_EQ(shop.MaxFreeAdGems(), 3);
    const double start = Gems();
    int collected = 0;
    // The subscription is declared after the counter it captures, so it is destroyed first and
    // cannot write to a counter that is gone.
    Subscription sub(shop.OnFreeHCAdded, [&] { ++collected; });
    for (double expected : {5.0, 10.0, 20.0}) {
        const double before = Gems();
        // Must be read before collecting: the collection moves the ladder on, and the same call
        // would then give the next amount.
        EXPECT_EQ(shop.CurrentFreeHCToCollect(), expected);
        ASSERT_TRUE(shop.AddHCForAd());
        EXPECT_DOUBLE_EQ(Gems() - before, expected);
    }
    EXPECT_EQ(collected, 3);
    EXPECT_DOUBLE_EQ(Gems() - start, 35);
    EXPECT_EQ(placements, (std::vector<std::string>{"add_hc_for_ad", "add_hc_for_ad", "add_hc_for_ad"}));

    // The refusal has to come before the advertisement is requested; the placement count staying
    // at 3 below proves that order.
    const auto refused = shop.AddHCForAd();
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.Reason(), "every free gem of today was collected");
    EXPECT_EQ(placements.size(), 3u) << "no advertisement is shown for nothing";
    const int64_t wait = shop.FreeAdGamesTimeout();
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 86400);

    // One second beyond the reported wait, so the check does not depend on how the exact moment of
    // the reset is treated.
    game->Engine().Clock().Advance(static_cast<double>(wait) + 1);
    EXPECT_EQ(shop.FreeAdGamesTimeout(), 0);
    EXPECT_EQ(shop.usedAdGems, 0);
    const double before = Gems();
    ASSERT_TRUE(shop.AddHCForAd());
    EXPECT_DOUBLE_EQ(Gems() - before, 5) << "the ladder starts again";
}

TEST_F(FreeGems, AnAdvertisementThatEndsAfterTheLadderIsUsedUpAddsNothing) {
    auto& shop = App::Player->shop;
    std::vector<std::function<void()>> waiting;
    // Replaces the fixture's hook and stores the completions without running them, so several
    // advertisements can be open at once. TearDown restores the default for this hook too.
    Ads::watchRewarded = [&](const std::string&, std::function<void()>, std::function<void()> onComplete) {
        waiting.push_back(std::move(onComplete));
    };
    // Four advertisements started while one amount is left each time they are asked for.
    shop.usedAdGems = 2;
    // The counter and its reset stamp are set as a pair: the stamp marks the two collections as
    // belonging to the current day. With an older stamp they could be taken as expired and the
    // ladder would start again.
    shop.resetTimeStamp = App::Player->GlobalResetTimestamp();
    // Both requests succeed because starting an advertisement does not use up a step; the counter
    // is still 2 for the second one.
    ASSERT_TRUE(shop.AddHCForAd());
    ASSERT_TRUE(shop.AddHCForAd());
    const double before = Gems();
    // The first completion pays the third step, 20, and moves the counter from 2 to 3. The next
    // finds no step left, so the total stays at 20 and the counter does not go past 3.
    for (auto& done : waiting) done();
    EXPECT_DOUBLE_EQ(Gems() - before, 20) << "only the day's last amount";
    EXPECT_EQ(shop.usedAdGems, 3);
}

TEST(FreeGemsWithoutAds, NoAdvertisementRefusesAndGrantsNothing) {
    TestGame game;
    // Cleared after the game is built, because its host installs a hook of its own and would
    // overwrite an earlier null.
    Ads::watchRewarded = nullptr;
    const double before = Gems();
    const auto result = App::Player->shop.AddHCForAd();
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason(), "no advertisement is available");
    EXPECT_EQ(Gems(), before);
}

// The chain as the content ships it: harbour (24 h), builder (one-time, 24 h), feast (48 h).
class OffersChainTest : public ::testing::Test {
protected:
    // Moves the clock one second beyond the given time and then runs frames. The jump alone
    // changes just the time; the frames let the running game notice that an offer has ended and
    // choose the next.
    void RunPast(TestGame& game, int64_t seconds) {
        game.Engine().Clock().Advance(static_cast<double>(seconds) + 1);
        game.Frames(3);
    }
    // Looked up again on each call, since the chain belongs to the current player and a restart
    // replaces that player.
    OffersChain& Chain() { return App::Player->offers.offersChain; }
};

TEST_F(OffersChainTest, ABoughtOneTimeOfferIsSkippedAndTheChainWraps) {
    TestGame game;
    ASSERT_EQ(Chain().currentOfferID, kHarbour);
    // Set directly, without raising the purchase event, so the skip can come from the counter
    // alone and not from the chain's reaction to a purchase.
    App::Player->offers.datas.at(kBuilder).boughtCounter = 1;
    RunPast(game, Chain().SecondsLeft());
    EXPECT_EQ(Chain().currentOfferID, kFeast);
    // The new offer gets its full 172800 seconds, counted from when it is chosen. Counting from
    // the old offer's end, one second earlier, would leave 172799.
    EXPECT_EQ(Chain().SecondsLeft(), 48 * 3600 - 1 + 1);
    RunPast(game, Chain().SecondsLeft());
    EXPECT_EQ(Chain().currentOfferID, kHarbour);
    EXPECT_EQ(Chain().currentOfferIndex, 0);
}

TEST_F(OffersChainTest, ABoughtChainOfferHidesUntilItsTimeRunsOut) {
    TestGame game;
    ASSERT_EQ(Chain().currentOfferID, kHarbour);
    int changes = 0;
    Subscription sub(Events::OnOffersChanged, [&] { ++changes; });
    // Raised by hand with no purchase made: the event by itself hides the offer, and the bought
    // counter and gems play no part.
    Events::OnOfferPurchased.Raise(kHarbour);
    // Hidden is not the same as replaced. GetCurrentOffer gives null while currentOfferID and the
    // countdown stay, so the next offer does not appear until the time is up.
    EXPECT_EQ(Chain().GetCurrentOffer(), nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Chain().currentOfferID, kHarbour) << "a purchase does not move the chain";
    RunPast(game, Chain().SecondsLeft());
    ASSERT_NE(Chain().GetCurrentOffer(), nullptr);
    EXPECT_EQ(Chain().currentOfferID, kBuilder);
    // 86400 seconds: the time the bought offer spent hidden takes nothing from the next offer's
    // duration.
    EXPECT_EQ(Chain().SecondsLeft(), 24 * 3600);
}

TEST_F(OffersChainTest, AChainWithNothingToShowOffersNothingAndDoesNotLoop) {
    TestGame game;
    struct Case {
        const char* what;
        std::vector<uint64_t> offers;
    };
    // The second case lists the bought one-time offer twice, so the search meets more than one
    // entry it must skip and still has to end. An id of 0 then stands for no offer.
    for (const Case& c : {Case{"empty", {}}, Case{"every offer one-time and bought", {kBuilder, kBuilder}}}) {
        App::Player->offers.datas.at(kBuilder).boughtCounter = 1;
        Chain().availableOffers.clear();
        // The chain holds offer configurations, while the bought counters are in the player's
        // offers. That is why the counter is set through datas and the list is filled through
        // GetConfig.
        for (uint64_t id : c.offers) Chain().availableOffers.push_back(App::Player->offers.GetConfig(id));
        Chain().SelectNewOffer();
        EXPECT_EQ(Chain().currentOfferID, 0u) << c.what;
        EXPECT_EQ(Chain().GetCurrentOffer(), nullptr) << c.what;
        EXPECT_EQ(Chain().SecondsLeft(), 0) << c.what;
    }
}

// Runs three restarts on one folder. Each block destroys its game before the next reads the save,
// and each later start is given its own time, so what happens depends on the saved offer and its
// saved end.
TEST_F(OffersChainTest, AtStartARunningOfferContinuesAndAnEndedOrUnknownOneIsReplaced) {
    TempFolder folder;
    int64_t end = 0;
    {
        TestGame game(folder.Path());
        end = Chain().timestampEnd;
        ASSERT_TRUE(App::SaveManager->Save());
    }
    {
        TestGame game(folder.Path(), testing::kTestUnix + 3600);
        EXPECT_EQ(Chain().currentOfferID, kHarbour);
        EXPECT_EQ(Chain().timestampEnd, end) << "its countdown simply continues";
        Chain().currentOfferID = 999999;  // gone from the content
        ASSERT_TRUE(App::SaveManager->Save());
    }
    {
        TestGame game(folder.Path(), testing::kTestUnix + 7200);
        // The replaced offer's 24 hours had not passed, so the unknown id alone caused the change.
        // The chain goes on to the entry after harbour and does not begin again at the front.
        EXPECT_EQ(Chain().currentOfferID, kBuilder);
        ASSERT_TRUE(App::SaveManager->Save());
    }
    {
        // Builder was chosen at the previous start with 24 hours to run. This start is 25 hours
        // after that one, an hour past the saved end, so the chain moves on without a frame being
        // run.
        TestGame game(folder.Path(), testing::kTestUnix + 7200 + 25 * 3600);
        EXPECT_EQ(Chain().currentOfferID, kFeast) << "the saved end has passed";
    }
}

// Purchases through the local store of the running game.
class Purchases : public ::testing::Test {
protected:
    OffersManager& Offers() { return App::Player->offers; }
    Offer& OfferOf(uint64_t id) { return Offers().datas.at(id); }
    // Starts a game on the fixture's folder, so a second call in the same test continues from the
    // first one's save. Availability is checked with EXPECT because a gtest ASSERT cannot be used
    // in a function that returns a value.
    std::unique_ptr<TestGame> Boot() {
        auto game = std::make_unique<TestGame>(folder.Path());
        EXPECT_TRUE(App::Player->offers.IsAvailable()) << App::Player->offers.initializeError;
        return game;
    }
    // The save file as the next start reads it.
    nlohmann::json Saved() {
        // A missing or unreadable file becomes the JSON value null, so parsing does not throw and
        // the test's own comparison fails instead.
        return nlohmann::json::parse(engine::ReadFile(folder.Path() / "sv2.data").value_or("null"));
    }

    // A fixture member outlives the games held in test bodies, so the folder is still there while
    // a game shuts down.
    TempFolder folder;
};

// The local store delivers inside Purchase, so the grant, the events and the save can be checked
// directly after the call, with no frames between.
TEST_F(Purchases, ACompletedPurchaseGrantsSavesAndFinishes) {
    auto game = Boot();
    int ended = 0;
    std::vector<uint64_t> purchased;
    Subscription endSub(Events::OnOfferPurchaseEnded, [&] { ++ended; });
    Subscription boughtSub(Events::OnOfferPurchased, [&](uint64_t id) { purchased.push_back(id); });
    const double before = Gems();
    ASSERT_TRUE(Offers().Purchase(kPouch, "shop"));
    EXPECT_DOUBLE_EQ(Gems() - before, 500);
    EXPECT_EQ(OfferOf(kPouch).boughtCounter, 1);
    EXPECT_EQ(App::Player->offersPurchased, 1);
    EXPECT_EQ(Offers().selectedOfferID, 0u);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(purchased, std::vector<uint64_t>{kPouch});
    ASSERT_EQ(Offers().deliveredTransactions.size(), 1u);
    EXPECT_TRUE(Store(*game).Pending().empty());
    // The store's finished list and the player's delivered list must hold the same transaction:
    // one shows that the store was answered, the other guards against granting again.
    EXPECT_EQ(Store(*game).Finished(), Offers().deliveredTransactions);
    // The test never asks for a save, so finding the purchase on disk shows that delivery wrote
    // it.
    const auto saved = Saved();
    EXPECT_EQ(saved["offers"]["deliveredTransactions"][0], Offers().deliveredTransactions[0]);
    EXPECT_EQ(saved["inventory"]["items"][std::to_string(kGems)]["amount"].get<double>(), Gems());
}

TEST_F(Purchases, TheSameTransactionDeliveredTwiceGrantsOnce) {
    auto game = Boot();
    const double before = Gems();
    const auto purchase = PurchaseOf("archipel.gems.pouch", "T-1");
    EXPECT_EQ(Offers().ProcessPurchase(purchase), engine::PurchaseAnswer::Complete);
    // A repeat is answered Complete although it grants nothing. That answer lets the store finish
    // the transaction; Pending would leave it open.
    EXPECT_EQ(Offers().ProcessPurchase(purchase), engine::PurchaseAnswer::Complete);
    EXPECT_DOUBLE_EQ(Gems() - before, 500);
    EXPECT_EQ(OfferOf(kPouch).boughtCounter, 1);
    EXPECT_EQ(App::Player->offersPurchased, 1);
    // The delivered ids are saved: a later run takes the same callback as delivered, too.
    game.reset();
    // The old game is reset first because assigning Boot() alone would build the new game while
    // the old one still lived on the same folder.
    game = Boot();
    const double after = Gems();
    EXPECT_EQ(Offers().ProcessPurchase(purchase), engine::PurchaseAnswer::Complete);
    EXPECT_EQ(Gems(), after);
}

TEST_F(Purchases, AProductDeliveredWhileAnotherOfferIsSelectedGrantsItsOwnContents) {
    auto game = Boot();
    // Puts a pouch purchase under way by hand. The delivery below names the handful, and the
    // product in it, not this selection, must decide what is granted: 80 gems and not 500.
    Offers().selectedOfferID = kPouch;
    Offers().origin = "shop";
    const double before = Gems();
    EXPECT_EQ(Offers().ProcessPurchase(PurchaseOf("archipel.gems.handful", "T-2")),
              engine::PurchaseAnswer::Complete);
    EXPECT_DOUBLE_EQ(Gems() - before, 80);
    EXPECT_EQ(OfferOf(kHandful).boughtCounter, 1);
    EXPECT_EQ(OfferOf(kPouch).boughtCounter, 0);
    EXPECT_EQ(Offers().selectedOfferID, kPouch) << "the selected purchase is still under way";
}

// In each case the answer is Pending, so the store is not told to finish the transaction, and
// neither gems, counters nor delivered ids change.
TEST_F(Purchases, DeliveriesThatGrantNothing) {
    auto game = Boot();
    struct Case {
        const char* what;
        engine::StorePurchase purchase;
    };
    // Product and transaction agree with the receipt here; the checksum alone is wrong, so this
    // case covers the checksum and the next one the product.
    auto forged = PurchaseOf("archipel.gems.hoard", "T-3");
    forged.receipt =
        R"({"Store":"LocalStore","ProductID":"archipel.gems.hoard","TransactionID":"T-3","Checksum":"0"})";
    const std::vector<Case> cases = {
        {"a product no offer sells", PurchaseOf("archipel.unknown", "T-4")},
        {"a receipt that fails its check", forged},
        {"a receipt of another product",
         [] {
             auto p = PurchaseOf("archipel.gems.handful", "T-5");
             // Changed after the receipt was made, so a receipt that is valid for the handful
             // arrives with the hoard.
             p.productID = "archipel.gems.hoard";
             return p;
         }()},
    };
    for (const auto& c : cases) {
        const double before = Gems();
        EXPECT_EQ(Offers().ProcessPurchase(c.purchase), engine::PurchaseAnswer::Pending) << c.what;
        EXPECT_EQ(Gems(), before) << c.what;
        EXPECT_EQ(App::Player->offersPurchased, 0) << c.what;
        EXPECT_TRUE(Offers().deliveredTransactions.empty()) << c.what;
    }
}

TEST_F(Purchases, TheReceiptHookDecides) {
    auto game = Boot();
    std::vector<std::string> checked;
    // The receipt from PurchaseOf passes the local check, so the refusal can come only from this
    // hook. The list also shows that it is asked once per delivery.
    OffersManager::validateReceipt = [&](const engine::StorePurchase& p) {
        checked.push_back(p.transactionID);
        return false;
    };
    const double before = Gems();
    EXPECT_EQ(Offers().ProcessPurchase(PurchaseOf("archipel.gems.pouch", "T-6")),
              engine::PurchaseAnswer::Pending);
    // The static hook captures the local list by reference, so it must be cleared before the test
    // ends.
    OffersManager::validateReceipt = nullptr;
    EXPECT_EQ(checked, std::vector<std::string>{"T-6"});
    EXPECT_EQ(Gems(), before);
}

TEST_F(Purchases, AFailedOrCancelledPurchaseClearsTheSelection) {
    auto game = Boot();
    for (auto outcome : {engine::LocalStore::Outcome::Fail, engine::LocalStore::Outcome::Cancel}) {
        int ended = 0;
        Subscription sub(Events::OnOfferPurchaseEnded, [&] { ++ended; });
        // Applies to the next purchase alone, which is why the second Purchase in this round goes
        // through normally.
        Store(*game).SetNextOutcome(outcome);
        const double before = Gems();
        // True means that the purchase was started, not that it succeeded; the failure shows in
        // the cleared selection and the unchanged gems.
        ASSERT_TRUE(Offers().Purchase(kPouch, "shop"));
        EXPECT_EQ(Offers().selectedOfferID, 0u);
        EXPECT_TRUE(Offers().origin.empty());
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(Gems(), before);
        EXPECT_TRUE(Offers().Purchase(kPouch, "shop")) << "the next purchase is not blocked";
        EXPECT_DOUBLE_EQ(Gems() - before, 500);
        // Takes back the 500 gems so that the cancelled round starts from the same amount as the
        // failed one.
        App::Player->inventory.AddItem(kGems, -500);
    }
}

TEST_F(Purchases, RefusedPurchases) {
    auto game = Boot();
    ASSERT_TRUE(Offers().Purchase(kStarter, "shop"));
    EXPECT_EQ(Offers().Purchase(kStarter, "shop").Reason(), "this offer can be bought only once");
    EXPECT_EQ(Offers().Purchase(12345, "shop").Reason(), "there is no offer 12345");
    // A selected offer is what marks a purchase as under way, so setting the id by hand is enough
    // to block others. It is cleared again below so that the next refusal has the store as its
    // reason.
    Offers().selectedOfferID = kHandful;
    EXPECT_EQ(Offers().Purchase(kPouch, "shop").Reason(), "another purchase is under way");
    Offers().selectedOfferID = 0;
    Offers().isIAPInitialized = false;
    EXPECT_EQ(Offers().Purchase(kPouch, "shop").Reason(), "the store is not available");
    // Without the store there is no price to show, and the caller gets an empty text.
    EXPECT_EQ(Offers().GetPrice("archipel.gems.pouch"), "");
}

TEST_F(Purchases, APendingPurchaseIsDeliveredAtTheNextStart) {
    double before = 0;
    {
        auto game = Boot();
        before = Gems();
        // The store accepts the purchase but does not deliver it. The selection is cleared all the
        // same, so a long wait does not block other purchases.
        Store(*game).SetNextOutcome(engine::LocalStore::Outcome::Pending);
        ASSERT_TRUE(Offers().Purchase(kPouch, "shop"));
        EXPECT_EQ(Gems(), before);
        EXPECT_EQ(Offers().selectedOfferID, 0u) << "the purchase ended for now";
        EXPECT_EQ(Store(*game).Pending().size(), 1u);
        ASSERT_TRUE(App::SaveManager->Save());
    }
    // The store hands over its open purchase during start-up, so the gems are there before a frame
    // is run.
    auto game = Boot();
    EXPECT_DOUBLE_EQ(Gems() - before, 500);
    EXPECT_EQ(OfferOf(kPouch).boughtCounter, 1);
    EXPECT_TRUE(Store(*game).Pending().empty());
    EXPECT_EQ(Saved()["offers"]["deliveredTransactions"].size(), 1u) << "saved before the store was answered";
}

// Covers the gap between saving the grant and finishing the transaction. The save holds the
// delivered id, so when the store delivers again the answer is Complete and the total stays 500,
// not 1000.
TEST_F(Purchases, ACrashAfterTheGrantLeavesTheGoodsExactlyOnce) {
    double before = 0;
    {
        auto game = Boot();
        before = Gems();
        bool crashed = false;
        // The handler sets a flag and returns, so the test goes on and can look at what the store
        // still holds.
        Store(*game).onCrash = [&] { crashed = true; };
        Store(*game).SetNextOutcome(engine::LocalStore::Outcome::Crash);
        ASSERT_TRUE(Offers().Purchase(kPouch, "shop"));
        ASSERT_TRUE(crashed);
        EXPECT_EQ(Store(*game).Pending().size(), 1u) << "the store never finished it";
        // Nothing is saved after the crash: the next start reads the save of the delivery.
        SaveManager::isClearingData = true;
    }
    // The flag is static and stops saving, so it must be off before the next game starts.
    SaveManager::isClearingData = false;
    auto game = Boot();
    EXPECT_DOUBLE_EQ(Gems() - before, 500);
    EXPECT_EQ(OfferOf(kPouch).boughtCounter, 1);
    EXPECT_EQ(App::Player->offersPurchased, 1);
    EXPECT_TRUE(Store(*game).Pending().empty()) << "delivered again, answered complete, granted nothing";
}

// Follows the order of choice: the starter pack until it is bought, then the chain's current
// offer, then null once that is hidden. Addresses are compared, so the result must be the player's
// own offer and not a copy.
TEST_F(Purchases, TheAutomaticPopupOffersTheStarterPackThenTheChain) {
    auto game = Boot();
    EXPECT_EQ(Offers().OfferToShow(), &OfferOf(kStarter));
    OfferOf(kStarter).boughtCounter = 1;
    EXPECT_EQ(Offers().OfferToShow(), &OfferOf(kHarbour));
    Events::OnOfferPurchased.Raise(kHarbour);
    EXPECT_EQ(Offers().OfferToShow(), nullptr);
}

}  // namespace shop_test
}  // namespace archipel
