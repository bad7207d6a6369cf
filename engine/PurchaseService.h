#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Random.h"

namespace archipel::engine {

// The in-app purchase service of the phone platform: consumable products by store id, a purchase
// request, and delivery callbacks. A delivered purchase stays pending at the store until the
// listener answers it complete, so a game that dies before answering gets it again at its next
// start.

struct StoreProduct {
    std::string id;
    // The product's name at the store.
    std::string title;
    // The price as the store shows it in the player's currency ("$1.99").
    std::string priceText;
    // ISO currency code and the price as a number.
    std::string currency;
    double price = 0.0;
};

struct StorePurchase {
    std::string productID;
    // The store's id of this one payment; the same id may be delivered more than once.
    std::string transactionID;
    // The proof of payment, checked by the game's receipt validation.
    std::string receipt;
};

enum class PurchaseAnswer { Complete = 0, Pending = 1 };

enum class PurchaseFailure {
    UserCancelled = 0,
    PaymentDeclined = 1,
    ProductUnavailable = 2,
    PurchasingUnavailable = 3,
    Unknown = 4,
};
const char* PurchaseFailureName(PurchaseFailure reason);

class PurchaseListener {
public:
    virtual ~PurchaseListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(const std::string& reason) = 0;
    // Pending keeps the purchase at the store, to be delivered again.
    virtual PurchaseAnswer ProcessPurchase(const StorePurchase& purchase) = 0;
    virtual void OnPurchaseFailed(const std::string& productID, PurchaseFailure reason) = 0;
    // The payment waits for the store (a deferred payment); it is delivered once it clears.
    virtual void OnPurchaseDeferred(const std::string& productID) = 0;
};

class PurchaseService {
public:
    virtual ~PurchaseService() = default;
    // Registers the products and starts the service; answers through OnInitialized or
    // OnInitializeFailed, then delivers the purchases still pending. The listener may go away at
    // any time: the service then stops calling it.
    virtual void Initialize(const std::vector<std::string>& productIDs,
                            std::weak_ptr<PurchaseListener> listener) = 0;
    virtual bool IsInitialized() const = 0;
    // The registered products the store knows.
    virtual const std::vector<StoreProduct>& Products() const = 0;
    virtual void InitiatePurchase(const std::string& productID) = 0;
    // Finishes a purchase the listener answered pending before.
    virtual void ConfirmPendingPurchase(const std::string& transactionID) = 0;
};

// The store used on the desktop, in the console and in tests: a catalogue of products with prices
// (a JSON file), a scriptable outcome for the next purchase, and its unfinished transactions kept
// in a file of the data folder, so that they survive a kill and are delivered at the next start.
class LocalStore final : public PurchaseService {
public:
    enum class Outcome {
        Complete = 0,  // paid and delivered
        Pending = 1,   // paid later: delivered at the next start
        Fail = 2,      // declined by the store
        Cancel = 3,    // cancelled by the player
        Crash = 4,     // paid and delivered, then the process dies before the store finishes it
    };
    static std::optional<Outcome> OutcomeFromName(const std::string& name);
    static const char* OutcomeName(Outcome outcome);

    // The receipt the local store writes, and its check: it names the local store, the product
    // and the transaction, with a checksum over them.
    static std::string MakeReceipt(const StorePurchase& purchase);
    static bool IsValidReceipt(const StorePurchase& purchase);

    // An empty state file keeps everything in memory.
    LocalStore(std::filesystem::path catalogueFile, std::filesystem::path stateFile);

    void Initialize(const std::vector<std::string>& productIDs,
                    std::weak_ptr<PurchaseListener> listener) override;
    bool IsInitialized() const override { return initialized_; }
    const std::vector<StoreProduct>& Products() const override { return products_; }
    void InitiatePurchase(const std::string& productID) override;
    void ConfirmPendingPurchase(const std::string& transactionID) override;

    // The outcome of the next purchase only; after it the store completes purchases again.
    void SetNextOutcome(Outcome outcome) { nextOutcome_ = outcome; }
    Outcome NextOutcome() const { return nextOutcome_; }

    struct Transaction {
        StorePurchase purchase;
        // Waiting for the payment to clear (delivered at the next start).
        bool deferred = false;
    };
    const std::vector<Transaction>& Pending() const { return pending_; }
    // Transactions paid and finished (answered complete), oldest first.
    const std::vector<std::string>& Finished() const { return finished_; }
    // Why the catalogue or the state file was refused; empty when they were read.
    const std::string& Error() const { return error_; }

    // What a crash outcome does once the purchase was delivered: the process ends at once
    // (SIGKILL). Tests put a function that only stops the store in its place.
    std::function<void()> onCrash;

private:
    void LoadState();
    bool SaveState();
    // Delivers one pending transaction; false when the listener is gone.
    bool Deliver(const StorePurchase& purchase);
    void Finish(const std::string& transactionID);
    std::shared_ptr<PurchaseListener> Listener() const;
    std::string NewTransactionID();

    std::filesystem::path catalogueFile_;
    std::filesystem::path stateFile_;
    std::weak_ptr<PurchaseListener> listener_;
    std::vector<StoreProduct> catalogue_;
    std::vector<StoreProduct> products_;
    std::vector<Transaction> pending_;
    std::vector<std::string> finished_;
    Outcome nextOutcome_ = Outcome::Complete;
    bool initialized_ = false;
    bool crashed_ = false;
    std::string error_;
    // Transaction ids come from the run's seeded streams, so a seeded run replays its purchases
    // (the delivered ids are part of the save).
    NamedGenerator<Random> transactionIds_{"local store transactions"};
};

}  // namespace archipel::engine
