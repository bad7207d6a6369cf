/*
 * Tests the local purchase store through a catalogue file, a state file and a listener that keeps
 * what it is told. A purchase goes from `InitiatePurchase` to the listener's `ProcessPurchase`,
 * whose answer decides whether it is finished or stays pending. Pending purchases live in the
 * state file and are delivered again when a store on that file is initialized. Tests therefore
 * play a restart by destroying the store and opening another one on the same paths.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/PurchaseService.h"
#include "engine/Random.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace local_store_test {

using engine::LocalStore;
using engine::PurchaseAnswer;
using engine::StorePurchase;

// Records what the store says and answers deliveries as told.
struct Listener final : engine::PurchaseListener {
    bool initialized = false;
    std::string initFailure;
    std::vector<StorePurchase> delivered;
    std::vector<std::string> failed;
    std::vector<std::string> deferred;
    // Complete closes a delivered purchase; Pending leaves it with the store for another delivery.
    PurchaseAnswer answer = PurchaseAnswer::Complete;

    void OnInitialized() override { initialized = true; }
    void OnInitializeFailed(const std::string& reason) override { initFailure = reason; }
    PurchaseAnswer ProcessPurchase(const StorePurchase& purchase) override {
        // Keeps a copy, so tests can read deliveries after the store is gone.
        delivered.push_back(purchase);
        return answer;
    }
    void OnPurchaseFailed(const std::string& productID, engine::PurchaseFailure) override {
        failed.push_back(productID);
    }
    void OnPurchaseDeferred(const std::string& productID) override { deferred.push_back(productID); }
};

class LocalStoreTest : public ::testing::Test {
protected:
    // Also called in the middle of a test to put the good catalogue back. "coins" has no title and
    // no price text, to show that both may be missing. The state file is only named here, so the
    // first store starts without a history.
    void SetUp() override {
        catalogue = folder.Path() / "catalogue.json";
        std::ofstream(catalogue)
            << R"({"products": [{"id": "gems", "title": "Gems", "price": 1.99, "priceText": "$1.99"},
                                                     {"id": "coins", "price": 0.99}]})";
        state = folder.Path() / "store.json";
    }
    // The store is initialized before this returns, so the listener has by then heard about
    // success or failure and received any purchases left pending. The caller must hold on to its
    // listener, as the store does not keep it alive.
    std::unique_ptr<LocalStore> Open(std::shared_ptr<Listener> to,
                                     std::vector<std::string> products = {"gems", "coins"}) {
        auto store = std::make_unique<LocalStore>(catalogue, state);
        store->Initialize(products, to);
        return store;
    }

    testing::TempFolder folder;
    std::filesystem::path catalogue;
    std::filesystem::path state;
};

TEST_F(LocalStoreTest, OutcomesOfAPurchase) {
    auto listener = std::make_shared<Listener>();
    auto store = Open(listener);
    ASSERT_TRUE(listener->initialized);
    EXPECT_EQ(store->Products().at(0).priceText, "$1.99");
    // Made from the bare price, 0.99.
    EXPECT_EQ(store->Products().at(1).priceText, "0.99 USD") << "a product without its text gets one";

    store->InitiatePurchase("gems");
    ASSERT_EQ(listener->delivered.size(), 1u);
    EXPECT_TRUE(LocalStore::IsValidReceipt(listener->delivered[0]));
    // The listener answered Complete, so the purchase has moved from pending to finished.
    EXPECT_TRUE(store->Pending().empty());
    EXPECT_EQ(store->Finished().size(), 1u);

    store->SetNextOutcome(LocalStore::Outcome::Cancel);
    store->InitiatePurchase("gems");
    store->SetNextOutcome(LocalStore::Outcome::Fail);
    store->InitiatePurchase("gems");
    // No outcome is set for this one: it fails because the product is not in the catalogue.
    store->InitiatePurchase("unknown");
    EXPECT_EQ(listener->failed, (std::vector<std::string>{"gems", "gems", "unknown"}));
    EXPECT_EQ(store->NextOutcome(), LocalStore::Outcome::Complete) << "an outcome holds for one purchase";

    // Answered pending: kept, and delivered again at the next start.
    listener->answer = PurchaseAnswer::Pending;
    store->InitiatePurchase("coins");
    EXPECT_EQ(store->Pending().size(), 1u);
    // The old store must be gone before the next one opens the same state file.
    store.reset();
    auto next = std::make_shared<Listener>();
    store = Open(next);
    ASSERT_EQ(next->delivered.size(), 1u);
    EXPECT_EQ(next->delivered[0].productID, "coins");
    // The new listener answers Complete by default, which closes the purchase left over from the
    // first run.
    EXPECT_TRUE(store->Pending().empty());
}

TEST_F(LocalStoreTest, APendingPaymentWaitsForTheNextStart) {
    auto listener = std::make_shared<Listener>();
    auto store = Open(listener);
    // Here the payment itself is unsettled, unlike a listener answering Pending: the listener
    // hears of a deferral and gets no delivery in this run.
    store->SetNextOutcome(LocalStore::Outcome::Pending);
    store->InitiatePurchase("gems");
    EXPECT_TRUE(listener->delivered.empty());
    EXPECT_EQ(listener->deferred, std::vector<std::string>{"gems"});
    store.reset();
    auto next = std::make_shared<Listener>();
    store = Open(next);
    // The next start takes the payment as settled and delivers the purchase.
    EXPECT_EQ(next->delivered.size(), 1u);
}

TEST_F(LocalStoreTest, AListenerThatIsGoneIsNeverCalled) {
    auto listener = std::make_shared<Listener>();
    auto store = Open(listener);
    // This was the only owner, so the listener is destroyed here and the store has to notice that
    // before it calls back.
    listener.reset();
    EXPECT_NO_THROW(store->InitiatePurchase("gems"));
}

TEST_F(LocalStoreTest, ABrokenCatalogueOrStateFileIsRefusedAndKept) {
    {
        // This product has no price, unlike "coins" in the good catalogue, and that makes the
        // whole catalogue unusable.
        std::ofstream(catalogue) << "{\"products\": [{\"id\": \"gems\"}]}";
        auto listener = std::make_shared<Listener>();
        auto store = Open(listener);
        EXPECT_FALSE(listener->initialized);
        EXPECT_FALSE(listener->initFailure.empty());
        EXPECT_FALSE(store->IsInitialized());
        // A store that is not initialized still answers a purchase, with a failure, so a caller is
        // not left waiting.
        store->InitiatePurchase("gems");
        EXPECT_EQ(listener->failed, std::vector<std::string>{"gems"}) << "nothing is sold";
    }
    SetUp();
    {
        auto listener = std::make_shared<Listener>();
        // The catalogue is good again, but none of the requested products is in it, and that also
        // fails the initialization.
        auto store = Open(listener, {"not_in_the_catalogue"});
        EXPECT_EQ(listener->initFailure, "NoProductsAvailable");
    }
    // Valid JSON with a number where the product id should be a text.
    std::ofstream(state) << "{\"pending\": [{\"productID\": 3}]}";
    auto listener = std::make_shared<Listener>();
    auto store = Open(listener);
    EXPECT_FALSE(store->Error().empty());
    // A bad state file is reported through `Error()` but does not stop the store from opening,
    // unlike a bad catalogue.
    EXPECT_TRUE(listener->initialized);
    // A purchase would normally change the state file, so it is made here to show that the file
    // keeps its exact text.
    store->InitiatePurchase("gems");
    EXPECT_EQ(engine::ReadFile(state).value_or(""), "{\"pending\": [{\"productID\": 3}]}")
        << "a file it cannot read may hold paid purchases: it is not written over";
}

TEST_F(LocalStoreTest, ReceiptsAreCheckedAgainstTheirPurchase) {
    StorePurchase purchase{"gems", "local-1", {}};
    // The receipt is derived from the product and transaction ids, so those must be set first.
    purchase.receipt = LocalStore::MakeReceipt(purchase);
    EXPECT_TRUE(LocalStore::IsValidReceipt(purchase));
    // The first two put a genuine receipt on another product or another transaction; the last two
    // have a receipt that is cut short or empty.
    for (auto broken : {StorePurchase{"coins", "local-1", purchase.receipt},
                        StorePurchase{"gems", "local-2", purchase.receipt},
                        StorePurchase{"gems", "local-1", "{"}, StorePurchase{"gems", "local-1", ""}})
        EXPECT_FALSE(LocalStore::IsValidReceipt(broken)) << broken.productID << " " << broken.receipt;
    EXPECT_EQ(LocalStore::OutcomeFromName("crash"), LocalStore::Outcome::Crash);
    // An unknown name gives an empty optional and not a default outcome.
    EXPECT_FALSE(LocalStore::OutcomeFromName("maybe").has_value());
}

// Transaction ids are part of the save (the delivered ones), so a seeded run draws the same ids
// again; a run on the same seed that finds those ids in the store's own history skips them, so a
// new purchase is never taken for one delivered before.
TEST_F(LocalStoreTest, TransactionIdsFollowTheRunSeedAndNeverRepeatAKnownOne) {
    // The run seed is shared by the whole process. The destructor puts the earlier one back even
    // when a failed ASSERT leaves the test early.
    struct SeedScope {
        std::optional<uint64_t> before = engine::Seeds::RunSeed();
        ~SeedScope() { engine::Seeds::SetRunSeed(before); }
    } restoreSeed;
    auto idsOfTwoPurchases = [&](const std::filesystem::path& stateFile) {
        // Set anew for every call, before the store exists, so each run draws from the same
        // starting point. The store is local, so it is gone before the next call opens a state
        // file.
        engine::Seeds::SetRunSeed(77);
        auto listener = std::make_shared<Listener>();
        LocalStore store(catalogue, stateFile);
        store.Initialize({"gems"}, listener);
        store.InitiatePurchase("gems");
        store.InitiatePurchase("gems");
        std::vector<std::string> ids;
        for (const auto& purchase : listener->delivered) ids.push_back(purchase.transactionID);
        return ids;
    };
    const auto first = idsOfTwoPurchases(folder.Path() / "first.json");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], first[1]);
    // A fresh state file has no known ids to skip, so the draw is repeated exactly.
    EXPECT_EQ(idsOfTwoPurchases(folder.Path() / "second.json"), first) << "the same seed, the same ids";

    // The same seed on the first store's history: both earlier ids are known, so neither returns.
    const auto again = idsOfTwoPurchases(folder.Path() / "first.json");
    // Skipping known ids costs no purchase: both are still delivered, under new ids.
    ASSERT_EQ(again.size(), 2u);
    for (const auto& id : again) {
        EXPECT_NE(id, first[0]);
        EXPECT_NE(id, first[1]);
    }
}

}  // namespace local_store_test
}  // namespace archipel
