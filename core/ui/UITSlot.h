#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "core/app/MonoBase.h"

namespace archipel {

// The id a list item carries: its ID() or its ID / id field; through a pointer for pointer items
// (0 for a null pointer).
template <class T>
uint64_t ListItemID(const T& item) {
    if constexpr (std::is_pointer_v<T>) {
        return item ? ListItemID(*item) : 0;
    } else if constexpr (requires { item.get(); }) {
        return item ? ListItemID(*item.get()) : 0;
    } else if constexpr (requires { item.ID(); }) {
        return static_cast<uint64_t>(item.ID());
    } else if constexpr (requires { item.ID; }) {
        return static_cast<uint64_t>(item.ID);
    } else {
        return static_cast<uint64_t>(item.id);
    }
}

// Base of the slots of a list (UITList): the item it shows and that item's id. A slot kept for a
// new item remembers the id it showed before in prevItemID, so it can tell a new item from a
// refresh of the same one.
template <class TItem>
class UITSlot : public MonoBase {
public:
    TItem data{};
    uint64_t prevItemID = 0;
    uint64_t ID = 0;

    // Shows `data`.
    virtual void Set() = 0;

    void Assign(const TItem& item) {
        data = item;
        ID = ListItemID(item);
    }
};

}  // namespace archipel
