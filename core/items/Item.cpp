/*
 * Resolves an item's configuration from its id and remembers it, and registers at program start
 * how an item is written to the event journal.
 */
#include "core/items/Item.h"

#include "core/app/Event.h"
#include "core/items/ItemDatabase.h"

namespace archipel {

namespace {
// How an entry appears in the event journal.
[[maybe_unused]] const bool itemDescribedInJournal = [] {
    EventArgDescriber<Item>::describe = [](const Item& item) {
        return nlohmann::json{{"configID", item.configID}, {"amount", item.amount}};
    };
    return true;
}();
}  // namespace

const ItemConfig* Item::FindConfig() const {
    // Changing the id forces a new lookup, and a failed lookup is retried on the next call.
    if (config_ && cachedID_ == configID) return config_;
    config_ = ItemDatabase::FindAnywhere(configID);
    cachedID_ = configID;
    return config_;
}

const ItemConfig& Item::Config() const {
    if (const auto* config = FindConfig()) return *config;
    throw UnknownItemError(configID);
}

}  // namespace archipel
