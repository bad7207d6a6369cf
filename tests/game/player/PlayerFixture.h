/*
 * Sets up the globals that the player tests read, on a small registry built by hand. The
 * constructor fills the registry and makes it current, then creates the item database, the timers
 * and the player, in that order. The destructor clears them all, so one test leaves no state for
 * the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemConfig.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemIconsConfig.h"
#include "core/save/Player.h"
#include "core/timers/TimersManager.h"
#include "engine/Engine.h"
#include "tests/support/TestHost.h"

namespace archipel::player_test {

constexpr uint64_t kCoins = 11;
constexpr uint64_t kExp = 12;

// A bare engine, a registry with coins and the experience item, and a current player whose
// experience follows the curve (100, 1.5) and watches the player's inventory.
class PlayerFixture : public ::testing::Test {
protected:
    // Declared first, so it is built before the registry and destroyed after it.
    engine::Engine engine{testing::EngineOptionsForTest()};
    MasterConfig registry;

    PlayerFixture() {
        AddItem(kCoins, "coins");
        AddItem(kExp, "exp");
        auto icons = std::make_unique<ItemIconsConfig>();
        icons->id = 90;
        icons->name = "icons";
        icons->SoftCurrency = ConfigRef<ItemConfig>(kCoins);
        icons->ExpCurrency = ConfigRef<ItemConfig>(kExp);
        Expect(registry.Add(std::move(icons)));
        MasterConfig::SetCurrent(&registry);
        App::Items = std::make_unique<ItemDatabase>(registry);
        App::Timers = std::make_unique<TimersManager>();
        App::Player = std::make_unique<Player>();
        // Has to come last, as the record lives in the player created just above.
        Experience().Initialize(100.0, 1.5f);
    }
    ~PlayerFixture() override {
        // This body runs before the registry member is destroyed, so the item database built on it
        // goes first.
        App::Player.reset();
        App::Items.reset();
        App::Timers.reset();
        MasterConfig::SetCurrent(nullptr);
    }

    static PlayerExperience& Experience() { return App::Player->playerExperience; }
    static Inventory& Held() { return App::Player->inventory; }
    static double ExpHeld() { return Held().GetAmount(kExp); }

private:
    void AddItem(uint64_t id, const std::string& name) {
        auto item = std::make_unique<ItemConfig>();
        item->id = id;
        item->name = name;
        item->type = ItemConfig::Type::Currency;
        Expect(registry.Add(std::move(item)));
    }
    // Kept in a void function of its own because a fatal ASSERT returns from the function around
    // it in a way that doesn't compile in a constructor.
    static void Expect(const std::optional<std::string>& error) { ASSERT_FALSE(error.has_value()) << *error; }
};

}  // namespace archipel::player_test
