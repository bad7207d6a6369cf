/*
 * Exercises the locked lands of the home island: the level gate, payment by instalments, the
 * unlock and its effects, the world map window, the analytics report and a restart. Goods move
 * from the player's inventory into a land's `payedAmount` through `PayIn`, and the popup opened
 * from the bridge works on that same record. `TryUnlock` then opens the land, which clears the
 * bridge's clouds and lifts the land condition from its plots. The helpers reach the game through
 * statics such as `App::Player`, so a `TestGame` must be running before they are called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/MasterConfig.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "core/ui/WindowManager.h"
#include "engine/Platform.h"
#include "game/generators/GeneratorConfig.h"
#include "game/levels/BridgeComponent.h"
#include "game/levels/LandManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSlotComponent.h"
#include "game/levels/UIBridgeWidget.h"
#include "game/levels/UIWorldMapWindow.h"
#include "game/levels/WorldMapLevelSlot.h"
#include "game/rewards/UIPayPopup.h"
#include "tests/support/TestHost.h"

namespace archipel::lands_test {

constexpr uint64_t kShore = 320001;  // level 2: 30 wood, 20 stone
constexpr uint64_t kHills = 320002;  // level 4
constexpr uint64_t kWood = 110001;
constexpr uint64_t kStone = 110002;
constexpr uint64_t kExp = 100003;

// The shipped home island with its two locked lands.
class Lands : public ::testing::Test {
protected:
    // As a member it is constructed before the fixture's constructor body, which already steps
    // frames on it. Each test gets a fixture, and so a game, of its own.
    testing::TestGame game;

    Lands() { game.Frames(10); }
    static Player& P() { return *App::Player; }
    static LandManager& M() { return App::Player->lands; }
    // Experience is an inventory item, and adding it raises the level at once, with no frame in
    // between. The amount is one threshold from the current level, so the result is level 2 only
    // for a player still on level 1.
    static void ReachLevel2() { P().inventory.AddItem(kExp, P().playerExperience.CurrentThreshold()); }
    // Returns the first bridge tied to the land, or null, which lets tests use it as an existence
    // check too.
    static BridgeComponent* Bridge(uint64_t land) {
        for (auto* bridge : BridgeComponent::All())
            if (bridge->landConfig == land) return bridge;
        return nullptr;
    }
    static LevelSlotComponent* Plot(int32_t index) { return LevelManager::GetSlotCompoenent(index); }
    static UIPayPopup* Popup() {
        // The popup is also handed out while closed, so tests can check that `IsOpen()` is false.
        // The cast gives null if the window has another type.
        return dynamic_cast<UIPayPopup*>(WindowManager::Instance()->Get(WindowID::UIPayPopup));
    }
    static UIBridgeWidget* Widget(uint64_t land) {
        auto* bridge = Bridge(land);
        // A missing bridge, child object or component each ends in null, so one check by the
        // caller covers the whole chain.
        auto* object = bridge ? bridge->gameObject().Find("Widget") : nullptr;
        return object ? object->GetComponent<UIBridgeWidget>() : nullptr;
    }
};

TEST_F(Lands, ANewGameHasTheLandsLockedUnderCloudsWithTheirPlotsUnavailable) {
    ASSERT_EQ(M().datas.size(), 2u);
    for (uint64_t land : {kShore, kHills}) {
        EXPECT_FALSE(M().IsUnlocked(land));
        ASSERT_NE(Bridge(land), nullptr);
        EXPECT_TRUE(Bridge(land)->CloudsShown());
    }
    // These plots sit behind the locked lands; plot 1 is the control that shows unavailability
    // comes from the land and not from the fresh game.
    for (int32_t index : {10, 14, 15}) {
        ASSERT_NE(Plot(index), nullptr) << index;
        EXPECT_FALSE(Plot(index)->IsAvailable()) << index;
    }
    EXPECT_TRUE(Plot(1)->IsAvailable());
}

TEST_F(Lands, TheLevelRequirementGatesPaymentAndTheLabelSaysWhatIsNeeded) {
    EXPECT_FALSE(M().CanBeUnlocked(kShore));
    P().inventory.AddItem(kWood, 10);
    // Ten wood is held, so stock cannot be the reason for the refusal. The unchanged amount below
    // shows that the level is checked before goods are taken.
    const auto refused = M().PayIn(kShore, kWood);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Reason().find("level 2"), std::string::npos) << refused.Reason();
    EXPECT_EQ(P().inventory.GetAmount(kWood), 10.0) << "nothing moved";
    auto* widget = Widget(kShore);
    ASSERT_NE(widget, nullptr);
    // Refreshed by hand, so the label matches the state at this point whenever the widget would
    // next update itself.
    widget->Refresh();
    EXPECT_TRUE(widget->visible);
    EXPECT_EQ(widget->text, "Req 2 lvl");
    EXPECT_TRUE(widget->greyed);
    EXPECT_FALSE(widget->notify) << "a player too low is not invited";

    // A tap on the bridge opens nothing while the level is too low, and the pay window at level 2.
    Bridge(kShore)->OnTap();
    // Gives a popup time to appear; a check straight after the tap could pass merely because
    // nothing had opened yet.
    game.Frames(30);
    EXPECT_FALSE(Popup()->IsOpen());
    ReachLevel2();
    EXPECT_TRUE(M().CanBeUnlocked(kShore));
    Bridge(kShore)->OnTap();
    game.Frames(60);
    EXPECT_TRUE(Popup()->IsOpen());
    EXPECT_EQ(Popup()->txtTitle, "Bridge to Sunny Shore");
    EXPECT_EQ(Popup()->requiredList.items.size(), 2u) << "the land's price";
    // Compares addresses, not contents: the popup has to work on the land's own record for
    // payments to outlast the window.
    EXPECT_EQ(Popup()->payedList(), &M().Find(kShore)->payedAmount) << "paid into the land's record";
    widget->Refresh();
    // The label counts goods paid in full, not units, so it reads 0 of the two goods. The ten wood
    // from the start of the test is still held.
    EXPECT_EQ(widget->text, "0/2");
    EXPECT_FALSE(widget->greyed);
    EXPECT_TRUE(widget->notify) << "wood is held and still missing";
}

TEST_F(Lands, PaymentsAreKeptBetweenVisitsAndOnlyWhatIsMissingAndHeldMoves) {
    ReachLevel2();
    P().inventory.AddItem(kWood, 12);
    // An explicit amount moves just that much, 5 of the 12 wood. Without one, the call takes the
    // smaller of what is missing and what is held: min(25, 7) = 7, which brings the record to 12
    // and the stock to 0.
    ASSERT_TRUE(M().PayIn(kShore, kWood, 5.0));
    EXPECT_EQ(M().Find(kShore)->payedAmount.GetAmount(kWood), 5.0);
    EXPECT_EQ(P().inventory.GetAmount(kWood), 7.0);
    ASSERT_TRUE(M().PayIn(kShore, kWood));
    EXPECT_EQ(M().Find(kShore)->payedAmount.GetAmount(kWood), 12.0);
    EXPECT_EQ(P().inventory.GetAmount(kWood), 0.0);

    struct Case {
        uint64_t land;
        uint64_t item;
        const char* reason;
    };
    P().inventory.AddItem(kWood, 20);
    // Each row triggers a different refusal: nothing held, an item outside the price, a level too
    // low, an unknown land. The wood added above keeps the hills row from failing on stock.
    const Case refusals[] = {{kShore, kStone, "Not in stock"},
                             {kShore, 120001, "asks for no"},
                             {kHills, kWood, "level 4"},
                             {999, kWood, "no land"}};
    for (const auto& c : refusals) {
        const auto result = M().PayIn(c.land, c.item);
        EXPECT_FALSE(result) << c.reason;
        EXPECT_NE(result.Reason().find(c.reason), std::string::npos) << result.Reason();
    }
    // Only what is missing is taken: 18 more of 30.
    ASSERT_TRUE(M().PayIn(kShore, kWood));
    EXPECT_EQ(M().Find(kShore)->payedAmount.GetAmount(kWood), 30.0);
    EXPECT_EQ(P().inventory.GetAmount(kWood), 2.0);
    const auto again = M().PayIn(kShore, kWood);
    EXPECT_NE(again.Reason().find("paid up"), std::string::npos) << again.Reason();
    EXPECT_FALSE(M().PayIn(kShore, kWood, 0.0));
    // The pair is goods paid in full, then goods asked for: wood stands at 30 of 30, stone at 0 of
    // 20.
    EXPECT_EQ(M().Progress(kShore), std::make_pair(1, 2));
}

TEST_F(Lands, ThePayWindowShowsEachGoodAndUnlocksOnlyWhenAllIsPaid) {
    ReachLevel2();
    P().inventory.AddItem(kWood, 10);
    Bridge(kShore)->OnTap();
    game.Frames(60);
    auto* popup = Popup();
    ASSERT_TRUE(popup->IsOpen());
    WindowDisplay display = popup->Display();
    EXPECT_EQ(display.title, "Bridge to Sunny Shore");
    ASSERT_EQ(display.sections.size(), 1u);
    ASSERT_EQ(display.sections[0].rows.size(), 2u);
    // `wood`, `stone` and `pay` point into `display`. Assigning a new display later replaces those
    // rows, so they must not be read after that; the later checks index into `display` again.
    const auto& wood = display.sections[0].rows[0];
    EXPECT_EQ(wood.key, "wood");
    EXPECT_EQ(wood.progressText, "0/30");
    ASSERT_EQ(wood.buttons.size(), 1u);
    // The label offers what a press can move: 10 held against 30 missing gives 10.
    EXPECT_EQ(wood.buttons[0].label, "Add 10");
    const auto& stone = display.sections[0].rows[1];
    ASSERT_EQ(stone.buttons.size(), 1u);
    EXPECT_EQ(stone.buttons[0].label, "Not in stock");
    EXPECT_FALSE(stone.buttons[0].enabled);
    const auto* pay = display.FindButton("Pay");
    ASSERT_NE(pay, nullptr);
    EXPECT_FALSE(pay->enabled);
    EXPECT_FALSE(popup->Press("Pay").Ok());

    // The argument is the row's key, which selects the good to pay in.
    ASSERT_TRUE(popup->Press("Add", {"wood"}).Ok());
    display = popup->Display();
    EXPECT_EQ(display.sections[0].rows[0].progressText, "10/30");
    EXPECT_FALSE(M().IsUnlocked(kShore));

    // The rest in a later visit: the window closes, the payment stays.
    WindowManager::Instance()->Close(WindowID::UIPayPopup);
    game.Frames(30);
    // Written straight into the record, bypassing the inventory and the checks of `PayIn`. With
    // the 10 wood paid before, this makes 30 wood and 20 stone, the full price.
    M().Find(kShore)->payedAmount.Add(ItemAmount(kWood, 20));
    M().Find(kShore)->payedAmount.Add(ItemAmount(kStone, 20));
    Bridge(kShore)->OnTap();
    game.Frames(60);
    ASSERT_TRUE(popup->IsOpen());
    display = popup->Display();
    EXPECT_TRUE(display.sections[0].rows[0].buttons.empty()) << "a paid good has no Add";
    EXPECT_EQ(display.sections[0].rows[0].detail, "Paid");
    EXPECT_TRUE(display.FindButton("Pay")->enabled);

    // Declared before the subscription whose handler refers to it, so it is destroyed after it.
    int unlockedEvents = 0;
    Subscription counting(Events::OnLandUnlocked, [&](LandData&) { ++unlockedEvents; });
    EXPECT_FALSE(Plot(10)->IsAvailable());
    ASSERT_TRUE(popup->Press("Pay").Ok());
    EXPECT_TRUE(M().IsUnlocked(kShore));
    EXPECT_EQ(unlockedEvents, 1);
    // The unlock and its event are complete when `Press` returns; these frames are for the popup
    // to finish closing.
    game.Frames(120);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(Bridge(kShore)->CloudsShown());
    // Plot 10 waits for plot 3 as well; its land condition is gone at once.
    P().levels.BuyLevelSlot(3, false);
    EXPECT_TRUE(Plot(10)->IsAvailable());
    auto* widget = Widget(kShore);
    widget->Refresh();
    EXPECT_FALSE(widget->visible);

    // True also comes back for a land that is already open, so the result does not tell a new
    // unlock from an old one; the event does.
    EXPECT_TRUE(M().TryUnlock(kShore));
    EXPECT_EQ(unlockedEvents, 1) << "unlocking again raises nothing";
}

TEST_F(Lands, PlotsOfALandBecomeAvailableAtTheUnlockWithoutAnInventoryChange) {
    ASSERT_FALSE(Plot(14)->IsAvailable());
    auto* content = Plot(14)->gameObject().Find("Content");
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->ActiveSelf());
    // This player has neither reached level 4 nor paid anything, yet the call succeeds. Level and
    // price are enforced by `PayIn` and the popup's Pay button, so a caller of `TryUnlock` has to
    // check them first.
    ASSERT_TRUE(M().TryUnlock(kHills));
    // No frame runs after the unlock, so the plot and its content have to change within the call
    // itself.
    EXPECT_TRUE(Plot(14)->IsAvailable());
    EXPECT_TRUE(content->ActiveSelf()) << "refreshed on the unlock itself";
    EXPECT_FALSE(Bridge(kHills)->CloudsShown());
}

TEST_F(Lands, TheWorldMapListsItsPlacesWhileOpenAndOpensTheArenaFromThem) {
    auto& windows = *WindowManager::Instance();
    auto* map = windows.Get<UIWorldMapWindow>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(WorldMapLevelSlot::All().empty()) << "the map's scene is loaded only while it shows";
    ASSERT_TRUE(windows.Open(*map));
    game.Frames(30);
    const WindowDisplay display = map->Display();
    EXPECT_EQ(display.title, "World Map");
    ASSERT_EQ(display.sections.size(), 1u);
    const auto& rows = display.sections[0].rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].label, "Home Island");
    EXPECT_EQ(rows[0].value, "Discovered");
    EXPECT_EQ(rows[1].label, "Arena");
    EXPECT_EQ(rows[1].value, "Undiscovered");
    // An undiscovered place still has a button that opens it. Its argument "1" is accepted, while
    // "5" is refused with just two places listed.
    ASSERT_EQ(rows[1].buttons.size(), 1u);
    EXPECT_EQ(rows[1].buttons[0].args, std::vector<std::string>{"1"});
    EXPECT_TRUE(map->Press("Open", {"1"}).Ok());
    EXPECT_FALSE(map->Press("Open", {"5"}).Ok());
    windows.Close(*map);
    game.Frames(60);
    EXPECT_TRUE(WorldMapLevelSlot::All().empty());
}

TEST_F(Lands, EveryLandIsPaidInGoodsTheIslandMakesAndHasPlotsAndABridge) {
    // Holds the items that generator configs produce; a land priced in something else could not be
    // paid from the island's production.
    std::set<uint64_t> made;
    for (auto* config : MasterConfig::Current()->GetAll<GeneratorConfig>())
        made.insert(config->producedItem.id);
    // An empty `datas` would let this loop pass without checking anything; the first test of the
    // fixture pins its size to two.
    for (auto& [id, land] : M().datas) {
        const auto* config = land.Config();
        ASSERT_NE(config, nullptr);
        EXPECT_FALSE(config->unlockPrice.items.empty()) << config->name;
        for (const auto& price : config->unlockPrice.items) {
            EXPECT_TRUE(made.count(price.itemID)) << config->name << " asks for " << price.itemID;
            EXPECT_GT(price.amount, 0.0) << config->name;
            EXPECT_EQ(price.amount, std::round(price.amount)) << "whole goods";
        }
        EXPECT_NE(Bridge(id), nullptr) << config->name;
        int plots = 0;
        // The comparison adds 0 or 1, so the sum counts the plots tied to this land.
        for (auto* slot : LevelManager::SlotComponents()) plots += slot->landConfig == id;
        EXPECT_GE(plots, 2) << config->name;
        EXPECT_EQ(Lang::GetText(config->unlockText).find("_[!!!]"), std::string::npos) << "translated";
    }
}

TEST_F(Lands, AnUnlockIsReportedOnceWithTheLandsSanitisedTitle) {
    // The cast is unchecked and relies on the test game using `LocalAnalytics`, which keeps its
    // events readable.
    auto& analytics = static_cast<engine::LocalAnalytics&>(*game.Engine().Services().analytics);
    // Collects copies afresh on each call, so the last check also covers events logged after
    // `sent` was taken.
    auto reports = [&analytics] {
        std::vector<nlohmann::ordered_json> out;
        for (auto& e : analytics.Events())
            if (e["event"] == "land_unlocked") out.push_back(e);
        return out;
    };
    ASSERT_TRUE(M().TryUnlock(kShore));
    ASSERT_TRUE(M().TryUnlock(kShore));
    const auto sent = reports();
    ASSERT_EQ(sent.size(), 1u);
    // The title is reported in lower case without its space: "Sunny Shore" becomes "sunnyshore".
    EXPECT_EQ(sent[0].dump().find("\"name\":\"sunnyshore\"") != std::string::npos, true) << sent[0].dump();
    EXPECT_FALSE(M().TryUnlock(999)) << "no such land";
    EXPECT_EQ(reports().size(), 1u);
}

// A plain test without the fixture, because it starts three games in turn on one save folder.
TEST(LandsRestart, ALandPaidInTwoInstalmentsIsKeptAcrossARestart) {
    testing::TempFolder folder;
    {
        // The enclosing braces destroy this game before the next one starts, so the later game has
        // to get its state from the folder.
        testing::TestGame game(folder.Path());
        game.Frames(10);
        App::Player->inventory.AddItem(kExp, App::Player->playerExperience.CurrentThreshold());
        App::Player->inventory.AddItem(kWood, 15);
        ASSERT_TRUE(App::Player->lands.PayIn(kShore, kWood));
        ASSERT_TRUE(App::SaveManager->Save());
    }
    {
        testing::TestGame game(folder.Path());
        game.Frames(10);
        auto& lands = App::Player->lands;
        EXPECT_EQ(lands.Find(kShore)->payedAmount.GetAmount(kWood), 15.0);
        App::Player->inventory.AddItem(kWood, 15);
        App::Player->inventory.AddItem(kStone, 20);
        // No experience is added in this session: the payment passes the level gate because the
        // level was restored too. 15 of 30 wood was missing, and 15 is held.
        ASSERT_TRUE(lands.PayIn(kShore, kWood));
        ASSERT_TRUE(lands.PayIn(kShore, kStone));
        ASSERT_TRUE(lands.IsPayedUp(kShore));
        ASSERT_TRUE(lands.TryUnlock(kShore));
        ASSERT_TRUE(App::SaveManager->Save());
    }
    testing::TestGame game(folder.Path());
    game.Frames(10);
    EXPECT_TRUE(App::Player->lands.IsUnlocked(kShore));
    EXPECT_FALSE(App::Player->lands.IsUnlocked(kHills));
    // Starts as true so that the final check fails if no bridge for the land is found.
    bool cloudsShown = true;
    for (auto* bridge : BridgeComponent::All())
        if (bridge->landConfig == kShore) cloudsShown = bridge->CloudsShown();
    EXPECT_FALSE(cloudsShown);
}

}  // namespace archipel::lands_test
