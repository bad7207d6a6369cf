/*
 * Loads small faulty chest, mini-reward and timeline documents and checks that each is refused
 * with an error naming the faulty field. The fixture registers the item and game kinds once, and
 * Error loads one config into a registry of its own, returning the error text or an empty string.
 * The current registry is global state, so it is set, swapped and restored around each load.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/configs/MasterConfig.h"
#include "engine/Engine.h"
#include "core/items/ItemKinds.h"
#include "game/GameKinds.h"
#include "tests/support/TestHost.h"

namespace archipel::reward_content_test {

// Chest, mini-reward and timeline content that would misbehave at run time is refused when it
// loads, with the place of the fault.
class RewardContent : public ::testing::Test {
protected:
    engine::Engine engine{testing::EngineOptionsForTest()};
    MasterConfig reg;
    ConfigKinds kinds;

    void SetUp() override {
        RegisterItemKinds(kinds);
        RegisterGameKinds(kinds);
        MasterConfig::SetCurrent(&reg);
    }
    // Runs before the fixture's members are destroyed, so the global pointer never outlives reg.
    void TearDown() override { MasterConfig::SetCurrent(nullptr); }
    std::string Error(const nlohmann::json& config) {
        // A fresh registry per call lets the cases repeat ids 1 and 2. It lives only inside this
        // function, so reg must be made current again before the return.
        MasterConfig fresh;
        MasterConfig::SetCurrent(&fresh);
        auto error = fresh.LoadDocument({{"configs", {config}}}, "rewards.json", kinds);
        MasterConfig::SetCurrent(&reg);
        return error.value_or("");
    }
};

TEST_F(RewardContent, BrokenChestsMiniRewardsAndTimelinesAreRefusedWithTheirPlace) {
    const nlohmann::json coins = {{"kind", "ItemReward"}, {"amount", 5}};
    struct Case {
        const char* what;
        nlohmann::json config;
        const char* expected;
    };
    // Expected is a part of the error text. The first case asks for the whole path down to the
    // list entry, the others only for the field name.
    const Case cases[] = {
        {"a negative chance",
         {{"kind", "ChestConfig"},
          {"id", 1},
          {"name", "c"},
          {"rewardSlot_one", {{"entries", {{{"reward", coins}, {"chance", -1}}}}}}},
         "/configs/0/rewardSlot_one/entries/0/chance"},
        {"negative hours",
         {{"kind", "ChestConfig"}, {"id", 1}, {"name", "c"}, {"freeEveryHours", -6}},
         "freeEveryHours"},
        {"a negative price",
         {{"kind", "ChestConfig"}, {"id", 1}, {"name", "c"}, {"currencyPrice", {{"amount", -20}}}},
         "currencyPrice"},
        {"a negative weight",
         {{"kind", "MiniRewardsConfig"},
          {"id", 2},
          {"name", "m"},
          {"rewards", {{{"reward", {{"amount", 1}}}, {"weight", -1}}}}},
         "weight"},
        {"a reward that never shows",
         {{"kind", "MiniRewardsConfig"}, {"id", 2}, {"name", "m"}, {"duration", 0}},
         "duration"},
        {"a negative second",
         {{"kind", "BalanceConfig"},
          {"id", 3},
          {"name", "b"},
          {"timeline", {{"entries", {{{"timeStart", -5}, {"duration", 10}, {"type", 3}}}}}}},
         "timeStart"},
    };
    for (const auto& c : cases) {
        const std::string error = Error(c.config);
        // A config that loads yields an empty error, in which nothing is found, so a wrongly
        // accepted case fails here too.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    // The counterpart to the refusals: a bare chest is accepted, so the chest cases above fail
    // because of their added field.
    EXPECT_EQ(Error({{"kind", "ChestConfig"}, {"id", 1}, {"name", "c"}}), "")
        << "a chest without prices loads";
}

}  // namespace archipel::reward_content_test
