#pragma once

#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "core/items/Item.h"
#include "core/items/ItemConfig.h"

namespace archipel {

class MasterConfig;

// An item id that names no item kind. Callers must pass known ids, so this is a fault of the
// caller or of the content, reported before anything changes.
class UnknownItemError : public std::runtime_error {
public:
    explicit UnknownItemError(uint64_t itemId);
    uint64_t ItemID() const { return itemId_; }

private:
    uint64_t itemId_;
};

// Every item kind of the registry, taken once when the database is built (App::Items).
class ItemDatabase {
public:
    std::vector<const ItemConfig*> configs;

    // From the current registry (MasterConfig::Current()); empty when there is none.
    ItemDatabase();
    explicit ItemDatabase(const MasterConfig& registry);

    // Throws UnknownItemError for an id that matches no item kind.
    const ItemConfig& Get(uint64_t id) const;
    // nullptr when unknown.
    const ItemConfig* Find(uint64_t id) const;
    // nullptr when unknown or not a T.
    template <class T>
    const T* Get(uint64_t id) const {
        return dynamic_cast<const T*>(Find(id));
    }
    template <class T>
    std::vector<const T*> GetAll() const {
        std::vector<const T*> out;
        for (const auto* config : configs)
            if (const auto* t = dynamic_cast<const T*>(config)) out.push_back(t);
        return out;
    }
    // A new entry of this kind: level 1, amount 0. Throws UnknownItemError for an unknown id.
    Item CreateItem(uint64_t id) const;

    // The game's database (App::Items), or while none is built, a look-up in the current registry.
    static const ItemConfig* FindAnywhere(uint64_t id);
    static const ItemConfig& GetAnywhere(uint64_t id);
    static Item CreateAnywhere(uint64_t id);

private:
    std::unordered_map<uint64_t, const ItemConfig*> byId_;
};

}  // namespace archipel
