/*
 * Sells offers through the platform's store and turns each delivered purchase into granted,
 * recorded and saved goods. Initialize readies the offer chain and then schedules the store's
 * start. Purchase only notes a selection and asks the store; the outcome comes back later through
 * the listener, as a delivery, a failure or a deferral. The selected offer id doubles as the lock:
 * while it is not 0, no second purchase can begin. The saved transaction ids keep a repeated
 * delivery from granting twice. Apart from this, buying a building can schedule the special-offer
 * popup.
 */
#include "game/rewards/OffersManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/configs/BalanceConfig.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "core/ui/UIFeedback.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "game/rewards/AnalConsts.h"
#include "game/rewards/UIRewardPopup.h"
#include "game/rewards/UISpecialOfferPopup.h"

namespace archipel {

namespace {
// The scheduler owner of the automatic popup's delay: no scene object carries it.
constexpr uint64_t kAutoPopupOwner = 0x0FFE2B0B0ull;
constexpr uint64_t kStoreStartOwner = 0x0FFE2B0B1ull;

// Carries the offer's id across the wait instead of a pointer. The player, the window manager or
// the record may be gone when the delay ends, so each is looked up again and the popup is dropped
// if one is missing.
engine::Routine OpenSpecialOfferLater(uint64_t offerID, double seconds) {
    co_await engine::Seconds{seconds};
    auto* windows = WindowManager::Instance();
    if (!windows || !App::Player) co_return;
    auto it = App::Player->offers.datas.find(offerID);
    if (it == App::Player->offers.datas.end()) co_return;
    if (auto* popup = windows->Open<UISpecialOfferPopup>()) popup->Set(&it->second);
}

// The store starts on the frame after the player's start, as a phone's store answers: the
// purchases it delivers then find every manager of the player ready and can be saved whole.
engine::Routine StartStoreNextFrame(std::vector<std::string> products,
                                    std::weak_ptr<engine::PurchaseListener> listener) {
    co_await engine::NextFrame{};
    // An expired listener means that the manager went away while this routine waited; the store is
    // then not started for it.
    if (listener.expired()) co_return;
    if (auto* store = OffersManager::Store()) store->Initialize(products, listener);
}
}  // namespace

// Hands the store's callbacks to the manager; the store holds it weakly, so a manager that is gone
// is never called.
class OffersManager::StoreListener final : public engine::PurchaseListener {
public:
    explicit StoreListener(OffersManager& manager) : manager_(manager) {}
    void OnInitialized() override { manager_.OnInitialized(); }
    void OnInitializeFailed(const std::string& reason) override { manager_.OnInitializeFailed(reason); }
    engine::PurchaseAnswer ProcessPurchase(const engine::StorePurchase& purchase) override {
        return manager_.ProcessPurchase(purchase);
    }
    void OnPurchaseFailed(const std::string& productID, engine::PurchaseFailure reason) override {
        manager_.OnPurchaseFailed(productID, reason);
    }
    void OnPurchaseDeferred(const std::string& productID) override { manager_.OnPurchaseDeferred(productID); }

private:
    OffersManager& manager_;
};

OffersManager::OffersManager() = default;
OffersManager::~OffersManager() = default;

// Looked up on every call and not kept, so it follows the running engine. It is null without an
// engine or a purchase service, and callers must test for that.
engine::PurchaseService* OffersManager::Store() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Services().purchases.get() : nullptr;
}

// Does nothing without an engine or a feedback UI, so the store callbacks can call it without
// checking first.
void OffersManager::Tell(const std::string& text) {
    if (!engine::Engine::CurrentOrNull()) return;
    if (auto* feedback = UIFeedback::Instance()) feedback->Note(text);
}

void OffersManager::Initialize() {
    // The early return keeps a second call from replacing the listener and starting the store
    // again.
    if (isInitialized) {
        DataHolder::Initialize();  // warns
        return;
    }
    DataHolder::Initialize();
    generatorBought_ =
        Subscription(Events::OnGeneratorBought, [this](Generator& g) { OnGeneratorBought(g); });
    // The chain first: the store may deliver purchases at once, and those mark the chain's offer.
    offersChain.Initialize(*this);
    // The ids to register with the store, each listed once. Offers with the ids "a", "", "a" and
    // "b" give "a" and "b".
    std::vector<std::string> products;
    for (auto& [id, offer] : datas) {
        const std::string storeID = offer.StoreID();
        if (!storeID.empty() && std::find(products.begin(), products.end(), storeID) == products.end())
            products.push_back(storeID);
    }
    // This is the owning pointer; the routine below gets a weak one. If the manager did not keep
    // it, the listener would have expired by the next frame and the store would never start.
    listener_ = std::make_shared<StoreListener>(*this);
    auto* engine = engine::Engine::CurrentOrNull();
    // Without a store the failure is recorded at once, so initializeError holds a reason while
    // Purchase refuses.
    if (!engine || !Store()) {
        OnInitializeFailed("PurchasingUnavailable");
        return;
    }
    engine->Routines().Start(StartStoreNextFrame(std::move(products), listener_), kStoreStartOwner,
                             "OffersManager.StartStore");
}

void OffersManager::OnInitialized() {
    Log::Msg("[IAP] Initialized successfully");
    // This flag opens Purchase, GetPrice and the automatic popup; until it is set they refuse,
    // return an empty text or do nothing.
    isIAPInitialized = true;
    initializeError.clear();
}

void OffersManager::OnInitializeFailed(const std::string& reason) {
    Log::Err(fmt::format("[IAP] Initialization failed! {0}", reason));
    isIAPInitialized = false;
    initializeError = reason;
}

Offer* OffersManager::FindByStoreID(const std::string& storeID) {
    // An empty id is turned away first, or it would match an offer that has no store id.
    if (storeID.empty()) return nullptr;
    for (auto& [id, offer] : datas)
        if (offer.StoreID() == storeID) return &offer;
    return nullptr;
}

// Offers without a configuration are left out, which is what lets the comparison below use
// Config() without a test. The sort is stable: offers A, B and C with orders 2, 1 and 1 come out
// as B, C, A, with equal ones in the order of datas.
std::vector<Offer*> OffersManager::GetOffers(OfferConfig::Type type) {
    std::vector<Offer*> list;
    for (auto& [id, offer] : datas)
        if (const auto* config = offer.Config(); config && config->type == type) list.push_back(&offer);
    std::stable_sort(list.begin(), list.end(), [](const Offer* a, const Offer* b) {
        return a->Config()->orderInUI < b->Config()->orderInUI;
    });
    return list;
}

Offer* OffersManager::GetStarterPack() {
    for (auto& [id, offer] : datas)
        if (const auto* config = offer.Config(); config && config->isStarterPack) return &offer;
    return nullptr;
}

std::string OffersManager::GetPrice(const std::string& storeID) const {
    const auto* store = Store();
    if (!isIAPInitialized || !store) return {};
    for (const auto& product : store->Products())
        if (product.id == storeID) return product.priceText;
    return {};
}

bool OffersManager::WasDelivered(const std::string& transactionID) const {
    return std::find(deliveredTransactions.begin(), deliveredTransactions.end(), transactionID) !=
           deliveredTransactions.end();
}

// The starter pack wins while it can be bought. The chain's offer must pass the same test, so a
// popup never gets an offer from here that Purchase would refuse as already bought.
Offer* OffersManager::OfferToShow() {
    if (auto* starter = GetStarterPack(); starter && starter->CanBeBought()) return starter;
    Offer* current = offersChain.GetCurrentOffer();
    return current && current->CanBeBought() ? current : nullptr;
}

// Every refusal comes before the first change of state, so a refused call leaves a purchase under
// way untouched.
ActionResult OffersManager::Purchase(uint64_t id, const std::string& purchaseOrigin) {
    auto it = datas.find(id);
    if (it == datas.end()) return ActionResult::Refused(fmt::format("there is no offer {}", id));
    Offer& offer = it->second;
    if (!offer.Config()) return ActionResult::Refused("the offer has no configuration");
    auto* store = Store();
    if (!isIAPInitialized || !store) return ActionResult::Refused("the store is not available");
    if (IsPurchasing()) return ActionResult::Refused("another purchase is under way");
    if (!offer.CanBeBought()) return ActionResult::Refused("this offer can be bought only once");
    // The selection has to be in place before the store is asked. Should the store answer inside
    // InitiatePurchase, its callback clears the selection; if it were set afterwards, it would
    // stay and block later purchases.
    origin = purchaseOrigin;
    selectedOfferID = id;
    Events::OnOfferPurchaseStarted.Raise();
    store->InitiatePurchase(offer.StoreID());
    // Done means that the request went out, not that anything was paid or granted.
    return ActionResult::Done();
}

void OffersManager::ClearSelection() {
    selectedOfferID = 0;
    origin.clear();
}

// Works in a fixed order: find the offer, reject a repeat, check the receipt, grant, record, save.
// Complete lets the store close the transaction; Pending keeps it open there.
engine::PurchaseAnswer OffersManager::ProcessPurchase(const engine::StorePurchase& purchase) {
    // By the product the store delivers: a purchase delivered again at start, or while another
    // offer is selected, still grants its own contents.
    Offer* offer = FindByStoreID(purchase.productID);
    // Nothing can be granted for a product without an offer. The transaction stays open, and the
    // log names the product by the store's title when the store lists it.
    if (!offer) {
        std::string title = purchase.productID;
        if (auto* store = Store())
            for (const auto& product : store->Products())
                if (product.id == purchase.productID) title = product.title;
        Log::Wrn("Data for IAPProduct not found. IAPProduct ID: " + title);
        return engine::PurchaseAnswer::Pending;
    }
    // Only the selected offer's own delivery, or one that comes with nothing selected, ends the
    // selection. With offer 7 selected, a late delivery for offer 5 is granted and 7 stays under
    // way.
    const bool wasSelected = selectedOfferID == offer->ID();
    auto endSelection = [&] {
        if (wasSelected || selectedOfferID == 0) {
            ClearSelection();
            Events::OnOfferPurchaseEnded.Raise();
        }
    };
    if (WasDelivered(purchase.transactionID)) {
        // A replayed callback, or one the store repeats after a crash: the goods were saved already.
        Log::Msg("[IAP] Transaction " + purchase.transactionID + " was delivered already");
        endSelection();
        return engine::PurchaseAnswer::Complete;
    }
    // A validateReceipt that is set replaces the local store's check altogether; the two are not
    // combined.
    const bool valid =
        validateReceipt ? validateReceipt(purchase) : engine::LocalStore::IsValidReceipt(purchase);
    if (!valid) {
        // Kept open at the store: a refused receipt may be a fault of the check, not of the payment.
        Log::Err("[IAP] Receipt refused for " + purchase.productID + ", transaction " +
                 purchase.transactionID);
        endSelection();
        Tell(Lang::GetText("The purchase could not be verified"));
        return engine::PurchaseAnswer::Pending;
    }
    const OfferConfig* config = offer->Config();
    std::vector<const Reward*> rewards;
    for (const auto& reward : config->rewards)
        if (reward) rewards.push_back(reward.get());
    // Granted here, whatever the popup does; the popup only shows them.
    auto granted = UIRewardPopup::GrantNow(rewards);
    ++offer->boughtCounter;
    if (App::Player) ++App::Player->offersPurchased;
    // Recorded before Save, so that one save holds the goods, the counter and the id together.
    // With the id missing from that save, a repeated delivery would be granted again.
    deliveredTransactions.push_back(purchase.transactionID);
    endSelection();
    // Raised after the selection has ended, when a handler can already start another purchase, and
    // before Save, so that what handlers change in the player's data is saved too.
    Events::OnOfferPurchased.Raise(offer->ID());
    AnalConsts::StorePurchase report;
    report.transactionID = purchase.transactionID;
    if (auto* store = Store())
        for (const auto& product : store->Products())
            if (product.id == purchase.productID) {
                report.isoCurrencyCode = product.currency;
                report.localizedPrice = product.price;
            }
    AnalConsts::OfferPurchased(config->title, purchase.productID, report);
    // A missing save manager counts as a failed save.
    const bool saved = App::SaveManager && App::SaveManager->Save();
    UIRewardPopup::ShowGranted(std::move(granted));
    if (!saved) {
        // The goods are the player's in this run; the store keeps the transaction, so that a game
        // that ends before its next save gets it again (and one that saved it takes it as delivered).
        Log::Err("[IAP] The purchase of " + purchase.productID + " is granted but not saved yet");
        return engine::PurchaseAnswer::Pending;
    }
    return engine::PurchaseAnswer::Complete;
}

void OffersManager::OnPurchaseFailed(const std::string& productID, engine::PurchaseFailure reason) {
    Log::Msg(fmt::format("[IAP] Purchase of {} failed: {}", productID, engine::PurchaseFailureName(reason)));
    // Cleared before the event is raised, so a handler that asks IsPurchasing gets false and can
    // enable buying again.
    ClearSelection();
    Events::OnOfferPurchaseEnded.Raise();
    Tell(Lang::GetText(reason == engine::PurchaseFailure::UserCancelled ? "Purchase cancelled"
                                                                        : "Purchase failed"));
}

// Waiting does not hold the lock. If the store delivers later, ProcessPurchase finds the offer by
// its product and needs no selection.
void OffersManager::OnPurchaseDeferred(const std::string& productID) {
    Log::Msg("[IAP] Purchase of " + productID + " waits for the store");
    ClearSelection();
    Events::OnOfferPurchaseEnded.Raise();
    Tell(Lang::GetText("The purchase is waiting for the store"));
}

void OffersManager::OnGeneratorBought(Generator& generator) {
    if (!App::balance || !App::Player || !isIAPInitialized) return;
    if (!App::balance->showSpecialOfferOnHomeScreen) return;
    // With a threshold of 3 and two active generators, the third purchase counts 2 + 1 while its
    // object is missing from components, and 3 + 0 once it is there.
    auto& generators = App::Player->generators;
    // The bought building's object appears after this event: it counts already.
    const auto active = static_cast<int32_t>(generators.GetActiveGenerators().size()) +
                        (generators.components.count(generator.ID()) > 0 ? 0 : 1);
    // Equality and not "at least", so the popup comes when the count is reached and not after each
    // later building.
    if (active != App::balance->showSpecialOfferAfterGeneratorCount) return;
    Offer* offer = OfferToShow();
    if (!offer) return;
    if (auto* engine = engine::Engine::CurrentOrNull())
        engine->Routines().Start(OpenSpecialOfferLater(offer->ID(), kAutoPopupDelaySeconds), kAutoPopupOwner,
                                 "OffersManager.AutoPopup");
}

}  // namespace archipel
