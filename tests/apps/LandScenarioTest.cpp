#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/ConsoleScenario.h"

namespace archipel::land_scenario_test {

// The island's lands and the monster fight driven through the console.
class LandScenario : public testing::ConsoleScenario {
protected:
    Json Land(const std::string& name) {
        const Json all = Run("lands");
        for (const auto& land : all["lands"])
            if (land["name"] == name) return land;
        return Json();
    }
    double Coins() { return Amount(100001); }
};

TEST_F(LandScenario, ALandPaidInTwoInstalmentsStaysPaidAfterARestartAndItsPlotsCanBeBought) {
    Run("run 2");
    EXPECT_NE(Refusal("land pay sunny_shore wood 5").find("level 2"), std::string::npos);
    Run("grant exp 200");  // the first level-up
    Run("run 1");
    Run("grant wood 15");
    // First instalment: part of the wood.
    const Json first = Run("land pay sunny_shore wood 10");
    EXPECT_EQ(first["paid"], 10.0);
    EXPECT_EQ(first["price"][0]["paid"], 10.0);
    EXPECT_EQ(first["price"][0]["held"], 5.0);
    EXPECT_EQ(first["progress"], "0/2");
    // Paying all it can moves the rest of the wood, and the land waits for its stone.
    const Json partly = Run("land pay sunny_shore");
    EXPECT_EQ(partly["unlocked"], false);
    EXPECT_EQ(partly["progress"], "0/2");
    EXPECT_NE(Refusal("land pay sunny_shore").find("nothing to pay"), std::string::npos);
    Run("save");
    Run("restart");

    Json land = Land("sunny_shore");
    EXPECT_EQ(land["price"][0]["paid"], 15.0) << "both payments were kept";
    EXPECT_EQ(land["clouds"], true);
    // Second instalment after the restart: the rest of the wood and the stone.
    Run("grant wood 15");
    Run("grant stone 20");
    const Json paid = Run("land pay sunny_shore");
    EXPECT_EQ(paid["unlocked"], true);
    EXPECT_EQ(paid["progress"], "2/2");
    Run("run 2");
    Run("save");
    Run("restart");

    land = Land("sunny_shore");
    EXPECT_EQ(land["unlocked"], true);
    EXPECT_EQ(land["clouds"], false);
    EXPECT_EQ(Land("pine_hills")["unlocked"], false);
    EXPECT_NE(Refusal("land pay sunny_shore").find("unlocked already"), std::string::npos);
    // The shore's plots wait for plot 3 as well; once it is bought they can be bought.
    Run("grant coins 2000");
    Run("slot buy 3");
    Run("slot buy 10");
    bool bought = false;
    const Json shore = Land("sunny_shore");
    for (const auto& plot : shore["plots"])
        if (plot["slot"] == 10) bought = plot["bought"].get<bool>();
    EXPECT_TRUE(bought);
}

TEST_F(LandScenario, AMonsterFightStartsCountsTheTapsAndPaysOut) {
    Run("run 2");
    EXPECT_NE(Refusal("monster tap").find("no monster fight"), std::string::npos);
    // Taken before the fight as the base for the payout check at the end.
    const double coins = Coins();
    Json fight = Run("monster start");
    EXPECT_EQ(fight["active"], true);
    EXPECT_EQ(fight["timer"], "10s");
    EXPECT_NE(Refusal("monster start").find("running already"), std::string::npos);
    // Each tap earns 0.2 * 10 + 1 = 3, so ten taps make 30.
    fight = Run("monster tap 10");
    // 20 % of the earning rate of 10 per tap, plus 1.
    EXPECT_DOUBLE_EQ(fight["amountEarned"].get<double>(), 30.0);
    EXPECT_NE(Refusal("monster start boosted").find("cannot start"), std::string::npos);
    // Twice the 10 seconds on the timer, which leaves room for the fight to end and pay out.
    Run("run 20");
    fight = Run("monster");
    EXPECT_EQ(fight["active"], false);
    EXPECT_EQ(fight["phase"], "Idle");
    // The payout is 10 more than the 30 shown after the taps, and the coins must grow by exactly
    // this amount.
    EXPECT_DOUBLE_EQ(fight["lastPayout"].get<double>(), 40.0);
    EXPECT_EQ(Coins(), coins + 40.0);
    // No fight is running by now, yet the message must speak of the argument N: a count of 0 is
    // refused for itself.
    EXPECT_NE(Refusal("monster tap 0").find("N"), std::string::npos);
}

TEST_F(LandScenario, TheWorldMapListsItsPlaces) {
    Run("run 2");
    const Json map = Run("worldmap")["map"];
    // Fatal on a wrong size, because the next lines index both places.
    ASSERT_EQ(map["slots"].size(), 2u);
    EXPECT_EQ(map["slots"][0]["title"], "Home Island");
    EXPECT_EQ(map["slots"][1]["unlocked"], false);
    Run("worldmap open Arena");
    EXPECT_NE(Refusal("worldmap open 7").find("no place"), std::string::npos);
    // The map is closed and given a second of frames before it is asked for again, so the last
    // check sees a fresh load.
    Run("window close WorldmapContainer");
    Run("run 1");
    EXPECT_TRUE(Run("worldmap")["map"]["slots"].size() == 2u) << "the map loads again";
}

}  // namespace archipel::land_scenario_test
