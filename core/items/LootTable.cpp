#include "core/items/LootTable.h"

#include "core/common/MRnd.h"

namespace archipel {

const Reward* LootTable::Pick() const {
    // Entries own their rewards and cannot be copied: the roll walks pointers to them.
    std::vector<const LootTableEntry*> list;
    list.reserve(entries.size());
    for (const auto& entry : entries) list.push_back(&entry);
    const auto picked =
        MRnd::Pick(list, [](const LootTableEntry* entry) { return static_cast<double>(entry->chance); });
    return picked ? (*picked)->reward.get() : nullptr;
}

}  // namespace archipel
