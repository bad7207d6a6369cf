#include <gtest/gtest.h>

#include "tests/support/ConsoleScenario.h"

namespace archipel {
namespace production_scenario_test {

// A player's first minutes driven through the console: buy a slot, build, let the workers carry
// the goods to the storage, sell them, and come back after a restart.
class ProductionScenario : public testing::ConsoleScenario {
protected:
    Json Building(int slot) {
        const Json answer = Run("buildings");
        for (const auto& b : answer["buildings"])
            if (b["slot"] == slot) return b;
        return Json();
    }
};

TEST_F(ProductionScenario, BuildProduceCarrySellAndKeepTheCycleOverARestart) {
    Run("run 5");
    Run("grant soft 150");
    const double coinsAtStart = Amount(100001);

    // A slot next to the starting ones, then a lumberyard on it.
    auto slots = Run("slots")["slots"];
    ASSERT_EQ(slots[0]["available"], true);
    ASSERT_EQ(slots[0]["bought"], false);
    EXPECT_EQ(Run("slot buy 0")["bought"], true);
    EXPECT_EQ(Run("build 0 Lumberyard")["bought"], true);
    auto building = Building(0);
    ASSERT_FALSE(building.is_null());
    EXPECT_EQ(building["producedAmount"], 3.0) << "a new producer has three units ready";

    // Workers leave, walk to the storage and put wood into it.
    Run("run 4");
    EXPECT_GT(Run("workers")["workers"].size(), 0u);
    Run("run 60");
    auto stack = Run("stack");
    ASSERT_GT(stack["count"].get<double>(), 0.0);
    const double wood = Amount(110001);
    ASSERT_GE(wood, 2.0);

    // Selling through the storage window turns the wood into coins.
    Run("window open StackPopup");
    Run("run 0.5");
    const double coinsBefore = Amount(100001);
    Run("press StackPopup sell wood 2");
    const double coinsAfter = Amount(100001);
    EXPECT_GT(coinsAfter, coinsBefore);
    EXPECT_LT(coinsAfter - coinsAtStart, 1e9);
    EXPECT_EQ(Amount(110001), wood - 2);

    // Paused mid-cycle, the building's output and cycle survive the restart exactly.
    Run("run 1.3");
    Run("pause 0");
    const auto before = Building(0);
    ASSERT_GT(before["productionTimer"].get<double>(), 0.0);
    Run("restart");
    const auto after = Building(0);
    EXPECT_EQ(after["producedAmount"], before["producedAmount"]);
    EXPECT_EQ(after["productionTimer"], before["productionTimer"]);
    EXPECT_EQ(after["workersOut"], 0) << "walking workers are not restored";
    Run("pause 0");
    Run("run 5");
    EXPECT_NE(Building(0)["productionTimer"], before["productionTimer"]);
}

}  // namespace production_scenario_test
}  // namespace archipel
