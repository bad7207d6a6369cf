#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/save/Player.h"
#include "game/arena/ArenaComponent.h"
#include "tests/support/ConsoleScenario.h"

namespace archipel::arena_scenario_test {

// Two barracks built and trained through the console, a battle fought to its end and left: the
// rewards are in the inventory, the dead are marked dead, and a win moves the scenario on.
class ArenaScenario : public testing::ConsoleScenario {
protected:
    ArenaScenario() { bootInSetUp = false; }
    void Boot(testing::TempFolder& data, uint64_t bootSeed = 21) {
        seed = bootSeed;
        Reboot(data.Path());
    }
    double Amount(const char* item) {
        auto answer = console->Execute(std::string("state /inventory/items/") + item + "/amount");
        return answer && (*answer)["ok"] == true ? (*answer)["state"].get<double>() : 0.0;
    }
    // Builds both barracks (four spearmen with the first, one archer) and trains one more.
    void Prepare() {
        Run("run 2");
        Run("grant coins 5000");
        Run("grant gems 100");
        Run("build 1 spear_barrack");
        Run("build 2 archery_range");
        // The fourth unit slot opens at level 3.
        EXPECT_NE(Refusal("train 1").find("open unit slot"), std::string::npos);
        Run("grant exp 600");
        Run("run 1");
        Run("train 1");
        Run("unit skip " + LastTrained() + " hc");
    }
    std::string LastTrained() {
        const Json units = Run("units")["units"];
        for (const auto& u : units)
            if (!u["trained"].get<bool>()) return std::to_string(u["id"].get<uint64_t>());
        return "0";
    }
    // The battle's field after deploying and running until the round ends.
    Json Battle() {
        Run("arena open");
        Run("arena deploy spearman -12 0");
        Run("arena deploy archer -18 0");
        Json state;
        for (int i = 0; i < 30; ++i) {
            Run("run 2");
            state = Run("arena");
            if (state["roundEnded"].get<bool>()) break;
        }
        return state;
    }
};

TEST_F(ArenaScenario, AWonBattlePaysOnLeavingAndMovesTheScenarioOn) {
    testing::TempFolder folder;
    Boot(folder);
    Prepare();
    EXPECT_EQ(Run("units")["ready"], 5);
    EXPECT_NE(Refusal("arena").find("no battle"), std::string::npos);
    EXPECT_NE(Refusal("arena leave").find("no battle"), std::string::npos);
    const double coins = Amount("100001");
    const double gems = Amount("100002");
    const Json end = Battle();
    ASSERT_TRUE(end["roundEnded"].get<bool>()) << end.dump();
    EXPECT_TRUE(end["result"]["win"].get<bool>());
    EXPECT_EQ(end["enemies"].size(), 0u);
    EXPECT_NE(Refusal("arena deploy spearman 0 0").find("left to deploy"), std::string::npos);
    EXPECT_DOUBLE_EQ(Amount("100001"), coins) << "nothing before the popup is left";
    const Json left = Run("arena leave");
    EXPECT_EQ(left["battleScenarioIndex"], 1);
    EXPECT_DOUBLE_EQ(Amount("100001"), coins + 160);
    EXPECT_DOUBLE_EQ(Amount("100002"), gems + 2);
    // Whoever fell is marked dead in the save; the others stay ready.
    const Json units = Run("units");
    int dead = 0;
    for (const auto& u : units["units"]) dead += u["dead"].get<bool>();
    EXPECT_EQ(static_cast<size_t>(dead),
              end["result"]["lost"].empty() ? 0u : end["result"]["lost"][0]["count"].get<size_t>());
    EXPECT_EQ(Run("state /battleScenarioIndex")["state"], 1);
}

TEST_F(ArenaScenario, ALostBattleMarksTheDeadAndKeepsTheScenario) {
    testing::TempFolder folder;
    Boot(folder);
    Prepare();
    // Set directly on the live player, after the training and before the arena opens, to choose a
    // battle this army loses.
    App::Player->battleScenarioIndex = 9;
    const double coins = Amount("100001");
    const Json end = Battle();
    ASSERT_TRUE(end["roundEnded"].get<bool>());
    EXPECT_FALSE(end["result"]["win"].get<bool>());
    EXPECT_EQ(end["players"].size(), 0u);
    Run("arena leave");
    // A defeat pays too, though less: 120 coins against the 160 of the win above.
    EXPECT_DOUBLE_EQ(Amount("100001"), coins + 120);
    const Json units = Run("units");
    // The index stays at 9 after the defeat, while the fight counter still goes up.
    EXPECT_EQ(units["battleScenarioIndex"], 9);
    EXPECT_EQ(units["battleSquadFightCount"], 1);
    EXPECT_EQ(units["ready"], 0);
    for (const auto& u : units["units"]) EXPECT_TRUE(u["dead"].get<bool>());
    // The dead and the counters are in the save.
    Run("restart");
    Run("run 2");
    const Json restarted = Run("units");
    EXPECT_EQ(restarted["battleSquadFightCount"], 1);
    for (const auto& u : restarted["units"]) EXPECT_TRUE(u["dead"].get<bool>());
    // Missing units keep the arena shut until they are resurrected (10 gems each).
    EXPECT_NE(Refusal("arena open").find("missing"), std::string::npos);
    Run("run 1");
    Run("window close UIMissingUnits");
    Run("run 1");
    // Five units at 10 gems each cost 50, which the 100 gems granted in Prepare leave room for.
    Run("unit resurrect all");
    EXPECT_EQ(Run("units")["ready"], 5);
}

// The battle's scenario points into the content of its run: a restart in the middle of a battle
// leaves none behind for the next run (it pointed into content that was gone).
TEST_F(ArenaScenario, ARestartInTheMiddleOfABattleLeavesNoScenarioBehind) {
    testing::TempFolder folder;
    Boot(folder);
    Prepare();
    Run("arena open");
    Run("run 3");
    ASSERT_NE(ArenaComponent::BattleScenario, nullptr);
    Run("restart");
    EXPECT_EQ(ArenaComponent::BattleScenario, nullptr);
    Run("run 2");
    EXPECT_NE(Refusal("arena").find("no battle"), std::string::npos);
}

TEST_F(ArenaScenario, TheSameSeedAndCommandsFightTheSameBattle) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        testing::TempFolder folder;
        // Both passes use the same seed but a new folder, so nothing carries over from the first
        // game.
        Boot(folder, 33);
        Prepare();
        Run("arena open");
        Run("arena deploy spearman -12 0");
        // The archers follow seven seconds later, so the commands' timing is part of what must
        // repeat. The state is taken after 13 seconds in all.
        Run("run 7");
        Run("arena deploy archer -18 4");
        Run("run 6");
        Json state = Run("arena");
        state.erase("ok");
        // The first pass records the battle and the second is compared with it as text, which
        // makes any difference in a position or a health value fail.
        if (run == 0)
            first = state.dump();
        else
            EXPECT_EQ(state.dump(), first);
        // Ends this game before its folder is destroyed at the close of the pass.
        console.reset();
    }
    // Proves that the compared text holds fighters, since two states without any would be equal as
    // well.
    EXPECT_NE(first.find("\"health\""), std::string::npos);
}

TEST_F(ArenaScenario, ATapOnTheArenaGroundDeploysTheSelectedKind) {
    testing::TempFolder folder;
    Boot(folder);
    Prepare();
    const Json opened = Run("arena open");
    // The kind that is selected as soon as the arena opens; the test sends no command to choose
    // one.
    const std::string selected = opened["selected"];
    EXPECT_FALSE(selected.empty());
    const Json tap = Run("tap -16 0");
    EXPECT_EQ(tap["hit"], "SpawnArea");
    const Json state = Run("arena");
    ASSERT_FALSE(state["players"].empty());
    // The tap must send out the whole selected kind, so it may not be listed among those still
    // waiting.
    for (const auto& kind : state["undeployed"]) EXPECT_NE(kind["kind"], selected);
}

}  // namespace archipel::arena_scenario_test
