/*
 * Follows one building kind from locked to researched, built and upgraded, using console commands
 * and their JSON answers. Points are first refused, then granted in amounts chosen so that the
 * remaining balance proves what was charged. The same production figure is read before the
 * upgrade, after its first level and after a restart, so the order of the commands carries the
 * test.
 */
#include <gtest/gtest.h>

#include "apps/archipel/console/Console.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace {

// Research through the console: a kind that waits for research, its unlock bought point by point,
// the building built, and an upgrade research's bonus on its production.
class ResearchScenario : public ::testing::Test {
protected:
    using Json = Console::Json;

    void SetUp() override {
        HostOptions options;
        options.dataFolder = folder.Path();
        options.contentFolder = engine::DefaultContentFolder();
        options.seed = 11;
        options.startUnix = testing::kTestUnix;
        testing::PresetDevicePrefs(folder.Path());
        console = std::make_unique<Console>(options);
        ASSERT_FALSE(console->Boot().has_value());
    }

    // Checks only that the console answered, so it also suits commands that should be refused; Run
    // adds the check that the command succeeded.
    Json Answer(const std::string& line) {
        auto answer = console->Execute(line);
        EXPECT_TRUE(answer.has_value()) << line;
        return answer ? *answer : Json();
    }
    Json Run(const std::string& line) {
        Json answer = Answer(line);
        EXPECT_EQ(answer["ok"], true) << line << " -> " << answer.dump();
        return answer;
    }
    // The held amount of an item; an entry that is gone holds 0.
    double Amount(uint64_t item) {
        auto answer = console->Execute("state /inventory/items/" + std::to_string(item) + "/amount");
        return answer && (*answer)["ok"] == true ? (*answer)["state"].get<double>() : 0.0;
    }
    // Asks for the whole tree on each call, so the result is a snapshot: call it again after a
    // command that changes the research. An unknown name fails the test and gives a null value.
    Json Research(const std::string& name) {
        const Json tree = Run("research");
        for (const auto& r : tree["researches"])
            if (r["name"] == name) return r;
        ADD_FAILURE() << "no research " << name;
        return Json();
    }

    testing::TempFolder folder;
    std::unique_ptr<Console> console;
};

TEST_F(ResearchScenario, ALockedKindIsResearchedBuiltAndUpgraded) {
    Run("run 5");
    Run("grant soft 2000");

    const Json refused = Answer("build 1 fishing_hut");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ(refused["error"],
              "cannot build fishing_hut on slot 1: Fishing Hut is locked until its research is completed");

    Json tree = Research("unlock_fishing_hut");
    EXPECT_EQ(tree["state"], "open");
    EXPECT_EQ(tree["thresholds"], Json::array({3, 5}));
    EXPECT_EQ(tree["requires"][0]["research"], "unlock_berry_farm");
    EXPECT_EQ(tree["requires"][0]["completed"], true);
    EXPECT_EQ(Research("unlock_lumberyard")["state"], "completed");
    EXPECT_EQ(Research("unlock_smokehouse")["state"], "locked");
    // The research is still locked, so points are refused whatever the balance is.
    EXPECT_EQ(Answer("research add unlock_smokehouse 1")["ok"], false);

    // Without research points nothing is added, and nothing changes.
    const Json broke = Answer("research add unlock_fishing_hut 1");
    EXPECT_EQ(broke["ok"], false);
    EXPECT_EQ(Research("unlock_fishing_hut")["points"], 0);

    // Exactly enough for both thresholds: 3 + 5 = 8.
    Run("grant research 8");
    Json added = Run("research add unlock_fishing_hut 3");
    EXPECT_EQ(added["added"], 3);
    EXPECT_EQ(added["level"], 1);
    // Filling a level starts the count again at 0 towards the next threshold, so thresholds are
    // per level and not running totals.
    EXPECT_EQ(added["points"], 0);
    EXPECT_EQ(added["threshold"], 5);
    // Nine points are asked for, but 8 - 3 = 5 are held and the second level takes 5, so 5 are
    // added and the balance ends at 0.
    added = Run("research add unlock_fishing_hut 9");
    EXPECT_EQ(added["added"], 5) << "the points stop at completion";
    EXPECT_EQ(added["state"], "completed");
    EXPECT_EQ(added["level"], 2);
    // After the last level the points stay at the threshold instead of going back to 0.
    EXPECT_EQ(added["points"], 5);
    EXPECT_EQ(Amount(100004), 0);

    // The same command was refused at the start of the test; only the completed research has
    // changed that.
    EXPECT_EQ(Run("build 1 fishing_hut")["bought"], true);
    Json hut = Run("buildings")["buildings"].at(0);
    EXPECT_EQ(hut["figures"]["ProductionPerCycle"]["value"], 1);
    EXPECT_FALSE(hut["figures"]["ProductionPerCycle"].contains("modifiers"));

    // The upgrade research of the kind: five points, each with its price and two fish.
    Run("grant research 20");
    Run("grant fish 10");
    EXPECT_EQ(Research("upgrade_fishing_hut")["materials"][0]["amount"], 2);
    for (int i = 0; i < 5; ++i) Run("research upgrade upgrade_fishing_hut");
    EXPECT_EQ(Research("upgrade_fishing_hut")["level"], 1);
    // The price rises within the level: the five points cost 2, 2, 2, 3 and 4, together 13, which
    // leaves 7 of the 20.
    EXPECT_EQ(Amount(100004), 20 - (2 + 2 + 2 + 3 + 4));

    hut = Run("buildings")["buildings"].at(0);
    const Json production = hut["figures"]["ProductionPerCycle"];
    // The base stays 1 and the single modifier of 1.0 raises the value to 2, so the bonus is kept
    // apart from the base figure.
    EXPECT_EQ(production["value"], 2);
    EXPECT_EQ(production["baseValue"], 1);
    EXPECT_EQ(production["modifiers"], Json::array({1.0}));

    // A fill for hard currency: the 15 missing points of level 1 cost 150 gems.
    EXPECT_EQ(Research("upgrade_fishing_hut")["fillPrice"]["amount"], 150);
    // At 10 gems a point the fill costs 150, so the grant covers it.
    Run("grant hard 200");
    EXPECT_EQ(Run("research fill upgrade_fishing_hut")["state"], "completed");
    // A completed research has nothing left to fill, so a second fill is refused.
    EXPECT_EQ(Answer("research fill upgrade_fishing_hut")["ok"], false);

    // Everything comes back after a restart.
    Run("restart");
    EXPECT_EQ(Research("unlock_fishing_hut")["state"], "completed");
    hut = Run("buildings")["buildings"].at(0);
    // The value was 2 after the first level; 4 shows that the filled level's bonus is also applied
    // once the game is loaded again.
    EXPECT_EQ(hut["figures"]["ProductionPerCycle"]["value"], 4);
}

}  // namespace
}  // namespace archipel
