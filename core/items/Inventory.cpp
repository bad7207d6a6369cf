/*
 * Holds counted items in a map by kind id and changes their amounts under three rules: amounts are
 * finite, stack items need free room to be added, and a removal never takes more than is held.
 * Adding and removing first settle whether the change is allowed, then alter the map, then raise
 * events, and the spending calls all end in the same removal. Initialize must run before the stack
 * limit and the expiry check take effect; from then on a repeating timer removes expired entries
 * through that same path.
 */
#include "core/items/Inventory.h"

#include <cmath>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/Finite.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemDatabase.h"
#include "core/items/Price.h"
#include "core/items/StackConfig.h"
#include "core/timers/Epoch.h"
#include "core/timers/TimersManager.h"
#include "engine/Log.h"

namespace archipel {

namespace {
// Rounded and finite: sums of huge grants stop at the largest double instead of infinity.
double Round(double value) {
    // The inner call makes an infinite sum finite before rounding, and the outer one covers the
    // rounded result. Halves go to the even side: 2.5 becomes 2 and 3.5 becomes 4.
    return Finite::Value(NumberUtils::RoundHalfEven(Finite::Value(value), 0));
}
}  // namespace

// The shared cell holds this object's current address. Timer callbacks keep a weak pointer to the
// cell instead of to the inventory itself.
Inventory::Inventory() : self_(std::make_shared<Inventory*>(this)) {}

Inventory::~Inventory() = default;

Inventory::Inventory(Inventory&& other) noexcept
    : items(std::move(other.items)),
      stackData(std::move(other.stackData)),
      stackConfig(other.stackConfig),
      itemsToRemove(std::move(other.itemsToRemove)),
      self_(std::move(other.self_)) {
    *self_ = this;
    // The moved-from inventory gets its own cell, because a later move from it would write through
    // a null pointer otherwise.
    other.self_ = std::make_shared<Inventory*>(&other);
}

// Replacing this inventory's own cell releases it, so a timer callback still tied to it finds
// nothing to lock and does nothing.
Inventory& Inventory::operator=(Inventory&& other) noexcept {
    if (this == &other) return *this;
    items = std::move(other.items);
    stackData = std::move(other.stackData);
    stackConfig = other.stackConfig;
    itemsToRemove = std::move(other.itemsToRemove);
    // Whatever timer called the other inventory now calls this one.
    self_ = std::move(other.self_);
    *self_ = this;
    other.self_ = std::make_shared<Inventory*>(&other);
    return *this;
}

void Inventory::Initialize() {
    const auto* registry = MasterConfig::Current();
    stackConfig = registry ? registry->Get<StackConfig>() : nullptr;
    if (!stackData) {
        stackData = StackRecord::Create();
        if (stackConfig) stackData->capacity = stackConfig->startingCapacity;
    }
    // A raised starting capacity lifts older saves; capacity itself never shrinks.
    if (stackConfig && stackData->capacity < stackConfig->startingCapacity)
        stackData->capacity = stackConfig->startingCapacity;
    if (!stackConfig) engine::EngineLog::Warning("Inventory: no StackConfig in the registry");
    // No rule makes an amount negative; one read from a save is taken as nothing held.
    for (auto& [id, item] : items) {
        // NaN fails this comparison too, so a saved amount that is not a number also becomes 0.
        if (item.amount >= 0.0) continue;
        engine::EngineLog::Warning(
            fmt::format("Inventory: the saved amount {} of {} is taken as 0", item.amount, id));
        item.amount = 0.0;
    }
    // The comparison is negated to catch NaN, which slips past the starting-capacity test above
    // because every comparison with NaN is false.
    if (!(stackData->capacity >= 0.0))
        stackData->capacity = stackConfig ? stackConfig->startingCapacity : 0.0;

    if (!App::Timers) {
        engine::EngineLog::Warning("Inventory: no timers, expired items are not removed");
        return;
    }
    // The callback captures only the weak pointer, so the timer neither keeps the cell alive nor
    // calls into a destroyed inventory.
    std::weak_ptr<Inventory*> self = self_;
    App::Timers->AddOrUpdate(INVENTORY_ID, Epoch::TimestampFromDuration(1), true, nullptr, [self] {
        if (auto inventory = self.lock()) (*inventory)->CheckTimers();
    });
}

bool Inventory::AddItem(uint64_t id, double amount) {
    if (std::isnan(amount)) {
        engine::EngineLog::Warning(
            fmt::format("Inventory: an amount of {} that is not a number is refused", id));
        return false;
    }
    auto it = items.find(id);
    const bool isNew = it == items.end();
    Item created;
    // A new item is built outside the map, so an unknown id or a full stack leaves no empty entry
    // behind.
    if (isNew) created = ItemDatabase::CreateAnywhere(id);
    Item& pending = isNew ? created : it->second;
    const ItemConfig& config = pending.Config();

    // A stack that is not yet full takes the whole amount, even past its capacity.
    if (config.isAddedToStack && stackData && !(stackData->capacity > StackRecord::ItemsCount(*this)))
        return false;

    // The grant is rounded before it is added: 3 held plus 2.5 gives 3 + 2 = 5, whereas rounding
    // only the sum 5.5 would give 6.
    pending.amount = Round(pending.amount + Round(amount));
    // After the move the local item is hollow, so the events below must use the entry in the map.
    Item& entry = isNew ? items.emplace(id, std::move(created)).first->second : pending;

    if (config.isAddedToStack) Events::OnItemAddedToStack.Raise(entry);
    // From here on only the id is passed, which stays valid even if a listener of the stack event
    // erased the entry.
    if (isNew) Events::OnNewItemAdded.Raise(id);
    Events::OnItemChanged.Raise(id);
    return true;
}

bool Inventory::AddItem(const ItemAmount& itemAmount) {
    return AddItem(itemAmount.itemID, itemAmount.amount);
}

bool Inventory::RemoveItem(uint64_t id, double amount) {
    auto it = items.find(id);
    if (it == items.end()) return false;
    Item& entry = it->second;
    // Written so that a NaN amount is refused as well.
    if (!(entry.amount - amount >= 0.0)) return false;
    // Looked up before the change, so an unknown kind changes nothing.
    const ItemConfig& config = entry.Config();

    entry.amount = Finite::Value(entry.amount - amount);
    if (config.isAddedToStack) Events::OnItemRemovedFromStack.Raise(entry);
    // Found again: a listener may have changed the map.
    it = items.find(id);
    // With 5 held and 5 removed, the entry is erased here, after the stack event has shown it with
    // amount 0 and before the change event.
    if (it != items.end() && it->second.amount <= 0.0) items.erase(it);
    Events::OnItemChanged.Raise(id);
    return true;
}

bool Inventory::RemoveItem(const ItemAmount& itemAmount) {
    return RemoveItem(itemAmount.itemID, itemAmount.amount);
}

bool Inventory::Spend(uint64_t id, double amount) {
    return RemoveItem(id, amount);
}

bool Inventory::Spend(const ItemAmount& itemAmount) {
    return RemoveItem(itemAmount);
}

bool Inventory::Spend(const Price* price) {
    if (!price) return false;
    return RemoveItem(price->currency.id, price->amount);
}

bool Inventory::Spend(const Price& price) {
    return Spend(&price);
}

ActionResult Inventory::Pay(const Price& price) {
    if (Spend(price)) return ActionResult::Done();
    const ItemConfig* currency = price.currency.Get();
    // A currency whose configuration cannot be found is named by its id, such as "item 42", so the
    // refusal still says what is short.
    const std::string name = currency ? currency->name : "item " + std::to_string(price.currency.id);
    return ActionResult::Refused(
        fmt::format("not enough {}: {} held, {} needed", name, GetAmount(price.currency.id), price.amount));
}

bool Inventory::Spend(const ItemAmountList& list) {
    // A copy: listeners of the removals may touch the list the caller passed.
    const std::vector<ItemAmount> entries = list.items;
    // Each entry is judged against what the earlier ones left: with 5 held, entries of 4 and 3 of
    // the same item pay the 4, skip the 3 and leave 1.
    for (const auto& entry : entries) RemoveItem(entry);
    return true;
}

void Inventory::SetAmount(uint64_t id, double amount) {
    if (std::isnan(amount)) {
        engine::EngineLog::Warning(
            fmt::format("Inventory: an amount of {} that is not a number is refused", id));
        return;
    }
    auto it = items.find(id);
    if (it != items.end()) {
        it->second.amount = Round(amount);
    } else {
        // An unknown id throws here, before the map is touched or an event is raised.
        Item created = ItemDatabase::CreateAnywhere(id);
        created.amount = Round(amount);
        items.emplace(id, std::move(created));
        Events::OnNewItemAdded.Raise(id);
    }
    Events::OnItemChanged.Raise(id);
}

bool Inventory::ExchangeItems(const ItemAmount& itemToRemove, const ItemAmount& itemToAdd) {
    if (!RemoveItem(itemToRemove)) return false;
    AddItem(itemToAdd);
    Events::OnItemExchanged.Raise(itemToRemove, itemToAdd);
    return true;
}

double Inventory::GetAmount(uint64_t id) const {
    const Item* item = GetItem(id);
    return item ? item->amount : 0.0;
}

double Inventory::GetAmount(const Price& price) const {
    return GetAmount(price.currency.id);
}

bool Inventory::HasItem(uint64_t id) const {
    // An entry set to 0 by SetAmount stays in the map but does not count as held.
    return GetAmount(id) > 0.0;
}

bool Inventory::HasEnough(uint64_t id, double amount) const {
    const Item* item = GetItem(id);
    // An item without an entry satisfies only a request for exactly 0.
    if (!item) return amount == 0.0;
    return item->amount - amount >= 0.0;
}

bool Inventory::HasEnough(const ItemAmount& itemAmount) const {
    return HasEnough(itemAmount.itemID, itemAmount.amount);
}

bool Inventory::HasEnough(const ItemAmountList& list) const {
    for (const auto& entry : list.items)
        if (!HasEnough(entry)) return false;
    return true;
}

bool Inventory::HasEnough(const Price* price) const {
    if (!price || !price->currency) return false;
    return HasEnough(price->currency.id, price->amount);
}

bool Inventory::HasEnough(const Price& price) const {
    return HasEnough(&price);
}

// The pointer stays good while other entries come and go, since map nodes do not move, but it
// dangles once this entry is erased.
Item* Inventory::GetItem(uint64_t id) {
    auto it = items.find(id);
    return it == items.end() ? nullptr : &it->second;
}

const Item* Inventory::GetItem(uint64_t id) const {
    auto it = items.find(id);
    return it == items.end() ? nullptr : &it->second;
}

std::vector<Item*> Inventory::GetItemsFromStack() {
    std::vector<Item*> out;
    for (auto& [id, item] : items) {
        // The lookup that does not throw is used here, so an entry of an unknown kind is left out
        // instead of ending the whole listing.
        const ItemConfig* config = item.FindConfig();
        if (config && config->isAddedToStack) out.push_back(&item);
    }
    return out;
}

int32_t Inventory::GetLevel(uint64_t id) const {
    const Item* item = GetItem(id);
    return item ? item->level : 0;
}

void Inventory::CheckTimers() {
    // Ids are collected before anything is removed, because erasing during this loop would
    // invalidate its iterator. An end stamp of 0 means the item never expires.
    for (const auto& [id, item] : items)
        if (item.endTimestamp > 0 && Epoch::HasEnded(item.endTimestamp)) itemsToRemove.push_back(id);
    if (itemsToRemove.empty()) return;

    engine::EngineLog::Info(fmt::format("Removing {0} queued items", itemsToRemove.size()));
    // Taken out first, so a failing removal cannot leave ids queued twice for the next check.
    std::vector<uint64_t> queued;
    queued.swap(itemsToRemove);
    for (uint64_t id : queued) {
        try {
            // The whole held amount goes. If a listener already removed the entry, the amount
            // reads 0 and the call just returns false. An unknown kind throws and is logged, and
            // the remaining ids are still handled.
            RemoveItem(id, GetAmount(id));
        } catch (const UnknownItemError& error) {
            engine::EngineLog::Error(fmt::format("Inventory: cannot remove expired item: {}", error.what()));
        }
    }
}

}  // namespace archipel
