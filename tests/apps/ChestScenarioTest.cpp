/*
 * Opens chests and taps the seagull through the console, then compares what the commands answer
 * with what the inventory and the save hold. Chest timers are tested by moving the clock with
 * `clock advance`, and the seagull by running the game up to its place on the timeline. Balances
 * are read from the saved state, independently of the answer that announced the reward.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/ConsoleScenario.h"

namespace archipel::chest_scenario_test {

// A new player's chests and the island's small rewards driven through the console, on the clock
// the console sets.
class ChestScenario : public testing::ConsoleScenario {
protected:
    ChestScenario() { seed = 5; }

    // The save keys items by number, so the name is first turned into its id through `config`. The
    // state is read with `Execute` because a refused path, as for an item without an entry, has to
    // count as 0 and not as a failure.
    double Amount(const std::string& item) {
        const Json config = Run("config " + item);
        auto answer = console->Execute("state /inventory/items/" +
                                       std::to_string(config["config"]["id"].get<uint64_t>()) + "/amount");
        return answer && (*answer)["ok"] == true ? (*answer)["state"].get<double>() : 0.0;
    }
    // Returns a copy of the chest's entry, or null if no chest has that name.
    Json Chest(const std::string& name) {
        const Json all = Run("chests");
        for (const auto& chest : all["chests"])
            if (chest["name"] == name) return chest;
        return Json();
    }
};

TEST_F(ChestScenario, AFreeChestPaysIntoTheInventoryAndIsRefusedUntilItsTimerHasRun) {
    Run("run 2");
    // Spends the starting gems so that they cannot play a part when the chest is asked for again
    // before its time.
    Run("take gems " + std::to_string(static_cast<int64_t>(Amount("gems"))));
    EXPECT_EQ(Chest("worker_chest")["free"], true);
    const Json opened = Run("chest open worker_chest");
    EXPECT_EQ(opened["paid"], "free");
    ASSERT_EQ(opened["rewards"].size(), 3u);
    // Every reward shown is in the inventory (the shipped worker chest fills all three places).
    for (const auto& reward : opened["rewards"]) {
        // An unfilled place would not be an object; stopping here keeps the next loop from reading
        // an item out of it.
        ASSERT_TRUE(reward.is_object()) << opened.dump();
    }
    for (const auto& reward : opened["rewards"]) {
        const double held = Amount(reward["item"].get<std::string>());
        // At least, not exactly: the balance may include what was held before or the same item
        // from another place.
        EXPECT_GE(held, reward["amount"].get<double>()) << reward.dump();
    }
    // Six hours. The clock is then moved by 21599 seconds, which leaves 1, and by 1 more, at which
    // the chest is free again.
    EXPECT_EQ(opened["chest"]["freeIn"], 21600);
    // Goes through `Execute` with the answer ignored, so a refusal to close does not fail the
    // test.
    console->Execute("window close ChestPopup");
    // The chest may have given a key of its own: without it the chest waits for its timer.
    if (const double keys = Amount("worker_key"); keys > 0)
        Run("take worker_key " + std::to_string(static_cast<int64_t>(keys)));

    EXPECT_NE(Refusal("chest open worker_chest").find("free again in 21600 s"), std::string::npos);
    Run("clock advance 21599");
    EXPECT_NE(Refusal("chest open \"Worker Chest\"").find("free again in 1 s"), std::string::npos)
        << "found by its title as well";
    Run("clock advance 1");
    // The third way to name the same chest, after its name and its quoted title: its config id.
    EXPECT_EQ(Run("chest open 255001")["paid"], "free");

    EXPECT_NE(Refusal("chest open treasure").find("treasure"), std::string::npos);
    EXPECT_NE(Refusal("chest shut worker_chest").find("usage"), std::string::npos);
    EXPECT_NE(Refusal("chest open").find("usage"), std::string::npos);
}

TEST_F(ChestScenario, AKeyOpensAChestThatIsNotFreeAndTheSaveKeepsItsTimer) {
    Run("run 2");
    // Uses up the free opening, so that the next one has to be paid with the key.
    Run("chest open manager_chest");
    console->Execute("window close ChestPopup");
    Run("grant manager_key 1");
    const Json paid = Run("chest open manager_chest");
    EXPECT_EQ(paid["paid"], "key");
    // Compared with the inventory and not with 0, because a chest may itself contain a key.
    EXPECT_EQ(paid["chest"]["keys"].get<double>(), Amount("manager_key"));
    const int64_t next = Chest("manager_chest")["nextFreeTimestamp"].get<int64_t>();
    Run("save");
    Run("restart");
    EXPECT_EQ(Chest("manager_chest")["nextFreeTimestamp"], next);
}

TEST_F(ChestScenario, TheTimelineShowsTheSeagullAndATapOnItPaysCoins) {
    Run("run 2");
    Json timeline = Run("timeline");
    ASSERT_EQ(timeline["entries"].size(), 5u) << "a chest, the seagull twice, an animal and the monster";
    EXPECT_EQ(timeline["duration"], 120);
    EXPECT_TRUE(timeline["heldBy"].is_null()) << timeline.dump();
    // The seagull is due at second 45. With the timeline at 2, for example, 43 + 2 = 45 seconds
    // are run and it stands at 47, two seconds into the seagull's entry.
    const int32_t toSeagull = 45 - timeline["timestamp"].get<int32_t>();
    Run("run " + std::to_string(toSeagull + 2));
    timeline = Run("timeline");
    ASSERT_EQ(timeline["showing"]["seagull"], true) << timeline.dump();
    const double coins = Amount("coins");
    const Json tapped = Run("tap Bird");
    EXPECT_EQ(tapped["hit"], "Bird");
    EXPECT_EQ(Amount("coins"), coins + 301) << "(30 x 10 + 1) x 1";
    EXPECT_EQ(Run("timeline")["showing"]["seagull"], false);
    EXPECT_NE(Refusal("tap Bird").find("no active object"), std::string::npos) << "caught once";
}

}  // namespace archipel::chest_scenario_test
