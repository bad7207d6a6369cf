#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/ConsoleScenario.h"

namespace archipel::tutorial_scenario_test {

// A new player plays the whole initial tutorial through the console with the player's own
// actions (builds, sells, upgrades, research, a voyage, chests, quest claims and go buttons,
// clicks on the dialog), never a skip; restarts at four points resume at the same step.
class TutorialScenario : public testing::ConsoleScenario {
protected:
    TutorialScenario() { tutorials = true; }

    Json Tutorial() { return Run("tutorial"); }
    int Step() {
        const Json t = Tutorial();
        return t.contains("step") && t["step"].is_number() ? t["step"].get<int>() : -1;
    }
    std::string Kind() { return Tutorial().value("kind", ""); }
    Json Pointer() { return Tutorial()["pointer"]; }
    bool Open(const std::string& window) {
        const Json windows = Run("windows");
        for (const auto& name : windows["opened"])
            if (name == window) return true;
        return false;
    }
    // Waits for the dialog to appear, then clicks it through.
    void ReadDialog() {
        Run("run 1.5");
        for (int i = 0; i < 6 && Tutorial()["dialog"]["open"] == true; ++i) Run("tutorial click");
        EXPECT_EQ(Tutorial()["dialog"]["open"], false);
    }
    // Game time passes until the step moves on (workers walking, goods produced).
    void WaitForStepAfter(int step, int seconds = 120) {
        for (int i = 0; i < seconds && Step() == step; ++i) Run("run 1");
    }
    void RestartAndExpectStep(int step) {
        Run("restart");
        EXPECT_EQ(Step(), step) << "resumed at the same step";
    }
    // The reward popups that claims and voyages opened are closed as a player closes them.
    void CloseRewards() {
        for (int i = 0; i < 8 && Open("RewardPopup"); ++i) {
            Run("press RewardPopup Close");
            Run("run 0.5");
        }
        EXPECT_FALSE(Open("RewardPopup"));
    }
    // Sells everything in the storage through its window, as often as needed for the coins.
    void EarnCoins(double coins) {
        for (int i = 0; i < 120 && Amount(100001) < coins; ++i) {
            Run("run 10 10");
            const Json stack = Run("stack");
            Run("window open StackPopup");
            for (const auto& good : stack["goods"])
                if (good["amount"].get<double>() > 0)
                    Run("press StackPopup SellAll " + std::to_string(good["item"].get<uint64_t>()));
            Run("press StackPopup Close");
            Run("run 0.5");
        }
        ASSERT_GE(Amount(100001), coins);
    }
    // Opens a chest the way the pointer shows: the shop button, then the chest's open button.
    void OpenChestInShop(const std::string& chest) {
        EXPECT_EQ(Pointer()["target"], "MenuShop");
        Run("window open ShopPanel");
        EXPECT_EQ(Pointer()["target"], "ShopPanel " + chest + " Open") << Pointer().dump();
        Run("press ShopPanel OpenChest " + chest);
        Run("run 1");
        if (Open("ChestPopup")) Run("press ChestPopup Close");
        CloseRewards();
        Run("press ShopPanel Close");
        Run("run 1");
    }
    // Claims a quest through the quest window the pointer leads to.
    void ClaimInQuestWindow(uint64_t quest) {
        const std::string row = std::to_string(quest);
        EXPECT_EQ(Pointer()["target"], "MenuQuests") << Pointer().dump();
        Run("window open Quests");
        EXPECT_EQ(Pointer()["target"], "Quests " + row + " Claim") << Pointer().dump();
        Run("press Quests Claim " + row);
        Run("run 1");
    }
};

TEST_F(TutorialScenario, TheWholeTutorialPlaysWithRealActionsAndResumesAfterRestarts) {
    Json t = Tutorial();
    EXPECT_EQ(t["running"], "initial_tutorial");
    EXPECT_EQ(t["step"], 0);
    EXPECT_EQ(t["kind"], "ShowDialogStep");
    ReadDialog();

    ASSERT_EQ(Step(), 1);
    t = Tutorial();
    EXPECT_EQ(t["kind"], "BuyBuildingStep");
    EXPECT_EQ(t["pointer"]["target"], "slot 1") << t.dump();
    EXPECT_EQ(t["pointer"]["space"], "world");
    Run("build 1 lumberyard");

    ASSERT_EQ(Step(), 2);
    EXPECT_EQ(Kind(), "SendWorkersStep");
    Run("run 2");
    RestartAndExpectStep(2);
    EXPECT_EQ(Tutorial()["progress"], 0.0) << "a counting step starts again from 0";
    WaitForStepAfter(2);

    ASSERT_EQ(Step(), 3);
    ReadDialog();
    ASSERT_EQ(Step(), 4);
    EXPECT_EQ(Kind(), "SellResourcesFromStorageStep");
    Run("run 20");  // more wood reaches the storage
    Run("window open StackPopup");
    ReadDialog();  // the storage's own dialog
    EXPECT_EQ(Pointer()["control"], "SellAll");
    Run("press StackPopup SellAll wood");
    EXPECT_EQ(Pointer()["control"], "Close") << "sold: the storage is to be closed";
    Run("window close StackPopup");
    Run("run 0.5");

    // 50 coins to start, the sale and the step's reward cover the plot.
    ASSERT_EQ(Step(), 6) << "the coins were already held";
    EXPECT_EQ(Kind(), "BuyLevelSlotStep");
    Run("slot buy 0");
    ASSERT_EQ(Step(), 7);
    ReadDialog();
    ASSERT_EQ(Step(), 8);
    RestartAndExpectStep(8);
    EXPECT_EQ(Kind(), "BuyBuildingStep");
    Run("build 0 quarry");
    ASSERT_EQ(Step(), 9);
    WaitForStepAfter(9);
    ASSERT_EQ(Step(), 10);
    ReadDialog();

    ASSERT_EQ(Step(), 11);
    EXPECT_EQ(Kind(), "UpgradeBuildingStep");
    Run("upgrade 1 ProductionTime");
    Run("run 0.5");
    ASSERT_EQ(Step(), 12);
    ReadDialog();
    ASSERT_EQ(Step(), 13);
    EXPECT_EQ(Kind(), "BuyResearchTreeStep");
    EXPECT_EQ(Pointer()["target"], "MenuResearchTreePanel");
    // The upgrade step's reward brought the research points.
    Run("research add unlock_fishing_hut 8");
    Run("run 0.5");
    ASSERT_EQ(Step(), 14);
    ReadDialog();

    ASSERT_EQ(Step(), 15);
    EXPECT_EQ(Kind(), "SendExpeditionStep");
    Run("expedition start first_voyage sloop");
    RestartAndExpectStep(15);
    Run("run 61");
    Run("expedition claim first_voyage");
    Run("run 0.5");
    CloseRewards();
    ASSERT_EQ(Step(), 16);
    ReadDialog();

    // The harbour is open; the next plot is a meadow plot the player can buy with sold goods.
    ASSERT_EQ(Step(), 17);
    EXPECT_EQ(Kind(), "CollectCurrencyStep");
    EarnCoins(250);
    ASSERT_EQ(Step(), 18);
    EXPECT_EQ(Kind(), "BuyLevelSlotStep");
    EXPECT_EQ(Pointer()["target"], "slot 3");
    Run("slot buy 3");
    ASSERT_EQ(Step(), 19);
    ReadDialog();

    ASSERT_EQ(Step(), 20);
    EXPECT_EQ(Kind(), "OpenChestStep");
    OpenChestInShop("worker_chest");
    // Step 21 asks for the berry farm's 80 coins; the chest's loot (a random draw) may hold them.
    ASSERT_GE(Step(), 21);
    if (Step() == 21) EarnCoins(80);
    ASSERT_EQ(Step(), 22);
    EXPECT_EQ(Pointer()["target"], "slot 3");
    Run("build 3 berry_farm");
    ASSERT_EQ(Step(), 23);
    EXPECT_EQ(Kind(), "SendWorkersStep");
    WaitForStepAfter(23);
    ASSERT_EQ(Step(), 24);
    ReadDialog();

    // The quests: the first quest of the line (the lumberyard built at step 1) is claimed, which
    // brings the quest-giver's words; then the sale quest is played from its go button.
    ASSERT_EQ(Step(), 25);
    EXPECT_EQ(Kind(), "ClamQuestStep");
    ClaimInQuestWindow(710101);
    CloseRewards();
    t = Tutorial();
    EXPECT_EQ(t["dialog"]["open"], true) << "the quest-giver speaks after the claim: " << t.dump();
    EXPECT_EQ(t["dialog"]["keys"], (Json{"npc_quest_welcome_1", "npc_quest_welcome_2"}));
    EXPECT_EQ(t["dialog"]["text"], "Welcome to the island! Everything here starts with wood.");
    ReadDialog();
    ASSERT_EQ(Step(), 26);
    EXPECT_EQ(Kind(), "ClickGoInQuest");
    EXPECT_EQ(Pointer()["target"], "Quests 710102 Go") << Pointer().dump();
    Run("press Quests Go 710102");
    Run("run 1");
    ASSERT_EQ(Step(), 27);
    EXPECT_EQ(Kind(), "SellResourcesFromStorageStep");
    EXPECT_TRUE(Open("StackPopup")) << "the go button opened the storage";
    RestartAndExpectStep(27);
    for (int i = 0; i < 60 && Amount(110001) < 5; ++i) Run("run 2");
    Run("window open StackPopup");
    EXPECT_EQ(Pointer()["target"], "StackPopup 110001 SellAll") << Pointer().dump();
    Run("press StackPopup SellAll wood");
    EXPECT_EQ(Pointer()["control"], "Close");
    Run("press StackPopup Close");
    Run("run 0.5");
    ASSERT_EQ(Step(), 28);
    ClaimInQuestWindow(710102);
    CloseRewards();
    Run("press Quests Close");
    Run("run 0.5");

    ASSERT_EQ(Step(), 29);
    EXPECT_EQ(Kind(), "UpgradeBuildingStep");
    Run("upgrade 0 ProductionTime");
    Run("run 0.5");
    // Step 30 asks for 150 coins, which the coins left from the chest's loot may already make.
    ASSERT_GE(Step(), 30);
    if (Step() == 30) EarnCoins(150);
    ASSERT_EQ(Step(), 31);
    EXPECT_EQ(Pointer()["target"], "slot 2");
    Run("build 2 lumberyard");
    ASSERT_EQ(Step(), 32);
    ClaimInQuestWindow(710103);
    CloseRewards();
    Run("press Quests Close");
    Run("run 0.5");
    ASSERT_EQ(Step(), 33);
    ReadDialog();

    ASSERT_EQ(Step(), 34);
    OpenChestInShop("manager_chest");
    ASSERT_EQ(Step(), 35);
    ReadDialog();
    ASSERT_EQ(Step(), 36);
    WaitForStepAfter(36);
    ASSERT_EQ(Step(), 37);
    const double gems = Amount(100002);
    ReadDialog();

    t = Tutorial();
    EXPECT_TRUE(t["initialCompleted"].get<bool>()) << t.dump();
    EXPECT_EQ(t["running"], nullptr);
    EXPECT_EQ(t["tutorials"][0]["index"], 38);
    EXPECT_EQ(Amount(100002), gems + 5) << "the farewell gift";
    // The first quest line runs on: its fourth quest waits for a ship.
    const Json quests = Run("quests");
    EXPECT_EQ(quests["currentLine"], "questline_settling_in");
    ASSERT_EQ(quests["active"].size(), 1u) << quests.dump();
    EXPECT_EQ(quests["active"][0]["id"], 710104);
    EXPECT_EQ(quests["active"][0]["state"], "InProgress");
    EXPECT_EQ(quests["completed"], 3);
    RestartAndExpectStep(-1);
    EXPECT_TRUE(Tutorial()["initialCompleted"].get<bool>()) << "still completed after a restart";
}

TEST_F(TutorialScenario, TheTutorialCommandRefusesWhatItCannotDo) {
    EXPECT_FALSE(Refusal("tutorial dance").empty());
    EXPECT_FALSE(Refusal("tutorial skip now").empty());
    Run("tutorial complete");
    EXPECT_TRUE(Tutorial()["initialCompleted"].get<bool>());
    EXPECT_FALSE(Refusal("tutorial skip").empty()) << "nothing runs";
    EXPECT_FALSE(Refusal("tutorial click").empty());
}

}  // namespace archipel::tutorial_scenario_test
