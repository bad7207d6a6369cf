#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "tests/support/ConsoleScenario.h"

namespace archipel::quest_scenario_test {

// The first quest line played through the console with the player's own actions: build, sell,
// build again and send a ship, claiming each quest as it becomes claimable, over a restart.
class QuestScenario : public testing::ConsoleScenario {
protected:
    // The only active quest: its short name and state.
    std::pair<std::string, std::string> Current() {
        const Json quests = Run("quests");
        EXPECT_EQ(quests["active"].size(), 1u) << quests.dump();
        if (quests["active"].empty()) return {};
        return {quests["active"][0]["name"], quests["active"][0]["state"]};
    }
};

TEST_F(QuestScenario, TheFirstTasksArePlayedWithRealActionsAndClaimed) {
    Run("run 3");
    using Quest = std::pair<std::string, std::string>;
    EXPECT_EQ(Current(), (Quest{"build_lumberyard", "InProgress"}));
    EXPECT_NE(Refusal("quest claim build_lumberyard").find("not finished"), std::string::npos);
    EXPECT_NE(Refusal("quest go build_lumberyard").find("no go button"), std::string::npos);

    Run("build 1 Lumberyard");
    EXPECT_EQ(Current(), (Quest{"build_lumberyard", "Calimable"}));
    const double coins = Amount(100001);
    EXPECT_EQ(Run("quest claim build_lumberyard")["claimed"], 710101);
    EXPECT_EQ(Amount(100001), coins + 50);
    EXPECT_EQ(Current(), (Quest{"sell_wood", "InProgress"}));

    // Three of five sold, then a restart: the count is kept.
    Run("grant wood 5");
    Run("window open StackPopup");
    Run("run 0.5");
    Run("press StackPopup sell wood 3");
    EXPECT_EQ(Run("quests")["active"][0]["progress"], 3.0);
    Run("restart");
    Run("run 3");
    EXPECT_EQ(Run("quests")["active"][0]["progress"], 3.0);
    // The window is opened again in the restarted game; the 3 sold before and the 2 sold now make
    // the five.
    Run("window open StackPopup");
    Run("run 0.5");
    Run("press StackPopup sell wood 2");
    EXPECT_EQ(Current(), (Quest{"sell_wood", "Calimable"}));
    Run("quest claim sell_wood");

    EXPECT_EQ(Current(), (Quest{"have_lumberyards", "InProgress"}));
    EXPECT_EQ(Run("quests")["active"][0]["progress"], 1.0) << "the lumberyard standing counts";
    // The lumberyard on slot 1 already counts as 1, so this one brings the count to 2 and makes
    // the quest claimable.
    Run("build 2 Lumberyard");
    EXPECT_EQ(Current(), (Quest{"have_lumberyards", "Calimable"}));
    const double gems = Amount(100002);
    Run("quest claim have_lumberyards");
    EXPECT_EQ(Amount(100002), gems + 5);

    EXPECT_EQ(Current(), (Quest{"send_ship", "InProgress"}));
    // Unlike build_lumberyard, this quest has a go action, and its effect is checked through the
    // list of opened windows.
    Run("quest go send_ship");
    Run("run 0.5");
    const Json opened = Run("windows")["opened"];
    EXPECT_NE(std::find(opened.begin(), opened.end(), "Expeditions"), opened.end()) << opened.dump();
    Run("expedition start first_voyage sloop");
    // No time has been run since the start command: sending the ship is enough, it need not
    // return.
    EXPECT_EQ(Current(), (Quest{"send_ship", "Calimable"}));
    Run("quest claim send_ship");
    EXPECT_EQ(Current(), (Quest{"research_fishing_hut", "InProgress"}));
    // Four quests were claimed; research_fishing_hut is only active and is not counted.
    EXPECT_EQ(Run("quests")["completed"], 4);
}

}  // namespace archipel::quest_scenario_test
