/*
 * Plays voyages through the console's text commands and checks the JSON answers, the balances and
 * the save file. SetUp boots a console on a temporary folder; Run and Refusal send a command and
 * state whether it must succeed or fail, while Amount and Expedition read state back. Game time
 * moves through the run commands, so a voyage ends once enough seconds have been run. The save
 * tests edit sv2.data after a quit and call Boot again on the same folder, which makes the new
 * console load the edited records.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "apps/archipel/console/Console.h"
#include "tests/support/TestHost.h"

namespace archipel::expedition_scenario_test {
namespace {

// A new player's first voyage driven through the console: the starter ship goes out on the
// tutorial expedition, comes back, and its rewards land in the inventory whatever the reward
// popup does; a restart in the middle keeps the voyage's end.
class ExpeditionScenario : public ::testing::Test {
protected:
    using Json = Console::Json;

    // Builds a new console over whatever the folder holds, so a second call acts as a later start
    // of the same game. Console::Boot returns a value when it fails, hence the check that there is
    // none.
    void Boot(double unix = testing::kTestUnix) {
        HostOptions options;
        options.dataFolder = folder.Path();
        options.contentFolder = engine::DefaultContentFolder();
        options.seed = 11;
        options.startUnix = unix;
        testing::PresetDevicePrefs(folder.Path());
        console = std::make_unique<Console>(options);
        ASSERT_FALSE(console->Boot().has_value());
    }
    void SetUp() override { Boot(); }

    // A refused command fails the test but does not stop it: the caller still gets the answer, or
    // a null Json when there was none.
    Json Run(const std::string& line) {
        auto answer = console->Execute(line);
        EXPECT_TRUE(answer.has_value()) << line;
        EXPECT_TRUE(answer && (*answer)["ok"] == true) << line << " -> " << (answer ? answer->dump() : "");
        return answer ? *answer : Json();
    }
    // The reverse of Run: an accepted command is the failure here. Without an error text the
    // result is empty, so a caller's search for a phrase in it fails too.
    std::string Refusal(const std::string& line) {
        auto answer = console->Execute(line);
        EXPECT_TRUE(answer && (*answer)["ok"] == false) << line << " -> " << (answer ? answer->dump() : "");
        return answer && answer->contains("error") ? (*answer)["error"].get<std::string>() : "";
    }
    // Goes to Execute directly because an item with no record is a valid case that counts as 0,
    // where Run would report a failure.
    double Amount(uint64_t item) {
        auto answer = console->Execute("state /inventory/items/" + std::to_string(item) + "/amount");
        return answer && (*answer)["ok"] == true ? (*answer)["state"].get<double>() : 0.0;
    }
    // An unknown name gives a null Json, which then fails the caller's comparisons.
    Json Expedition(const std::string& name) {
        const Json all = Run("expeditions");
        for (const auto& e : all["expeditions"])
            if (e["name"] == name) return e;
        return Json();
    }

    // Declared before the console so that it is destroyed after it; it also outlives
    // console.reset(), which lets a test boot again on the same files.
    testing::TempFolder folder;
    std::unique_ptr<Console> console;
};

TEST_F(ExpeditionScenario, FirstVoyageOutAndBackWithTheRewardsInTheInventory) {
    Run("run 2");
    const Json ships = Run("ships")["ships"];
    ASSERT_TRUE(ships.is_array()) << Run("ships").dump();
    ASSERT_EQ(ships[0]["name"], "sloop");
    EXPECT_EQ(ships[0]["owned"], 1);
    EXPECT_EQ(ships[0]["inPort"], true);
    const Json first = Expedition("first_voyage");
    EXPECT_EQ(first["offered"], true);
    EXPECT_EQ(first["tutorial"], true);

    // Balances are read before the start, so the checks below compare gains and do not depend on
    // the starting amounts.
    const double coins = Amount(100001);
    const double research = Amount(100004);
    const Json started = Run("expedition start first_voyage sloop");
    EXPECT_EQ(started["state"], "InProgress");
    EXPECT_EQ(started["duration"], 60);
    // The one owned sloop is at sea, so a second voyage with it must be refused.
    EXPECT_NE(Refusal("expedition start reef_fishing sloop").find("not in port"), std::string::npos);
    EXPECT_NE(Refusal("expedition claim first_voyage").find("not ready"), std::string::npos);
    EXPECT_EQ(Run("dock")["freeCrew"], 0);

    // One second past the 60-second duration.
    Run("run 61");
    EXPECT_EQ(Expedition("first_voyage")["state"], "ReadyForClaim");
    // The reward popup is shut the moment it opens: the rewards are in the inventory all the same.
    const Json claimed = Run("expedition claim first_voyage");
    EXPECT_EQ(claimed["state"], "Completed");
    // Sent without Run because it does not matter whether the popup is open yet.
    console->Execute("window close RewardPopup");
    EXPECT_EQ(Amount(100001), coins + 60);
    EXPECT_EQ(Amount(100004), research + 2) << "the voyage pays its research points";
    Run("run 2");
    console->Execute("window close RewardPopup");
    EXPECT_EQ(Amount(100001), coins + 60) << "shown, not granted again";
    EXPECT_EQ(claimed["dock"]["experience"], 20.0);
    EXPECT_EQ(Run("ships")["ships"][0]["inPort"], true);
    EXPECT_NE(Refusal("expedition skip first_voyage hc").find("not running"), std::string::npos);
    EXPECT_NE(Refusal("expedition start nowhere sloop").find("nowhere"), std::string::npos);
}

TEST_F(ExpeditionScenario, ARestartInTheMiddleKeepsTheSameEndAndTheSkipWorksAfterIt) {
    Run("run 1");
    Run("expedition start reef_fishing sloop");
    // The end is an absolute timestamp, so the 30 seconds run before the restart must not shift
    // it.
    const int32_t end = Expedition("reef_fishing")["timestampEnd"].get<int32_t>();
    Run("run 30");
    Run("restart");
    Json e = Expedition("reef_fishing");
    EXPECT_EQ(e["state"], "InProgress");
    EXPECT_EQ(e["timestampEnd"], end);
    EXPECT_EQ(e["ship"], "sloop");
    const double gems = Amount(100002);
    const Json skipped = Run("expedition skip reef_fishing hc");
    // The price comes from the answer, so the test holds whatever the skip costs.
    EXPECT_EQ(Amount(100002), gems - skipped["paid"]["amount"].get<double>());
    Run("run 1");
    EXPECT_EQ(Expedition("reef_fishing")["state"], "ReadyForClaim");
}

TEST_F(ExpeditionScenario, TheSaveHoldsTheRecordsAndASaveWithoutThemLoads) {
    Run("expedition start first_voyage sloop");
    Run("save");
    Run("quit");
    std::ifstream in(folder.Path() / "sv2.data");
    nlohmann::json save = nlohmann::json::parse(in);
    // This reference points into save and is invalid once the expeditions are erased below, so its
    // checks come first.
    const auto& record = save["expeditions"]["datas"]["241001"];
    EXPECT_EQ(record["state"], 1);
    EXPECT_EQ(record["shipID"], 240001);
    EXPECT_TRUE(save["expeditions"].contains("level"));
    EXPECT_EQ(save["ships"]["datas"]["240001"]["amount"], 1);
    EXPECT_EQ(save["ships"]["datas"]["240001"]["expeditionID"], 241001);

    // An older save: no harbour at all.
    save.erase("expeditions");
    save.erase("ships");
    in.close();
    std::ofstream(folder.Path() / "sv2.data") << save.dump(2);
    // Boot creates the new console before it releases the old one; without this reset two consoles
    // would share the folder for a moment.
    console.reset();
    Boot();
    const Json e = Expedition("first_voyage");
    EXPECT_EQ(e["state"], "NotStarted");
    EXPECT_EQ(Run("dock")["level"], 1);
    EXPECT_EQ(Run("ships")["ships"][0]["owned"], 1)
        << "a player from before the harbour gets the starting ship, or no voyage could ever start";
    EXPECT_EQ(Run("expedition start first_voyage sloop")["ok"], true);

    // It is granted once: the next start finds the ship owned (and out at sea).
    Run("save");
    console.reset();
    Boot();
    EXPECT_EQ(Run("ships")["ships"][0]["owned"], 1);
}

TEST_F(ExpeditionScenario, ASaveWhoseOnlyShipIsOutWithNoCopyOwnedGetsTheStartingShip) {
    Run("expedition start first_voyage sloop");
    Run("save");
    Run("quit");
    nlohmann::json save;
    {
        // The inner scope closes the file before it is written again.
        std::ifstream in(folder.Path() / "sv2.data");
        save = nlohmann::json::parse(in);
    }
    // The sloop is out, but no copy of it is owned: once back it would belong to nobody.
    save["ships"]["datas"]["240001"]["amount"] = 0;
    std::ofstream(folder.Path() / "sv2.data") << save.dump(2);
    console.reset();
    Boot();
    EXPECT_EQ(Run("ships")["ships"][0]["owned"], 1);
    EXPECT_EQ(Expedition("first_voyage")["ship"], "sloop") << "the voyage keeps its ship";
    // The loaded voyage must still end, and its claim must bring the ship back to port.
    Run("run 61");
    Run("expedition claim first_voyage");
    EXPECT_EQ(Run("ships")["ships"][0]["inPort"], true);
    EXPECT_EQ(Run("expedition start reef_fishing sloop")["ok"], true) << "the player can sail again";
}

}  // namespace
}  // namespace archipel::expedition_scenario_test
