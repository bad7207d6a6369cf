#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Event.h"
#include "core/app/Events.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/items/ItemConfig.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemIconsConfig.h"
#include "core/items/StackConfig.h"
#include "core/timers/TimersManager.h"
#include "engine/Engine.h"
#include "tests/support/TestHost.h"

namespace archipel {

// Readable amounts in failure messages.
inline void PrintTo(const ItemAmount& item, std::ostream* os) {
    *os << "(" << item.itemID << ", " << item.amount << ")";
}

}  // namespace archipel

namespace archipel::items_test {

// Item kinds of the small registry the item tests run on.
constexpr uint64_t kCoins = 101;
constexpr uint64_t kGems = 102;
constexpr uint64_t kWood = 201;   // stack goods
constexpr uint64_t kStone = 202;  // stack goods
constexpr uint64_t kFish = 203;   // stack goods, never held at the start of a test
constexpr uint64_t kKey = 301;
constexpr uint64_t kUnknown = 999;
constexpr double kStartingCapacity = 10.0;

// A bare engine on a frozen clock, a registry with a few item kinds, the item database and a
// timers manager, and the event log of one inventory.
class ItemsFixture : public ::testing::Test {
protected:
    engine::Engine engine{testing::EngineOptionsForTest()};
    MasterConfig registry;
    Inventory inventory;
    std::vector<std::string> events;

    ItemsFixture() {
        AddItemKind(kCoins, "coins", false, ItemConfig::Type::Currency);
        AddItemKind(kGems, "gems", false, ItemConfig::Type::Currency);
        AddItemKind(kWood, "wood", true, ItemConfig::Type::Material);
        AddItemKind(kStone, "stone", true, ItemConfig::Type::Material);
        AddItemKind(kFish, "fish", true, ItemConfig::Type::Common);
        AddItemKind(kKey, "key", false, ItemConfig::Type::Common);

        auto stack = std::make_unique<StackConfig>();
        stack->id = 900;
        stack->name = "stack";
        stack->startingCapacity = kStartingCapacity;
        stack->slotsPerLevel = 5;
        stackConfig = stack.get();
        Expect(registry.Add(std::move(stack)));

        auto icons = std::make_unique<ItemIconsConfig>();
        icons->id = 901;
        icons->name = "icons";
        icons->SoftCurrency = ConfigRef<ItemConfig>(kCoins);
        icons->HardCurrency = ConfigRef<ItemConfig>(kGems);
        icons->itemIconIndexes = {{ConfigRef<ItemConfig>(kCoins), 3},
                                  {ConfigRef<ItemConfig>(kGems), 4},
                                  {ConfigRef<ItemConfig>(kWood), 7},
                                  {ConfigRef<ItemConfig>(kCoins), 99}};
        this->icons = icons.get();
        Expect(registry.Add(std::move(icons)));

        MasterConfig::SetCurrent(&registry);
        App::Items = std::make_unique<ItemDatabase>(registry);
        App::Timers = std::make_unique<TimersManager>();
    }
    ~ItemsFixture() override {
        MasterConfig::SetCurrent(nullptr);
        App::Items.reset();
        App::Timers.reset();
    }

    // Records the item events in the order they are raised.
    void RecordEvents() {
        subscriptions.emplace_back(Events::OnItemAddedToStack, [this](Item& item) {
            events.push_back(fmt::format("stack+ {} {}", item.configID, item.amount));
        });
        subscriptions.emplace_back(Events::OnItemRemovedFromStack, [this](Item& item) {
            events.push_back(fmt::format("stack- {} {}", item.configID, item.amount));
        });
        subscriptions.emplace_back(Events::OnNewItemAdded,
                                   [this](uint64_t id) { events.push_back(fmt::format("new {}", id)); });
        subscriptions.emplace_back(Events::OnItemChanged,
                                   [this](uint64_t id) { events.push_back(fmt::format("changed {}", id)); });
        subscriptions.emplace_back(
            Events::OnItemExchanged, [this](const ItemAmount& removed, const ItemAmount& added) {
                events.push_back(fmt::format("exchanged {} {} -> {} {}", removed.itemID, removed.amount,
                                             added.itemID, added.amount));
            });
    }

    // One frame: the engine moves game time and the clock, then the timers tick.
    void Tick(double dt = 1.0 / 60.0) {
        engine.Step(dt);
        App::Timers->Update();
    }
    void TickFor(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) Tick();
    }

    // The inventory as it would be written into the save file.
    std::string Saved() const { return FieldWriter::Write(inventory).dump(); }

    StackConfig* stackConfig = nullptr;
    ItemIconsConfig* icons = nullptr;

private:
    void AddItemKind(uint64_t id, const std::string& name, bool stack, ItemConfig::Type type) {
        auto item = std::make_unique<ItemConfig>();
        item->id = id;
        item->name = name;
        item->title = name;
        item->isAddedToStack = stack;
        item->type = type;
        item->valueInSoftCurrency = 2.5;
        Expect(registry.Add(std::move(item)));
    }
    static void Expect(const std::optional<std::string>& error) { ASSERT_FALSE(error.has_value()) << *error; }

    std::vector<Subscription> subscriptions;
};

}  // namespace archipel::items_test
