/*
 * Drives whole battles through the public entry points: train units, open the arena, deploy by
 * tapping, fight, and leave through the result popup. The fixture's helpers follow that order, and
 * the arena can be reached only between opening and leaving. Time passes only when a test steps
 * the engine, so waits are loops with an upper bound. Some tests write to units, configurations or
 * saved data directly to reach a rare state, and then read the outcome from the arena, the windows
 * and the player's save.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "core/ui/UIClouds.h"
#include "core/ui/WindowManager.h"
#include "engine/ClipClock.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/BattleHelper.h"
#include "game/arena/BattleScenariosConfig.h"
#include "game/arena/ProjectileComponent.h"
#include "game/arena/UIArenaMainUI.h"
#include "game/arena/UIMissingUnitsPopup.h"
#include "game/arena/UIResultPopup.h"
#include "game/arena/UnitController.h"
#include "game/arena/UnitManager.h"
#include "game/arena/UnitSquadComponent.h"
#include "tests/support/TestHost.h"

namespace archipel::battle_test {

constexpr uint64_t kCoins = 100001;
constexpr uint64_t kGems = 100002;
constexpr uint64_t kSpearman = 500001;
constexpr uint64_t kArcher = 500002;

// The shipped game with units of the test's own in the unit collection, driven into the arena.
class Battle : public ::testing::Test {
protected:
    testing::TestGame game;

    static UnitManager& Units() { return App::Player->units; }
    static Player& Me() { return *App::Player; }
    static WindowManager& Windows() { return *WindowManager::Instance(); }
    // Reads a pointer that is null while no arena is loaded, so it may be called only after Open
    // has succeeded and before Leave.
    static ArenaComponent& Arena() { return *ArenaComponent::Instance; }

    // A training time of 0 makes the units ready at once. The ids come back in the order of
    // training, so a test can find the same records later.
    static std::vector<uint64_t> Train(uint64_t kind, int count) {
        std::vector<uint64_t> ids;
        for (int i = 0; i < count; ++i) ids.push_back(Units().TrainNewUnit(kind, 0)->ID());
        return ids;
    }
    // Opens the arena (no unit check) and runs until the clouds are gone.
    void Open() {
        ASSERT_TRUE(GM::OpenArena(false));
        // Allows 600 steps, ten seconds of game time. The arena can exist while the switch still
        // runs, so both conditions are awaited and then asserted separately.
        for (int i = 0; i < 600 && !(ArenaComponent::Instance && !GM::IsSwitching()); ++i)
            game.Engine().Step(1.0 / 60);
        ASSERT_NE(ArenaComponent::Instance, nullptr);
        ASSERT_FALSE(GM::IsSwitching());
    }
    // Runs until the round ends, for at most `seconds`.
    void Fight(double seconds = 120) {
        // The default of 120 seconds comes to 7200 steps; a battle that is still undecided then
        // fails the assertion instead of hanging the test.
        for (int i = 0; i < seconds * 60 && !Arena().roundEnded; ++i) game.Engine().Step(1.0 / 60);
        ASSERT_TRUE(Arena().roundEnded);
    }
    // Builds a new list on each call. A list taken earlier keeps its size when units fall, which
    // lets tests compare before and after.
    std::vector<UnitController*> Side(UnitTeam team) {
        std::vector<UnitController*> out;
        for (auto* u : Arena().SpawnedUnits())
            if (u->Team() == team) out.push_back(u);
        return out;
    }
    void Leave() {
        // Which popup is open depends on the outcome, so the round must have ended before this is
        // called.
        auto* popup = dynamic_cast<UIResultPopup*>(
            Windows().Get(Arena().isWin ? WindowID::ArenaWinPopup : WindowID::ArenaLosePopup));
        ASSERT_NE(popup, nullptr);
        popup->OnClickExit();
        // Waits until the arena is gone and the switch back has finished, so the caller can check
        // the home island straight away.
        for (int i = 0; i < 600 && (ArenaComponent::Instance || GM::IsSwitching()); ++i)
            game.Engine().Step(1.0 / 60);
        ASSERT_EQ(ArenaComponent::Instance, nullptr);
    }
};

// The cases fit cells 2 apart in a square with a side of min(n, 4), starting that many units below
// the tap on both axes and filling along z first. For n = 5 the side is 4 and the start (6, 16):
// index 3 lies at z = 16 + 3 * 2 = 22, and index 4 opens the next column at x = 8.
TEST_F(Battle, OneTapLaysTheKindOutColumnByColumnOnAGridOfAtMostFour) {
    struct Case {
        int32_t n, i;
        float x, z;
    };
    const engine::Vec3 tap{10.f, 0.f, 20.f};
    for (const Case c : {Case{1, 0, 9, 19}, Case{2, 0, 8, 18}, Case{2, 1, 8, 20}, Case{5, 0, 6, 16},
                         Case{5, 3, 6, 22}, Case{5, 4, 8, 16}, Case{16, 15, 12, 22}, Case{20, 15, 12, 22}}) {
        engine::Vec3 cell;
        ASSERT_TRUE(ArenaComponent::GridCell(tap, c.n, c.i, cell)) << c.n << "/" << c.i;
        EXPECT_EQ(cell, (engine::Vec3{c.x, 1.f, c.z})) << c.n << "/" << c.i;
    }
    engine::Vec3 cell;
    // Index 15 was the last cell of the four by four square, so 16 is the first that has no place,
    // even with 20 units.
    EXPECT_FALSE(ArenaComponent::GridCell(tap, 20, 16, cell)) << "at most 16 per tap";
}

// Two taps deploy two kinds, which also shows that the selection moves on by itself once a kind is
// used up.
TEST_F(Battle, DeployingPlacesOneUnitBesideTheTapAndFiveInTwoColumns) {
    const auto spear = Train(kSpearman, 1);
    Train(kArcher, 5);
    Open();
    EXPECT_EQ(Arena().SelectedUnitTplID(), Units().datas.begin()->second.templateID)
        << "the first record's kind";
    Arena().SetSelectedUnitTplID(kSpearman);
    Arena().SpawnPlayerUnit({-16.f, 0.f, 2.f});
    auto players = Side(UnitTeam::Player);
    ASSERT_EQ(players.size(), 1u);
    // A single unit stands one below the tap on x and z, so (-16, 2) gives (-17, 1), raised to a
    // height of 1.
    EXPECT_EQ(players[0]->Position(), (engine::Vec3{-17.f, 1.f, 1.f}));
    EXPECT_EQ(players[0]->unitDataID, spear[0]);
    EXPECT_EQ(Arena().SelectedUnitTplID(), kArcher) << "the next kind left";

    Arena().SpawnPlayerUnit({-16.f, 0.f, 0.f});
    players = Side(UnitTeam::Player);
    ASSERT_EQ(players.size(), 6u);
    // Five units form a square with a side of 4 that starts at x = -16 - 4 = -20. Four fill that
    // column and the fifth stands at -18. The loop starts at 1 because index 0 is the spearman
    // from the first tap.
    int firstColumn = 0;
    int secondColumn = 0;
    for (size_t i = 1; i < players.size(); ++i) {
        firstColumn += players[i]->Position().x == -20.f;
        secondColumn += players[i]->Position().x == -18.f;
    }
    EXPECT_EQ(firstColumn, 4);
    EXPECT_EQ(secondColumn, 1);
    EXPECT_TRUE(Arena().PlayerUnitDatas().empty());
    Arena().SpawnPlayerUnit({0.f, 0.f, 0.f});
    EXPECT_EQ(Side(UnitTeam::Player).size(), 6u) << "nothing is left to deploy";
}

// One tap uses up the whole kind for this battle, though only 16 get a place. The ready list still
// counts 20, because units that are deployed or left out remain alive.
TEST_F(Battle, TwentyOfAKindPlaceSixteenAndTheRestStayReady) {
    Train(kSpearman, 20);
    Open();
    Arena().SpawnPlayerUnit({-16.f, 0.f, 0.f});
    EXPECT_EQ(Side(UnitTeam::Player).size(), 16u);
    EXPECT_TRUE(Arena().PlayerUnitDatas().empty()) << "the four others sit this battle out";
    EXPECT_EQ(Units().ReadyUnits().size(), 20u);
}

// Death needs health below zero. The first blow takes exactly what the enemy has and leaves 0, and
// the next 0.5 brings it under.
TEST_F(Battle, AUnitAtExactlyZeroHealthIsAliveAndDiesAtTheNextDamage) {
    Train(kSpearman, 2);
    Open();
    auto enemies = Side(UnitTeam::Enemy);
    ASSERT_FALSE(enemies.empty());
    UnitController& enemy = *enemies[0];
    enemy.ApplyDamage(enemy.Stats().health);
    EXPECT_FLOAT_EQ(enemy.Stats().health, 0.f);
    EXPECT_TRUE(enemy.IsAlive());
    EXPECT_FALSE(enemy.isDead);
    EXPECT_EQ(Side(UnitTeam::Enemy).size(), enemies.size());
    enemy.ApplyDamage(0.5f);
    // The unit is still read after its death, so it leaves the list of spawned units before its
    // object goes away.
    EXPECT_FALSE(enemy.IsAlive());
    // enemies was taken before the first blow and still holds the original number.
    EXPECT_EQ(Side(UnitTeam::Enemy).size(), enemies.size() - 1);
}

// Positions are set by hand and no step runs in between, so the units cannot walk off before the
// distances are compared.
TEST_F(Battle, TheNearestLivingOpponentIsTargetedAndTheEarlierWinsATie) {
    Train(kSpearman, 1);
    Open();
    auto enemies = Side(UnitTeam::Enemy);
    ASSERT_GE(enemies.size(), 2u);
    // Both enemies stand 2 from the point: the one listed first wins.
    enemies[0]->transform().SetPosition({2.f, 1.f, 0.f});
    enemies[1]->transform().SetPosition({-2.f, 1.f, 0.f});
    EXPECT_EQ(BattleHelper::GetClosest({0.f, 1.f, 0.f}, UnitTeam::Enemy, Arena().SpawnedUnits()), enemies[0]);
    // Now 1 away against 2, the later entry wins: the order in the list decides only between equal
    // distances.
    enemies[1]->transform().SetPosition({-1.f, 1.f, 0.f});
    EXPECT_EQ(BattleHelper::GetClosest({0.f, 1.f, 0.f}, UnitTeam::Enemy, Arena().SpawnedUnits()), enemies[1]);
    EXPECT_EQ(BattleHelper::GetClosest({0.f, 1.f, 0.f}, UnitTeam::Player, Arena().SpawnedUnits()), nullptr)
        << "no player unit is deployed";
}

// Follows a won battle from the deployment to the payment. The balances are noted before the arena
// opens, so the rewards are checked as differences.
TEST_F(Battle, AWinPaysOnLeavingAndMovesToTheNextScenario) {
    Train(kSpearman, 4);
    Train(kArcher, 2);
    const double coins = Me().inventory.GetAmount(kCoins);
    const double gems = Me().inventory.GetAmount(kGems);
    Open();
    EXPECT_EQ(Arena().setupError, "");
    Arena().SetSelectedUnitTplID(kSpearman);
    Arena().SpawnPlayerUnit({-10.f, 0.f, 0.f});
    // The first tap used up the four spearmen, so the second deploys the archers without another
    // selection.
    Arena().SpawnPlayerUnit({-14.f, 0.f, 0.f});
    Fight();
    EXPECT_TRUE(Arena().isWin);
    EXPECT_EQ(Me().battleScenarioIndex, 1);
    // A win moves the scenario index from 0 to 1 and leaves the count of fights on the current
    // scenario at 0.
    EXPECT_EQ(Me().battleSquadFightCount, 0);
    EXPECT_TRUE(Windows().IsOpened(WindowID::ArenaWinPopup));
    const WindowDisplay result = Windows().Get(WindowID::ArenaWinPopup)->Display();
    EXPECT_EQ(result.title, "Win");
    ASSERT_FALSE(result.sections.empty());
    EXPECT_EQ(result.sections[0].rows.size(), 2u) << "coins and gems";
    ASSERT_NE(result.FindButton("Claim"), nullptr);
    // The cast is not checked at run time, so it relies on the test host running with the local
    // analytics service.
    auto& analytics = static_cast<engine::LocalAnalytics&>(*game.Engine().Services().analytics);
    std::vector<std::string> fights;
    for (const auto& e : analytics.Events())
        if (e["event"] == "fight_completed") fights.push_back(e["params"].dump());
    // Comparing the whole list also proves that the event was sent exactly once.
    EXPECT_EQ(fights, std::vector<std::string>{R"({"index":"1","count":"1"})"});
    EXPECT_DOUBLE_EQ(Me().inventory.GetAmount(kCoins), coins) << "paid when the popup is left";
    Leave();
    // The payment arrives with the exit, not with the victory: the balance was still unchanged
    // while the popup was open.
    EXPECT_DOUBLE_EQ(Me().inventory.GetAmount(kCoins), coins + 160);
    EXPECT_DOUBLE_EQ(Me().inventory.GetAmount(kGems), gems + 2);
    EXPECT_EQ(ArenaComponent::BattleScenario, nullptr);
    EXPECT_EQ(Me().levels.CurrentLevelId(), 300001u) << "back home";
}

// Only the archers are sent in. The battle is lost once they have fallen, although a living unit
// was left at home.
TEST_F(Battle, ALossMarksTheDeadPaysTheLossRewardsAndStaysOnTheScenario) {
    Me().battleScenarioIndex = 9;
    const auto ids = Train(kArcher, 2);
    Train(kSpearman, 1);
    const double coins = Me().inventory.GetAmount(kCoins);
    Open();
    Arena().SetSelectedUnitTplID(kArcher);
    Arena().SpawnPlayerUnit({-10.f, 0.f, 0.f});
    Fight();
    EXPECT_FALSE(Arena().isWin) << "lost although a spearman was never deployed";
    EXPECT_EQ(Me().battleScenarioIndex, 9);
    // Unlike a win, a loss leaves the scenario index alone and adds one to the count of fights on
    // it.
    EXPECT_EQ(Me().battleSquadFightCount, 1);
    for (uint64_t id : ids) EXPECT_TRUE(Units().datas.at(id).isDead);
    EXPECT_EQ(Units().ReadyUnits().size(), 1u) << "the spearman stays alive and ready";
    ASSERT_EQ(Arena().LostByKind().size(), 1u);
    // The losses are grouped by kind, and the spearman that never fought does not appear among
    // them.
    EXPECT_EQ(Arena().LostByKind()[0], (std::pair<uint64_t, int32_t>{kArcher, 2}));
    const WindowDisplay result = Windows().Get(WindowID::ArenaLosePopup)->Display();
    EXPECT_EQ(result.title, "Battle Lost");
    ASSERT_NE(result.FindButton("Exit"), nullptr);
    Leave();
    // A loss pays too, again only once the popup has been left.
    EXPECT_DOUBLE_EQ(Me().inventory.GetAmount(kCoins), coins + 120);
}

// Covers the ways an index can miss the ordered list: just past its end, far past it, and below
// zero.
TEST_F(Battle, BeyondTheOrderedScenariosARandomOneIsFoughtAndWithoutOneTheArenaStaysShut) {
    // The configuration is handed out as const; the cast lets this test empty the random list
    // further down.
    auto* config = const_cast<BattleScenariosConfig*>(ArenaComponent::Scenarios());
    ASSERT_NE(config, nullptr);
    ASSERT_GE(config->scenarios.size(), 8u);
    // Compared by address, the scenario must be an element of the random list itself, and the
    // first index past the end is treated like a distant one.
    for (int32_t index : {static_cast<int32_t>(config->scenarios.size()), 1000}) {
        const BattleScenario* scenario = config->Get(index);
        ASSERT_NE(scenario, nullptr);
        EXPECT_NE(std::find_if(config->rndScenarios.begin(), config->rndScenarios.end(),
                               [&](const BattleScenario& s) { return &s == scenario; }),
                  config->rndScenarios.end());
    }
    EXPECT_EQ(config->Get(-3), &config->scenarios[0]);
    // Emptying the list invalidates the scenario pointers taken above, so none of them is used
    // from here on.
    config->rndScenarios.clear();
    Me().battleScenarioIndex = static_cast<int32_t>(config->scenarios.size());
    // With a trained unit at hand, the refusal below can only come from the missing scenario.
    Train(kSpearman, 1);
    EXPECT_FALSE(GM::OpenArena(true));
    EXPECT_FALSE(GM::IsSwitching());
    EXPECT_EQ(ArenaComponent::BattleScenario, nullptr);
}

// OpenArena(true) refuses in two cases, with no trained unit and with a dead one, and shows the
// popup both times. The popup's own button then gets through despite the dead.
TEST_F(Battle, OpeningChecksTheTrainedUnitsUnlessTheMissingUnitsPopupSendsThePlayer) {
    EXPECT_FALSE(GM::OpenArena(true)) << "no trained unit";
    game.Frames(2);
    EXPECT_TRUE(Windows().IsOpened(WindowID::UIMissingUnits));
    const WindowDisplay none = Windows().Get(WindowID::UIMissingUnits)->Display();
    EXPECT_EQ(none.text, UIMissingUnitsPopup::kNoUnitsText);
    ASSERT_NE(none.FindButton("Fight"), nullptr);
    EXPECT_FALSE(none.FindButton("Fight")->enabled);
    Windows().Close(WindowID::UIMissingUnits);
    game.Frames(30);

    const auto archers = Train(kArcher, 2);
    Train(kSpearman, 1);
    // Still 600 seconds from ready, this unit must not turn up in the popup, so the living
    // spearmen stay at "1".
    Units().TrainNewUnit(kSpearman, 600);  // in training: not counted
    Units().datas.at(archers[0]).isDead = true;
    Units().datas.at(archers[1]).isDead = true;
    // Set behind the rules' back: announce the change as the rules do.
    Events::OnUnitStatusChanged.Raise(0);
    EXPECT_FALSE(GM::OpenArena(true)) << "a trained unit is dead";
    game.Frames(2);
    const WindowDisplay dead = Windows().Get(WindowID::UIMissingUnits)->Display();
    ASSERT_EQ(dead.sections.size(), 2u);
    // Two dead archers share one row reading "-2", because the rows stand for kinds and not for
    // single units.
    EXPECT_EQ(dead.sections[0].rows.size(), 1u);
    EXPECT_EQ(dead.sections[0].rows[0].value, "-2");
    EXPECT_EQ(dead.sections[1].rows[0].value, "1");
    ASSERT_NE(dead.FindButton("Resurrect"), nullptr);
    // Two dead units cost 20 here, which fits the 30 asked for three in the next test.
    EXPECT_NE(dead.FindButton("Resurrect")->price.find("20"), std::string::npos);
    EXPECT_TRUE(dead.FindButton("Fight")->enabled);

    const auto pressed = Windows().Press("UIMissingUnits", "Fight", {});
    EXPECT_TRUE(pressed.Ok()) << pressed.message;
    EXPECT_TRUE(GM::IsSwitching()) << "the popup's fight does not check again";
}

// One popup stays open through three states: no units at all, only dead ones, and all of them
// raised again. Its flags and portraits have to follow each change.
TEST_F(Battle, TheMissingUnitsPopupShowsTheDeadPerKindAndPricesTheirResurrection) {
    EXPECT_FALSE(GM::OpenArena(true));
    game.Frames(30);  // opened
    auto& popup = *dynamic_cast<UIMissingUnitsPopup*>(Windows().Get(WindowID::UIMissingUnits));
    EXPECT_TRUE(popup.contentNoUnits) << "no trained unit";
    EXPECT_FALSE(popup.contentResurrect);
    EXPECT_TRUE(popup.noUnitsText);
    EXPECT_FALSE(popup.btnFight);
    const auto fight = Windows().Press("UIMissingUnits", "Fight", {});
    // A button that is switched off answers a press with a failure and a reason, so the refusal
    // can be told from an unknown button.
    EXPECT_FALSE(fight.Ok());
    EXPECT_NE(fight.message.find("No unit is alive"), std::string::npos) << fight.message;

    // Trained while the popup is open: it follows the unit events.
    std::vector<uint64_t> fallen = Train(kArcher, 2);
    // The spearman goes in after the two archers, which makes two kinds among the three dead.
    fallen.push_back(Train(kSpearman, 1)[0]);
    for (uint64_t id : fallen) Units().datas.at(id).isDead = true;
    // isDead was written straight into the records, so the event has to be raised by hand for the
    // popup to refresh.
    Events::OnUnitStatusChanged.Raise(0);
    EXPECT_TRUE(popup.contentResurrect);
    EXPECT_FALSE(popup.contentNoUnits);
    EXPECT_TRUE(popup.noUnitsText) << "nobody is alive";
    EXPECT_EQ(popup.deadAvatars[0].txtUnitsLost, "-2");
    EXPECT_EQ(popup.deadAvatars[0].unitConfigID, kArcher);
    EXPECT_EQ(popup.deadAvatars[1].txtUnitsLost, "-1");
    EXPECT_TRUE(popup.deadAvatars[0].objDead);
    // Two kinds fill portraits 0 and 1; the rest must be hidden and not keep an earlier content.
    for (size_t i = 2; i < popup.deadAvatars.size(); ++i) EXPECT_FALSE(popup.deadAvatars[i].shown);
    for (const auto& avatar : popup.aliveAvatars) EXPECT_FALSE(avatar.shown);
    EXPECT_FALSE(popup.btnFight);
    EXPECT_TRUE(popup.btnResurrect);
    EXPECT_DOUBLE_EQ(popup.resurrectAllPrice.amount, 30.0);
    ASSERT_NE(popup.Display().FindButton("Resurrect"), nullptr);
    EXPECT_NE(popup.Display().FindButton("Resurrect")->price.find("30"), std::string::npos);

    // Adds 30 of the item the price names, enough for the purchase whatever the save held before.
    Me().inventory.AddItem(popup.resurrectAllPrice.itemID, 30);
    const auto raised = Windows().Press("UIMissingUnits", "Resurrect", {});
    ASSERT_TRUE(raised.Ok()) << raised.message;
    // The press alone updates the popup, without a frame in between: the dead move to the living
    // side, and the two buttons change places.
    EXPECT_FALSE(popup.btnResurrect);
    EXPECT_TRUE(popup.btnFight);
    EXPECT_FALSE(popup.noUnitsText);
    EXPECT_EQ(popup.aliveAvatars[0].txtUnitsLost, "2");
    EXPECT_FALSE(popup.deadAvatars[0].shown);
}

// Looks at the switch twice: after 20 frames, while the clouds cover the screen, and again once it
// is over and the arena's overlay has replaced the main one.
TEST_F(Battle, TheCloudsCarryTheCaptionAndTheArenaOverlayCountsBothSides) {
    Train(kSpearman, 3);
    ASSERT_TRUE(GM::OpenArena(true));
    game.Frames(20);
    ASSERT_NE(UIClouds::instance, nullptr);
    EXPECT_TRUE(UIClouds::instance->Visible());
    EXPECT_EQ(UIClouds::instance->CaptionText(), "Searching for oponent...");
    for (int i = 0; i < 600 && GM::IsSwitching(); ++i) game.Engine().Step(1.0 / 60);
    ASSERT_NE(ArenaComponent::Instance, nullptr);
    EXPECT_TRUE(Arena().arenaUIShown);
    EXPECT_TRUE(Windows().IsOpened(WindowID::ArenaContainer));
    EXPECT_FALSE(Windows().IsOpened(WindowID::MainContainer));
    Arena().SpawnPlayerUnit({-16.f, 0.f, 0.f});
    const WindowDisplay overlay = Windows().Get(WindowID::ArenaContainer)->Display();
    ASSERT_EQ(overlay.header.size(), 2u);
    // The first header entry counts the player's units, here the three just deployed, and the
    // second the enemies.
    EXPECT_EQ(overlay.header[0].value, "3");
    EXPECT_EQ(overlay.header[1].value, std::to_string(Side(UnitTeam::Enemy).size()));
    EXPECT_FALSE(overlay.title.empty()) << "the opponent's name";
}

// The bar must agree with the arena's selection whichever side changed it, and its rows shrink as
// kinds are deployed.
TEST_F(Battle, TheDeployBarShowsTheKindsLeftAndSelectsOne) {
    Train(kSpearman, 2);
    Train(kArcher, 3);
    Open();
    auto* bar = Windows().Get(WindowID::ArenaUnitsWidget);
    ASSERT_NE(bar, nullptr);
    WindowDisplay display = bar->Display();
    ASSERT_EQ(display.sections.size(), 1u);
    ASSERT_EQ(display.sections[0].rows.size(), 2u);
    // The counts are added up, 2 + 3 = 5, so this check does not depend on which kind comes first.
    int32_t total = 0;
    for (const auto& row : display.sections[0].rows) total += std::stoi(row.value);
    EXPECT_EQ(total, 5);
    EXPECT_TRUE(bar->Press("Select", {"archer"}).Ok());
    EXPECT_EQ(Arena().SelectedUnitTplID(), kArcher);
    display = bar->Display();
    for (const auto& row : display.sections[0].rows)
        EXPECT_EQ(row.selected, row.key == "archer")
            << "the selection mark follows the selected kind: " << row.key;
    // A selection made elsewhere shows from the next frame on.
    Arena().SetSelectedUnitTplID(kSpearman);
    game.Frames(1);
    display = bar->Display();
    ASSERT_EQ(display.sections.size(), 1u);
    for (const auto& row : display.sections[0].rows)
        EXPECT_EQ(row.selected, row.key == "spearman") << row.key;
    // Kinds beyond the bar's slots are not shown.
    auto* slotsWindow = dynamic_cast<UIArenaUnitSlots*>(bar);
    ASSERT_NE(slotsWindow, nullptr);
    auto& slots = *slotsWindow;
    slots.slotCount = 1;
    // slotCount is only read when the slots are filled, so each change to it is followed by a
    // Refresh.
    slots.Refresh();
    display = bar->Display();
    ASSERT_EQ(display.sections.size(), 1u);
    EXPECT_EQ(display.sections[0].rows.size(), 1u);
    slots.slotCount = 4;
    slots.Refresh();
    // Deploying the three archers leaves a single row, the two spearmen, and selecting the archers
    // afterwards has to fail.
    Arena().SetSelectedUnitTplID(kArcher);
    Arena().SpawnPlayerUnit({-16.f, 0.f, 0.f});
    display = bar->Display();
    ASSERT_EQ(display.sections[0].rows.size(), 1u);
    EXPECT_EQ(display.sections[0].rows[0].value, "2");
    EXPECT_FALSE(bar->Press("Select", {"archer"}).Ok()) << "no archer is left";
}

// The clip values are a name, a length and the moment of the hit. With a length of 1 and a hit at
// 0.4, ticks of 0.3, 0.2 and 0.6 bring the clock to 0.3, 0.5 and 1.1: nothing, the hit, then the
// end.
TEST_F(Battle, APlayedClipRaisesItsHitOnceAndItsEndAtItsLength) {
    engine::ClipClock clock;
    int hits = 0;
    int ends = 0;
    clock.onHit = [&] { ++hits; };
    clock.Play(engine::AnimationClip{"attack", 1.f, 0.4f}, [&] { ++ends; });
    clock.Tick(0.3f);
    EXPECT_EQ(hits, 0);
    clock.Tick(0.2f);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(clock.IsPlaying("attack"));
    clock.Tick(0.6f);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(clock.IsPlaying());
    // The clip has a negative hit moment and adds no hit, so the count is still 1 when the looping
    // clip starts.
    clock.Play(engine::AnimationClip{"idle", 0.f, -1.f}, [&] { ++ends; });
    clock.Tick(0.f);
    EXPECT_EQ(ends, 2) << "a clip of no length ends at once";
    clock.Play(engine::AnimationClip{"run", 0.5f, 0.1f}, true);
    // Four ticks of 0.25 make one second, two rounds of a clip 0.5 long. Its two hits and the one
    // from the first clip make 3.
    for (int i = 0; i < 4; ++i) clock.Tick(0.25f);
    EXPECT_EQ(hits, 3) << "a looping clip hits every round";
    EXPECT_TRUE(clock.IsPlaying("run"));
}

// The shot starts on the point it aims at, so the distance to fly is 0 and a share of it could not
// be computed by division. Progress has to be 1 from the start, and the damage has to land on the
// next frame.
TEST_F(Battle, AShotFromItsAimedPointLandsWithoutDividingByZero) {
    Train(kSpearman, 1);
    Open();
    auto enemies = Side(UnitTeam::Enemy);
    ASSERT_FALSE(enemies.empty());
    const float health = enemies[0]->Stats().health;
    auto tmpl = game.Engine().LoadTemplate("Arrow");
    ASSERT_TRUE(tmpl.has_value());
    engine::GameObject& shot = game.Engine().Instantiate(*tmpl, &Arena().gameObject());
    // The position is set before the launch, because the launch takes its starting distance from
    // where the shot stands.
    shot.transform().SetPosition(enemies[0]->Position());
    auto* projectile = shot.GetComponent<ProjectileComponent>();
    ASSERT_NE(projectile, nullptr);
    projectile->Lanunch(enemies[0]->Position(), 5.f, UnitTeam::Enemy);
    EXPECT_FLOAT_EQ(projectile->initialDistance, 0.f);
    EXPECT_FLOAT_EQ(projectile->Progress(), 1.f);
    game.Frames(1);
    EXPECT_FLOAT_EQ(enemies[0]->Stats().health, health - 5.f);
}

// Travelling and opening are separate steps: the call returns true at once, and the window may
// open only after the camera has had time to arrive.
TEST_F(Battle, TheCameraGoesToTheStorageOrThePortBeforeTheirWindowsAndNowhereWithoutThem) {
    game.Frames(10);
    ASSERT_NE(Me().generators.stack, nullptr) << "the home island has a storage";
    EXPECT_TRUE(GM::GoToStackAndOpen());
    EXPECT_FALSE(Windows().IsOpened(WindowID::StackPopup)) << "only once the camera is there";
    game.Frames(60);
    EXPECT_TRUE(Windows().IsOpened(WindowID::StackPopup));
    Windows().Close(WindowID::StackPopup);
    game.Frames(30);
    auto* stack = Me().generators.stack;
    // With the storage unregistered the call has to return false and open nothing later either.
    // The pointer is put back afterwards, so the game goes on with its own storage.
    Me().generators.stack = nullptr;
    EXPECT_FALSE(GM::GoToStackAndOpen());
    game.Frames(60);
    EXPECT_FALSE(Windows().IsOpened(WindowID::StackPopup));
    Me().generators.stack = stack;
    // The port part runs only if the island has a port registered, and otherwise it is passed
    // over.
    if (Me().generators.port) {
        EXPECT_TRUE(GM::GoToPortAndOpen());
        game.Frames(60);
        EXPECT_TRUE(Windows().IsOpened(WindowID::Expeditions));
    }
}

// Two rules of a running battle come first, the distance between bodies and the refusal of a
// second arena; then the round is ended by hand to show that deploying stops with it.
TEST_F(Battle, BodiesOnOnePointArePushedApartAndNothingJoinsAfterTheEnd) {
    Train(kSpearman, 2);
    Train(kArcher, 1);
    Open();
    Arena().SetSelectedUnitTplID(kSpearman);
    Arena().SpawnPlayerUnit({-16.f, 0.f, 0.f});
    auto players = Side(UnitTeam::Player);
    ASSERT_EQ(players.size(), 2u);
    players[1]->transform().SetPosition(players[0]->Position());
    // A single frame has to be enough to bring both bodies at least 0.8 apart.
    game.Frames(1);
    EXPECT_GE(BattleHelper::FlatDistance(players[0]->Position(), players[1]->Position()), 0.8f)
        << "no two bodies stand on one point";
    EXPECT_FALSE(GM::OpenArena(false)) << "a battle runs already";

    // The loop runs over the copy that Side returns, so enemies that leave the arena's own list as
    // they die do not disturb it.
    for (auto* enemy : Side(UnitTeam::Enemy)) enemy->ApplyDamage(1e6f);
    ASSERT_TRUE(Arena().roundEnded);
    EXPECT_TRUE(Arena().isWin);
    // The archer has not been deployed yet, so only the end of the round can keep it out.
    Arena().SpawnPlayerUnit({-16.f, 0.f, 0.f});
    EXPECT_EQ(Side(UnitTeam::Player).size(), 2u) << "the archer stays out of an ended battle";
}

// Loads each scenario's squad as the game would find it, by template name, and measures it. A
// misspelt name, an empty squad or a step down in difficulty fails with the scenario's name in the
// trace.
TEST_F(Battle, EveryShippedScenarioHasASquadOnTheArenaAndTheOrderedOnesGrow) {
    const auto* config = ArenaComponent::Scenarios();
    ASSERT_NE(config, nullptr);
    ASSERT_GE(config->scenarios.size(), 8u);
    ASSERT_FALSE(config->rndScenarios.empty());
    // A squad's size and multiplier: neither falls from one battle to the next, and one rises.
    struct Strength {
        size_t count = 0;
        float mlt = 0.f;
    };
    auto strength = [&](const BattleScenario& scenario, const std::string& what) {
        SCOPED_TRACE(what + " " + scenario.enemySquad);
        EXPECT_EQ(scenario.levelTplID, 300003u) << "fought on the arena island";
        std::string error;
        auto tmpl = game.Engine().LoadTemplate(scenario.enemySquad, &error);
        EXPECT_TRUE(tmpl.has_value()) << error;
        // Without a template there is nothing to instantiate. The zero strength handed back keeps
        // the loop going over the remaining scenarios.
        if (!tmpl) return Strength{};
        engine::GameObject& squad = game.Engine().Instantiate(*tmpl);
        const auto* component = squad.GetComponent<UnitSquadComponent>();
        EXPECT_NE(component, nullptr);
        EXPECT_NE(component ? component->unitConfig.Get() : nullptr, nullptr);
        std::vector<UnitController*> bodies;
        squad.GetComponentsInChildren(bodies, true);
        EXPECT_FALSE(bodies.empty());
        game.Engine().Destroy(squad);
        // A scenario may leave out its own win rewards only if the configuration has default ones
        // to fall back on.
        EXPECT_TRUE(scenario.winRewards.has_value() || !config->defaultRewards.rewards.empty());
        return Strength{bodies.size(), component ? component->statsMlt : 0.f};
    };
    // Starts at zero units and a zero multiplier, so the first scenario is compared with nothing
    // and passes as soon as it has a unit.
    Strength previous;
    for (const auto& scenario : config->scenarios) {
        const Strength now = strength(scenario, "ordered");
        EXPECT_GE(now.count, previous.count) << scenario.enemySquad;
        EXPECT_GE(now.mlt, previous.mlt) << scenario.enemySquad;
        // Neither value may fall, and one has to rise: from 3 units at 1.0 to 3 at 1.2 is a step
        // up, while 4 at 0.9 fails the check on the multiplier.
        EXPECT_TRUE(now.count > previous.count || now.mlt > previous.mlt)
            << scenario.enemySquad << " is no harder";
        previous = now;
    }
    // previous is not updated here, so each random scenario is held against the last ordered one
    // and not against its neighbour.
    for (const auto& scenario : config->rndScenarios) {
        const Strength now = strength(scenario, "random");
        EXPECT_GE(now.count, previous.count) << scenario.enemySquad;
        EXPECT_GE(now.mlt, previous.mlt) << scenario.enemySquad;
    }
}

}  // namespace archipel::battle_test

namespace archipel::battle_test {

// Sixty frames of 1/60 s reach a moment of 1 s although their single-precision sum falls short
// of it, so at 60 frames a second a spearman strikes once a second, as its figures say (it struck
// 40 times a minute when the sum had to pass the moment). The decision timer restarts from 0 on
// the frame it fires, as the battle rules say, so a lower frame rate never strikes more often.
TEST_F(Battle, AUnitStrikesOnceASecondAtSixtyFramesAndNeverMoreOftenAtLowerRates) {
    // With only one attacker, the health the enemies lose measures its strikes and nothing else.
    Train(kSpearman, 1);
    Open();
    Arena().SetSelectedUnitTplID(kSpearman);
    Arena().SpawnPlayerUnit({-10.f, 0.f, 0.f});
    auto players = Side(UnitTeam::Player);
    auto enemies = Side(UnitTeam::Enemy);
    ASSERT_EQ(players.size(), 1u);
    ASSERT_FALSE(enemies.empty());
    // Enemies that neither fall nor hurt: the spearman hits one after the other for the whole test.
    UnitController& spearman = *players[0];
    // Writing the current stats directly keeps both sides standing: the enemies deal no damage and
    // have far more health than the spearman takes off during the test.
    for (auto* enemy : enemies) {
        enemy->currentStats.damage = 0.f;
        enemy->currentStats.health = 1e6f;
    }
    auto health = [&] {
        // Summed over all enemies, because it does not matter which of them the spearman is
        // striking.
        double sum = 0.0;
        for (auto* enemy : enemies) sum += enemy->Stats().health;
        return sum;
    };
    // The walk up to the enemy is left out of the measurement, otherwise the first minute would
    // hold fewer strikes.
    game.Engine().Advance(20.0, 60.0);  // the sides meet
    // Turns lost health into a number of strikes: 600 lost at 10 damage a strike would be 60. The
    // battle goes on between calls, so each one notes the health afresh.
    auto hitsIn = [&](double seconds, double fps) {
        const double before = health();
        game.Engine().Advance(seconds, fps);
        return static_cast<float>((before - health()) / spearman.Stats().damage);
    };
    const float at60 = hitsIn(60.0, 60.0);
    // One strike a second makes 60 in a minute; the tolerance allows for strikes that fall just
    // inside or outside the measured span.
    EXPECT_NEAR(at60, 60.f, 1.5f);
    // Longer frames can only delay a strike, so the count at 10 and 5 frames a second may be
    // lower, but not more than one above the count at 60.
    for (const double fps : {10.0, 5.0})
        EXPECT_LE(hitsIn(60.0, fps), at60 + 1.f) << "at " << fps << " frames a second";
}

}  // namespace archipel::battle_test
