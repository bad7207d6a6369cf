/*
 * Plays the part of an app store on the local machine: products come from a catalogue file,
 * purchases go to a listener, and paid transactions are remembered in a state file until they are
 * finished. InitiatePurchase succeeds only after Initialize has loaded the products and set the
 * listener. A new transaction is saved as pending before the listener hears of it, and Finish
 * moves it to the finished list once it is answered or confirmed. Transactions still pending when
 * Initialize succeeds are delivered again, so a listener can receive the same transaction ID more
 * than once.
 */
#include "engine/PurchaseService.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "engine/JsonText.h"
#include "engine/Log.h"

namespace archipel::engine {

namespace {

// The finished list only helps reading the store's history; it is kept short.
constexpr size_t kFinishedKept = 1000;
constexpr const char* kReceiptStore = "LocalStore";

// Hashes the store name, product and transaction as one text. The line breaks between them keep
// the boundaries in the hash: product "ab" with transaction "c" gives a different text from "a"
// with "bc".
uint64_t ReceiptChecksum(const std::string& productID, const std::string& transactionID) {
    // FNV-1a: enough to tell a receipt of this store from an edited one.
    uint64_t hash = 1469598103934665603ull;
    for (char c : std::string(kReceiptStore) + '\n' + productID + '\n' + transactionID) {
        // Without the cast, a byte of 0x80 or above would be sign-extended where char is signed
        // and flip the upper bits too, so the checksum would depend on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

const char* PurchaseFailureName(PurchaseFailure reason) {
    switch (reason) {
        case PurchaseFailure::UserCancelled:
            return "UserCancelled";
        case PurchaseFailure::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailure::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailure::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailure::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

// Tries the outcomes listed here against OutcomeName, so the two functions cannot disagree on
// spelling. A new outcome must be added to this list as well, or its name will not be recognised.
std::optional<LocalStore::Outcome> LocalStore::OutcomeFromName(const std::string& name) {
    for (Outcome o : {Outcome::Complete, Outcome::Pending, Outcome::Fail, Outcome::Cancel, Outcome::Crash})
        if (name == OutcomeName(o)) return o;
    return std::nullopt;
}

const char* LocalStore::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Complete:
            return "complete";
        case Outcome::Pending:
            return "pending";
        case Outcome::Fail:
            return "fail";
        case Outcome::Cancel:
            return "cancel";
        case Outcome::Crash:
            return "crash";
    }
    return "complete";
}

// Reads productID and transactionID, so both must be set before the call. The checksum is written
// as 16 hex digits with leading zeros, the same format IsValidReceipt compares against.
std::string LocalStore::MakeReceipt(const StorePurchase& purchase) {
    nlohmann::ordered_json receipt = {
        {"Store", kReceiptStore},
        {"ProductID", purchase.productID},
        {"TransactionID", purchase.transactionID},
        {"Checksum", fmt::format("{:016x}", ReceiptChecksum(purchase.productID, purchase.transactionID))}};
    return receipt.dump();
}

// Recomputes the checksum from the purchase's own fields, so a genuine receipt attached to another
// product or transaction is refused. A missing key reads as empty text; a key of the wrong type
// throws and ends as false.
bool LocalStore::IsValidReceipt(const StorePurchase& purchase) {
    try {
        auto receipt = JsonText::Parse(purchase.receipt);
        if (!receipt.is_object()) return false;
        return receipt.value("Store", "") == kReceiptStore &&
               receipt.value("ProductID", "") == purchase.productID &&
               receipt.value("TransactionID", "") == purchase.transactionID &&
               receipt.value("Checksum", "") ==
                   fmt::format("{:016x}", ReceiptChecksum(purchase.productID, purchase.transactionID));
    } catch (const std::exception&) {
        return false;
    }
}

LocalStore::LocalStore(std::filesystem::path catalogueFile, std::filesystem::path stateFile)
    : catalogueFile_(std::move(catalogueFile)), stateFile_(std::move(stateFile)) {
    // SIGKILL cannot be caught and runs no destructors, so the next start finds just what
    // SaveState had already written.
    onCrash = [] { ::kill(::getpid(), SIGKILL); };
    LoadState();
}

void LocalStore::LoadState() {
    if (stateFile_.empty()) return;
    const FileRead read = ReadWholeFile(stateFile_);
    if (read.status == FileRead::Status::Missing) return;
    try {
        if (!read.Ok()) throw std::runtime_error(read.error);
        auto doc = JsonText::Parse(read.text);
        for (const auto& entry : doc.at("pending")) {
            Transaction t;
            t.purchase.productID = entry.at("productID").get<std::string>();
            t.purchase.transactionID = entry.at("transactionID").get<std::string>();
            t.purchase.receipt = entry.at("receipt").get<std::string>();
            t.deferred = entry.value("deferred", false);
            pending_.push_back(std::move(t));
        }
        // The finished list may be absent, while "pending" is required: without it the whole file
        // counts as unreadable.
        for (const auto& id : doc.value("finished", nlohmann::json::array()))
            finished_.push_back(id.get<std::string>());
    } catch (const std::exception& e) {
        // The file is kept as it is: it may hold paid purchases that a fixed build can deliver.
        error_ = stateFile_.string() + ": " + e.what();
        EngineLog::Error("[LocalStore] Unfinished purchases not read: " + error_);
        // Entries read before the error are dropped too. Clearing the path, after the message has
        // used it, turns SaveState into a no-op that reports success, so this run keeps its
        // purchases in memory and leaves the file untouched.
        pending_.clear();
        finished_.clear();
        stateFile_.clear();
    }
}

bool LocalStore::SaveState() {
    if (stateFile_.empty()) return true;
    nlohmann::ordered_json doc = {{"pending", nlohmann::ordered_json::array()},
                                  {"finished", nlohmann::ordered_json::array()}};
    for (const auto& t : pending_)
        doc["pending"].push_back({{"productID", t.purchase.productID},
                                  {"transactionID", t.purchase.transactionID},
                                  {"receipt", t.purchase.receipt},
                                  {"deferred", t.deferred}});
    // Keeps the newest entries: with 1200 finished ids, from is 200 and the ids at 200 to 1199 are
    // written. The list in memory is not shortened.
    const size_t from = finished_.size() > kFinishedKept ? finished_.size() - kFinishedKept : 0;
    for (size_t i = from; i < finished_.size(); ++i) doc["finished"].push_back(finished_[i]);
    if (auto error = WriteFileAtomically(stateFile_, doc.dump(2))) {
        EngineLog::Error("[LocalStore] " + *error);
        return false;
    }
    return true;
}

// Empty once the listener has been destroyed or a crash was simulated. Callers hold the returned
// pointer while they use it, which keeps the listener alive during its own callbacks.
std::shared_ptr<PurchaseListener> LocalStore::Listener() const {
    return crashed_ ? nullptr : listener_.lock();
}

std::string LocalStore::NewTransactionID() {
    // A run on the same seed and data folder as an earlier one draws the same ids again; the ones
    // this store knows are skipped, so no purchase is taken for one delivered before.
    auto known = [this](const std::string& id) {
        return std::find(finished_.begin(), finished_.end(), id) != finished_.end() ||
               std::any_of(pending_.begin(), pending_.end(),
                           [&](const Transaction& t) { return t.purchase.transactionID == id; });
    };
    std::string id;
    do {
        id = fmt::format("local-{:016x}", transactionIds_.Get().Next64());
    } while (known(id));
    return id;
}

void LocalStore::Initialize(const std::vector<std::string>& productIDs,
                            std::weak_ptr<PurchaseListener> listener) {
    listener_ = std::move(listener);
    products_.clear();
    catalogue_.clear();
    std::string failure;
    const FileRead read = catalogueFile_.empty() ? FileRead{} : ReadWholeFile(catalogueFile_);
    try {
        if (!read.Ok()) throw std::runtime_error(read.error.empty() ? "no product catalogue" : read.error);
        auto doc = JsonText::Parse(read.text);
        for (const auto& entry : doc.at("products")) {
            StoreProduct p;
            p.id = entry.at("id").get<std::string>();
            p.title = entry.value("title", p.id);
            p.price = entry.at("price").get<double>();
            p.currency = entry.value("currency", "USD");
            p.priceText = entry.value("priceText", fmt::format("{:.2f} {}", p.price, p.currency));
            if (p.id.empty() || !(p.price >= 0.0))
                throw std::runtime_error("a product needs an id and a price");
            catalogue_.push_back(std::move(p));
        }
    } catch (const std::exception& e) {
        failure = catalogueFile_.string() + ": " + e.what();
    }
    // The products on offer follow the order of the request, and requested ids that the catalogue
    // lacks are left out. Initialization fails with NoProductsAvailable only when none match.
    for (const auto& id : productIDs) {
        auto it = std::find_if(catalogue_.begin(), catalogue_.end(),
                               [&](const StoreProduct& p) { return p.id == id; });
        if (it != catalogue_.end()) products_.push_back(*it);
    }
    if (failure.empty() && products_.empty()) failure = "NoProductsAvailable";
    auto target = Listener();
    if (!failure.empty()) {
        initialized_ = false;
        error_ = failure;
        if (target) target->OnInitializeFailed(failure);
        return;
    }
    initialized_ = true;
    if (target) target->OnInitialized();
    // What was paid and not finished, by a crash, a closed game or a deferred payment, now.
    const std::vector<Transaction> waiting = pending_;
    // Walks a copy because Deliver may erase from pending_ through Finish. Deferred entries are
    // delivered here as well, which is how they complete. When the listener is gone the loop stops
    // and the rest stay pending.
    for (const auto& t : waiting) {
        if (!Deliver(t.purchase)) return;
    }
}

// Returns whether there was a listener to ask, not whether the purchase was finished. With any
// answer but Complete the transaction stays pending until it is confirmed or the next Initialize
// offers it again.
bool LocalStore::Deliver(const StorePurchase& purchase) {
    auto target = Listener();
    if (!target) return false;
    if (target->ProcessPurchase(purchase) == PurchaseAnswer::Complete) Finish(purchase.transactionID);
    return true;
}

// An id that is not pending is ignored, so confirming twice changes nothing. The id must not refer
// to a string inside pending_, since it is still used after the erase.
void LocalStore::Finish(const std::string& transactionID) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Transaction& t) { return t.purchase.transactionID == transactionID; });
    if (it == pending_.end()) return;
    pending_.erase(it);
    finished_.push_back(transactionID);
    SaveState();
}

void LocalStore::ConfirmPendingPurchase(const std::string& transactionID) {
    Finish(transactionID);
}

void LocalStore::InitiatePurchase(const std::string& productID) {
    const Outcome outcome = nextOutcome_;
    // Reset before any early return, so a chosen outcome applies to one attempt even if that
    // attempt goes no further.
    nextOutcome_ = Outcome::Complete;
    auto target = Listener();
    if (!target) return;
    auto product = std::find_if(products_.begin(), products_.end(),
                                [&](const StoreProduct& p) { return p.id == productID; });
    if (!initialized_ || product == products_.end()) {
        target->OnPurchaseFailed(productID, initialized_ ? PurchaseFailure::ProductUnavailable
                                                         : PurchaseFailure::PurchasingUnavailable);
        return;
    }
    if (outcome == Outcome::Fail || outcome == Outcome::Cancel) {
        target->OnPurchaseFailed(productID, outcome == Outcome::Fail ? PurchaseFailure::PaymentDeclined
                                                                     : PurchaseFailure::UserCancelled);
        return;
    }
    Transaction t;
    t.purchase.productID = productID;
    t.purchase.transactionID = NewTransactionID();
    // Must follow the two assignments above, because the receipt is built from them.
    t.purchase.receipt = MakeReceipt(t.purchase);
    t.deferred = outcome == Outcome::Pending;
    // Charged: from here on the purchase is owed to the player until the game answers it.
    pending_.push_back(t);
    if (!SaveState()) {
        // Takes back the entry just added: a purchase that could not be recorded is reported as
        // failed and never delivered.
        pending_.pop_back();
        target->OnPurchaseFailed(productID, PurchaseFailure::Unknown);
        return;
    }
    if (t.deferred) {
        target->OnPurchaseDeferred(productID);
        return;
    }
    const PurchaseAnswer answer = target->ProcessPurchase(t.purchase);
    if (outcome == Outcome::Crash) {
        // Dies after the game answered and before the store finished the transaction.
        crashed_ = true;
        // The answer is not acted on, so the transaction stays pending and is delivered again at
        // the next start. If onCrash returns, crashed_ keeps the store from calling the listener
        // again.
        if (onCrash) onCrash();
        return;
    }
    if (answer == PurchaseAnswer::Complete) Finish(t.purchase.transactionID);
}

}  // namespace archipel::engine
