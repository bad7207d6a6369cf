/*
 * Indexes the registry's item kinds by id and creates inventory entries for known ids. Find is the
 * basic look-up and Get turns its nullptr into an exception. The static functions prefer
 * App::Items and otherwise ask the current registry.
 */
#include "core/items/ItemDatabase.h"

#include <string>

#include "core/app/App.h"
#include "core/configs/MasterConfig.h"

namespace archipel {

namespace {
Item NewItem(uint64_t id) {
    Item item;
    item.configID = id;
    item.level = 1;
    item.amount = 0.0;
    return item;
}
}  // namespace

UnknownItemError::UnknownItemError(uint64_t itemId)
    : std::runtime_error("Unknown item id " + std::to_string(itemId)), itemId_(itemId) {}

ItemDatabase::ItemDatabase() {
    if (const auto* registry = MasterConfig::Current()) *this = ItemDatabase(*registry);
}

ItemDatabase::ItemDatabase(const MasterConfig& registry) {
    // Only pointers are stored, so the configurations must outlive this database.
    for (const auto* config : registry.GetAll<ItemConfig>()) {
        configs.push_back(config);
        // emplace keeps the first configuration for a repeated id, while the list above holds
        // both.
        byId_.emplace(config->id, config);
    }
}

const ItemConfig* ItemDatabase::Find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

const ItemConfig& ItemDatabase::Get(uint64_t id) const {
    if (const auto* config = Find(id)) return *config;
    throw UnknownItemError(id);
}

Item ItemDatabase::CreateItem(uint64_t id) const {
    // Called only for its exception on an unknown id.
    Get(id);
    return NewItem(id);
}

const ItemConfig* ItemDatabase::FindAnywhere(uint64_t id) {
    // Once a database is built its answer is final: an id it lacks gives nullptr without trying
    // the registry.
    if (App::Items) return App::Items->Find(id);
    const auto* registry = MasterConfig::Current();
    return registry ? registry->Get<ItemConfig>(id) : nullptr;
}

const ItemConfig& ItemDatabase::GetAnywhere(uint64_t id) {
    if (const auto* config = FindAnywhere(id)) return *config;
    throw UnknownItemError(id);
}

Item ItemDatabase::CreateAnywhere(uint64_t id) {
    if (App::Items) return App::Items->CreateItem(id);
    GetAnywhere(id);
    return NewItem(id);
}

}  // namespace archipel
