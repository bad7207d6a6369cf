#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/app/App.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "game/arena/UnitConfig.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorsMainConfig.h"
#include "game/generators/GeneratorsManager.h"
#include "game/levels/LevelManager.h"
#include "tests/support/TestHost.h"

namespace archipel::generators_test {

constexpr uint64_t kCoins = 100001;
constexpr uint64_t kGems = 100002;
constexpr uint64_t kExp = 100003;
constexpr uint64_t kWood = 110001;
constexpr uint64_t kStone = 110002;
constexpr uint64_t kPlanks = 120001;
constexpr uint64_t kHome = 300001;
constexpr uint64_t kWorldMap = 300002;

inline Price Coins(double amount) {
    return Price(ConfigRef<ItemConfig>(kCoins), amount);
}

// A stat definition: a linear added figure unless `setup` says otherwise.
inline UpgradableStat StatDefinition(double startingValue, std::function<void(UpgradableStat&)> setup = {}) {
    UpgradableStat d;
    d.startingValue = startingValue;
    if (setup) setup(d);
    return d;
}

// The shipped game booted on the home island (a new player: 50 coins, 10 gems, no bought slot),
// with building kinds of the test's own added to the running registry and the manager.
class GeneratorsTestGame : public ::testing::Test {
protected:
    testing::TestGame game;

    static GeneratorsManager& Generators() { return App::Player->generators; }
    static Inventory& Held() { return App::Player->inventory; }
    static LevelManager& Levels() { return App::Player->levels; }
    static WindowManager& Windows() { return *WindowManager::Instance(); }

    // A producer of wood with plain figures, changed by `setup`.
    static GeneratorConfig& AddKind(uint64_t id, std::function<void(GeneratorConfig&)> setup = {}) {
        auto config = std::make_unique<GeneratorConfig>();
        config->id = id;
        config->name = "test_building_" + std::to_string(id);
        config->title = "Test Hut " + std::to_string(id);
        config->producedItem = ConfigRef<ItemConfig>(kWood);
        config->iconsPerLevel = {"icon_test"};
        config->buyPrices = {Coins(10), Coins(20), Coins(30)};
        config->ProductionTime = StatDefinition(5);
        config->Capacity = StatDefinition(10);
        config->WorkerCount = StatDefinition(2);
        // The test's own kinds need no research.
        config->isUnlocked = true;
        if (setup) setup(*config);
        GeneratorConfig* raw = config.get();
        Add(std::move(config));
        Generators().configs[id] = raw;
        return *raw;
    }

    static UnitConfig& AddUnitKind(uint64_t id) {
        auto config = std::make_unique<UnitConfig>();
        config->id = id;
        config->name = "test_unit_" + std::to_string(id);
        config->title = "Test Spearman";
        UnitConfig* raw = config.get();
        Add(std::move(config));
        App::Player->units.configs[id] = raw;
        return *raw;
    }

    // Shared settings of the test's own, in place of whatever the content holds.
    static GeneratorsMainConfig& UseMainConfig(Price motivationPrice, int32_t durationSeconds) {
        auto config = std::make_unique<GeneratorsMainConfig>();
        config->id = 499999;
        config->name = "test_generators_main";
        config->workerPrefab = "Worker";
        config->motivationPrice = motivationPrice;
        config->motivationDurationSeconds = durationSeconds;
        GeneratorsMainConfig* raw = config.get();
        Add(std::move(config));
        Generators().mainConfig = raw;
        return *raw;
    }

    // Bought for free unless the island starts with it.
    static void BuySlot(int32_t slotIndex) {
        if (Levels().IsSlotBought(slotIndex)) return;
        ASSERT_TRUE(Levels().BuyLevelSlot(slotIndex, false));
    }

    // The record standing in a slot of the home island.
    static Generator* InSlot(int32_t slotIndex) {
        LevelSlotData* slot = Levels().GetLevelSlotData(slotIndex);
        if (!slot || slot->buildingDataID == 0) return nullptr;
        auto it = Generators().datas.find(slot->buildingDataID);
        return it == Generators().datas.end() ? nullptr : &it->second;
    }

    static void Add(std::unique_ptr<ScriptableConfig> config) {
        auto error = MasterConfig::Current()->Add(std::move(config));
        ASSERT_FALSE(error.has_value()) << *error;
    }
};

}  // namespace archipel::generators_test
