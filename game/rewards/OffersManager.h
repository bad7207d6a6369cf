#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/common/ActionResult.h"
#include "core/configs/DataHolder.h"
#include "engine/PurchaseService.h"
#include "game/rewards/Offer.h"
#include "game/rewards/OfferConfig.h"
#include "game/rewards/OffersChain.h"

namespace archipel {

class Generator;

// One offer record per offer configuration, the special-offer chain, and the purchases through
// the platform's store.
//
// A delivered purchase is granted by its own product (never by the offer that happens to be
// selected), once per transaction id (the delivered ids are saved with the offers), and saved
// before the store is answered complete: a game killed at any moment keeps either the store's
// transaction open (delivered again at the next start) or the goods.
class OffersManager : public DataHolder<Offer, OfferConfig> {
public:
    // The placement of every shop slot and of the special-offer popup.
    static constexpr const char* kShopOrigin = "shop";
    // Seconds between the building purchase and the automatic special-offer popup.
    static constexpr double kAutoPopupDelaySeconds = 1.0;

    OffersChain offersChain;
    // Store transactions whose goods were granted, oldest first.
    std::vector<std::string> deliveredTransactions;

    // Not saved: the purchase under way.
    std::string origin;
    uint64_t selectedOfferID = 0;
    bool isIAPInitialized = false;
    // Why the store did not start; empty while it did or has not answered.
    std::string initializeError;

    // Where a real store's receipt would be checked with its server; a refused receipt grants
    // nothing and leaves the transaction open. Empty: the local store's check.
    static inline std::function<bool(const engine::StorePurchase&)> validateReceipt;

    OffersManager();
    ~OffersManager() override;

    void Initialize() override;

    bool IsAvailable() const { return isIAPInitialized; }
    bool IsPurchasing() const { return selectedOfferID != 0; }

    // Buys the offer with this config id through the store. Refused while the store is not
    // available, a purchase is under way, the offer is unknown or was bought once already.
    ActionResult Purchase(uint64_t id, const std::string& origin);
    // The first offer whose config is the starter pack, or none.
    Offer* GetStarterPack();
    // The store's price text of the product; empty before the store started or for an unknown one.
    std::string GetPrice(const std::string& storeID) const;
    // The offer sold under this store id, or none.
    Offer* FindByStoreID(const std::string& storeID);
    // Offers of a type, in their authored order.
    std::vector<Offer*> GetOffers(OfferConfig::Type type);
    bool WasDelivered(const std::string& transactionID) const;
    // The offer the automatic popup shows: the starter pack while it can be bought, else the
    // chain's current offer; none when neither.
    Offer* OfferToShow();

    // The store's callbacks.
    void OnInitialized();
    void OnInitializeFailed(const std::string& reason);
    engine::PurchaseAnswer ProcessPurchase(const engine::StorePurchase& purchase);
    void OnPurchaseFailed(const std::string& productID, engine::PurchaseFailure reason);
    void OnPurchaseDeferred(const std::string& productID);

    static engine::PurchaseService* Store();

    template <class V>
    void Fields(V& v) {
        v("offersChain", offersChain);
        DataHolder::Fields(v);
        v("deliveredTransactions", deliveredTransactions);
    }

private:
    class StoreListener;

    void ClearSelection();
    void OnGeneratorBought(Generator& generator);
    static void Tell(const std::string& text);

    std::shared_ptr<StoreListener> listener_;
    Subscription generatorBought_;
};

}  // namespace archipel
