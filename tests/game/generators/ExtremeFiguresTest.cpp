/*
 * Gives a producing building huge positive and negative figures, through its configuration or its
 * saved upgrades, and checks that production and the resulting save stay finite. Each case resets
 * the four figures, plays five seconds, then writes the player out and reads it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/save/SaveManager.h"
#include "tests/game/generators/ProductionFixture.h"

namespace archipel {
namespace extreme_figures_test {

using testing::ProductionFixture;

class ExtremeFiguresTest : public ProductionFixture {};

// A figure of ±1e308, authored or saved, once made the produced amount infinite (and the save
// write null for it) within seconds of play.
TEST_F(ExtremeFiguresTest, ProductionStaysFiniteWithExtremeFigures) {
    struct Case {
        const char* figure;
        double authored;      // the figure's starting value
        double upgradeAdded;  // the building's saved upgrade
    } cases[] = {
        {"ProductionPerCycle", 1, -1e308},
        {"ProductionPerCycle", 1, 1e308},
        {"ProductionPerCycle", -1e308, 0},
        {"ProductionPerCycle", 1e308, 0},
        {"ProductionTime", 1, 1e308},
        {"ProductionTime", -1e308, 0},
        {"Capacity", 1e308, 0},
        {"Capacity", -1e308, 0},
        {"WorkerSentRate", 1, -1e308},
    };
    auto& slot = Build(*producer);
    auto& data = *slot.GetGenerator();
    // Works on the configuration and on the building alike, since both use the same member names.
    // A name it does not know ends up at WorkerSentRate.
    auto pick = [](const std::string& name, auto& holder) -> UpgradableStat& {
        if (name == "ProductionPerCycle") return holder.ProductionPerCycle;
        if (name == "ProductionTime") return holder.ProductionTime;
        if (name == "Capacity") return holder.Capacity;
        return holder.WorkerSentRate;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.figure) + " " + std::to_string(c.authored) + " + " +
                     std::to_string(c.upgradeAdded));
        // Undoes the previous case. One unit per second with room for a million lets several
        // cycles finish in five seconds without filling the storage.
        Figure(producer->ProductionTime, 1);
        Figure(producer->ProductionPerCycle, 1);
        Figure(producer->Capacity, 1e6);
        Figure(producer->WorkerSentRate, 1);
        for (auto* stat :
             {&data.ProductionTime, &data.ProductionPerCycle, &data.Capacity, &data.WorkerSentRate})
            stat->upgradeAddedValue = 0;
        Figure(pick(c.figure, *producer), c.authored);
        // The same figure on the building's side; its value combines the authored start with this
        // saved addition.
        UpgradableStat& stat = pick(c.figure, data);
        stat.upgradeAddedValue = c.upgradeAdded;
        data.producedAmount = 0;
        EXPECT_TRUE(std::isfinite(stat.Value()));
        game.Engine().Advance(5);
        EXPECT_TRUE(std::isfinite(data.producedAmount)) << data.producedAmount;
        // A negative figure must not pull the stored amount below zero either.
        EXPECT_GE(data.producedAmount, 0.0);

        // The save holds numbers only and loads without a repair.
        const std::string text = SaveManager::SerializeText(player);
        Player loaded;
        std::vector<std::string> repairs;
        EXPECT_TRUE(SaveManager::Parse(text, loaded, &repairs));
        // The message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(repairs.empty()) << repairs.front();
    }
}

}  // namespace
}  // namespace archipel
