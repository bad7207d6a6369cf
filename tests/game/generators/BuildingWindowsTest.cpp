/*
 * Checks the building window with its figure rows and buttons, plus the new building notice and
 * the toast. The fixture puts typed windows into the scene, and tests place buildings with Build,
 * open the window through the building's slot and read it back as JSON, button states or the
 * player's Display. Presses go through the window manager, which refuses hidden and disabled
 * buttons. Game state is often edited directly, on the shared kind for all its buildings or on one
 * building's data, followed by frames where the window needs them to catch up. Tutorial and
 * advertisement settings are global, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/language/Lang.h"
#include "core/timers/Epoch.h"
#include "core/ui/AdsAvailability.h"
#include "core/ui/UIConfirmPopup.h"
#include "core/ui/UISpriteText.h"
#include "core/ui/WindowDisplay.h"
#include "core/ui/WindowManager.h"
#include "engine/AdMediation.h"
#include "game/generators/InfoBox.h"
#include "game/generators/UIBuildingPopup.h"
#include "game/generators/UIBuildingStatSlot.h"
#include "game/generators/UIGeneratorTabComponent.h"
#include "game/generators/UINewBuildingInfoPopup.h"
#include "game/generators/UIOfflineIncomePopup.h"
#include "game/rewards/Ads.h"
#include "game/tutorial/TutorialData.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/game/generators/ProductionFixture.h"
#include "tests/support/ContentIds.h"

namespace archipel::testing {
namespace building_windows_test {

using namespace content_ids;

// The shipped game with a building placed and its window model in the scene, a rewarded
// advertisement service that pays out at once (unless told otherwise) and no tutorial running.
class BuildingWindow : public ProductionFixture {
protected:
    // Belongs to the scene, not to the fixture. SetUp fills it in before a test body runs.
    UIBuildingPopup* popup = nullptr;
    // Pointing currentTutorial at this record is what makes a tutorial count as running. Its
    // content is never filled in here.
    TutorialData runningTutorial;

    // Names the shipped initial tutorial and puts its record in the given state.
    void SetInitialTutorialCompleted(bool completed) {
        // The assertion below leaves just this helper, not the calling test. The two static
        // settings made here stay in force until TearDown puts them back.
        const auto all = MasterConfig::Current()->GetAll<TutorialConfig>();
        ASSERT_FALSE(all.empty());
        TutorialManager::runTutorials = true;
        TutorialHelper::SetInitialTut(all.front());
        player.tutorial.GetDataByTemplateID(all.front()->id, true)->isCompleted = completed;
    }

    void SetUp() override {
        ProductionFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the window would be installed into a half-built game.
        if (HasFatalFailure()) return;
        popup = InstallWindow<UIBuildingPopup>(WindowID::BuildingPopup, "BuildingPopup");
        ASSERT_NE(popup, nullptr);
    }

    void TearDown() override {
        // Cleared while runningTutorial still exists, so the player's data is not left pointing at
        // a destroyed member.
        player.tutorial.currentTutorial = nullptr;
        // Names the class although the fixture has a method called Ads: a name in front of :: is
        // looked up among types and namespaces, so the method does not hide it.
        Ads::watchRewarded = &Ads::Watch;
        TutorialHelper::SetInitialTut(nullptr);
        TutorialManager::runTutorials = false;
        AdsAvailability::SetReadyCheckQuietly(nullptr);
    }

    WindowManager& Windows() { return *WindowManager::Instance(); }
    // The cast is unchecked and relies on the test game running with the local advertisement
    // service. That service lets a test finish, close or fail an advertisement by hand.
    engine::LocalAdMediation& Ads() {
        return static_cast<engine::LocalAdMediation&>(*game.Engine().Services().ads);
    }

    // The window of type T under `id`: the scene's own when it already is one, else a T put in
    // place of the plain window object the scene authors (or in a new object when it has none).
    template <class T>
    T* InstallWindow(WindowID id, const std::string& objectName) {
        auto& windows = Windows();
        UIWindow* authored = windows.Get(id);
        // Already the right type: returned untouched, so calling this again for the same window
        // does no harm.
        if (auto* typed = dynamic_cast<T*>(authored)) return typed;
        engine::GameObject* object = nullptr;
        nlohmann::json fields = {{"windowType", "Popup"}, {"id", static_cast<int>(id)}};
        if (authored) {
            // The object and the setting are read out before the old window is destroyed, since
            // authored must not be used after that. The object itself is kept and gets the new
            // component.
            object = &authored->gameObject();
            fields["closeOnPopupBGTapped"] = authored->closeOnPopupBGTapped;
            game.Engine().Destroy(*authored);
            // Carries out the destruction now, so the old window is gone before the new one
            // registers under the same id.
            game.Engine().FlushDestroyed();
        } else {
            object = &game.Engine().CreateObject(objectName, windows.parent.Get());
            // Switched off before the component is added, so a new window begins on an inactive
            // object.
            object->SetActive(false);
        }
        auto& window = object->AddComponent<T>();
        // Loading comes before registering: RegisterWindows takes no argument, so the window has
        // to be in the scene with its id already set.
        window.Load(fields);
        windows.RegisterWindows();
        return &window;
    }

    // Opens the window as a tap or a hold on the building does, and waits for its opening.
    void Open(GeneratorSlot& slot) {
        // The slot hands itself to the window, which the last assertion confirms. A failed
        // assertion here ends the helper but not the test that called it.
        slot.OpenBuildingWindow();
        game.Frames(30);
        ASSERT_TRUE(popup->IsOpen());
        ASSERT_EQ(popup->GetGeneratorSlot(), &slot);
    }

    // Takes the route of a real press, so the result tells whether the button was hidden or
    // disabled. Calling a handler such as OnClickMotivate directly skips those checks.
    ButtonPressResult Press(const std::string& button) { return Windows().Press("BuildingPopup", button); }
    WindowButtonState Button(const std::string& name) {
        const WindowButton* button = popup->FindButton(name);
        // A missing button is reported as a failure and yields a default state, so the caller can
        // go on without a null pointer.
        EXPECT_NE(button, nullptr) << name;
        return button ? popup->StateOf(*button) : WindowButtonState{};
    }
    // Built afresh on each call. A test that stores the result holds a snapshot and has to call
    // again after a change.
    nlohmann::ordered_json Tab() { return popup->GetGeneratorTabComponent()->Describe(); }
    // The row of a figure, as the window describes it.
    nlohmann::ordered_json Row(const std::string& figure) {
        // Kept in a named variable because the loop refers into it: looping over Tab()["figures"]
        // directly would iterate a temporary that is already destroyed.
        const auto tab = Tab();
        for (const auto& row : tab["figures"])
            if (row["figure"] == figure) return row;
        ADD_FAILURE() << "no row " << figure;
        return {};
    }
    // The values in row order, which makes them comparable with one list of six texts.
    std::vector<std::string> RowValues() {
        std::vector<std::string> values;
        const auto tab = Tab();
        for (const auto& row : tab["figures"]) values.push_back(row["value"].get<std::string>());
        return values;
    }

    // The text of a figure that has just changed: Green("11", "+1") is 11 followed by (+1) inside
    // the colour tag.
    static std::string Green(const std::string& value, const std::string& change) {
        return value + " <color=#B7FF58>(" + change + ")</color>";
    }
};

// ---------------------------------------------------------------- texts and buttons

TEST_F(BuildingWindow, TheTextsAndButtonStatesOfTheBuildingWindow) {
    // Gates one figure above the player's level, so the row shows its requirement while the other
    // rows stay open.
    producer->WorkerCount.requiredPlayerLevel = 5;
    auto& slot = Build(*producer);
    Open(slot);

    const auto content = popup->Describe()["content"];
    EXPECT_EQ(content["title"], Lang::GetText(producer->title));
    const auto tab = Tab();
    EXPECT_EQ(tab["title"], Lang::GetText(producer->title));
    EXPECT_EQ(tab["layout"], "producer");
    EXPECT_EQ(tab["product"]["item"], producer->producedItem.id);
    EXPECT_EQ(tab["product"]["amount"], "1");
    EXPECT_TRUE(tab["inputs"].empty());
    EXPECT_EQ(tab["status"], "Producing");
    EXPECT_TRUE(tab["wheelPlaying"]);
    // The kind produces one unit in a cycle of 5 seconds and stores 10, and the row values 1, 5
    // and 10 below are these same figures.
    EXPECT_EQ(tab["speed"], IntExtensions::Time(5.0, false));
    EXPECT_EQ(tab["capacity"], "0/10");
    EXPECT_FALSE(tab["full"]);
    EXPECT_EQ(tab["icon"], slot.GetGenerator()->GetCurrentIcon());

    // The six rows in their order, each with its level, value and price.
    std::vector<std::string> figures;
    for (const auto& row : tab["figures"]) figures.push_back(row["figure"]);
    EXPECT_EQ(figures, (std::vector<std::string>{"ProductionPerCycle", "ProductionTime", "Capacity",
                                                 "WorkerCount", "WorkerSpeed", "WorkerSentRate"}));
    EXPECT_EQ(RowValues(), (std::vector<std::string>{"1", "5", "10", "0", "5", "1"}));
    const auto capacity = Row("Capacity");
    EXPECT_EQ(capacity["title"], Lang::GetText(producer->Capacity.title));
    EXPECT_EQ(capacity["level"], "Lvl 0");
    EXPECT_EQ(capacity["upgrade"]["label"],
              "<sprite=" + std::to_string(UISpriteText::Index(kCoins)) + "> " +
                  NumberUtils::ToPrice(slot.GetGenerator()->Capacity.UpgradePrice().amount));
    EXPECT_TRUE(capacity["upgrade"]["interactable"]);
    EXPECT_FALSE(capacity["requirement"]["visible"]);
    EXPECT_EQ(Row("WorkerCount")["requirement"]["text"], "Required Level 5");
    EXPECT_TRUE(Row("WorkerCount")["requirement"]["visible"]);
    EXPECT_EQ(tab["quickUpgrades"].size(), 3u);
    EXPECT_EQ(tab["quickUpgrades"][2]["figure"], "Capacity");
    // The shortcut and the row describe the same upgrade, so their price labels have to agree.
    EXPECT_EQ(tab["quickUpgrades"][2]["label"], capacity["upgrade"]["label"]);
    EXPECT_FALSE(tab["currencies"].empty());

    for (const auto& [name, label] : std::vector<std::pair<std::string, std::string>>{
             {"sell", "Demolish"}, {"motivate", "Motivate"}, {"pause", "Pause"}}) {
        const auto state = Button(name);
        EXPECT_EQ(state.label, label);
        EXPECT_TRUE(state.visible) << name;
        EXPECT_TRUE(state.enabled) << name;
    }

    // Paused: the button offers to resume and the speed says so.
    ASSERT_TRUE(Press("pause").Ok());
    EXPECT_TRUE(slot.GetGenerator()->IsPaused);
    EXPECT_EQ(Button("pause").label, "Resume");
    EXPECT_EQ(Tab()["speed"], "Paused");
    EXPECT_EQ(Tab()["status"], "Paused");
    // The same button switches back, and its label names what the next press will do.
    ASSERT_TRUE(Press("pause").Ok());
    EXPECT_FALSE(slot.GetGenerator()->IsPaused);
    EXPECT_EQ(Button("pause").label, "Pause");

    // A cycle that fills the storage: the window follows without being asked.
    slot.GetGenerator()->producedAmount = 9;
    // With 9 of 10 stored and 4.9 of 5 seconds run, a few frames complete one cycle: one unit is
    // added and the storage stands at 10/10.
    slot.Component()->timer = 4.9f;
    game.Frames(12);
    EXPECT_EQ(Tab()["capacity"], "10/10");
    EXPECT_EQ(Tab()["status"], "Storage is full!");
    EXPECT_FALSE(Tab()["wheelPlaying"]);
    EXPECT_TRUE(Tab()["full"]);
    // The capacity text is right at once, but the slider moves towards its value over time and
    // needs these frames to reach 10/10 = 1.
    game.Frames(30);
    EXPECT_FLOAT_EQ(Tab()["storageSlider"].get<float>(), 1.f) << "tweened to the storage share";
}

TEST_F(BuildingWindow, TheStatusLineFollowsTheBuildingsState) {
    // The four flags describe the building and the rest is what the window must say. A null speed
    // stands for the usual 5 second cycle time.
    struct Case {
        const char* name;
        bool convert;
        bool paused;
        bool full;
        bool inputsHeld;
        const char* status;
        const char* speed;
        // Not the same as the status text: a paused building and a converter without inputs still
        // count as producing here, and just the two full ones do not.
        bool producing;
    };
    const Case cases[] = {
        {"a producer at work", false, false, false, false, "Producing", nullptr, true},
        {"a full producer", false, false, true, false, "Storage is full!", nullptr, false},
        {"a paused producer", false, true, false, false, "Paused", "Paused", true},
        {"a converter lacking its inputs", true, false, false, false, "Waiting for items", nullptr, true},
        {"a converter holding its inputs", true, false, false, true, "Producing", nullptr, true},
        {"a full converter", true, false, true, true, "Storage is full!", nullptr, false},
    };
    // Both buildings stand for the whole test, and a case picks one of them. They need separate
    // ground slots.
    auto& producerSlot = Build(*producer, 1);
    auto& converterSlot = Build(*converter, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& slot = c.convert ? converterSlot : producerSlot;
        Generator& data = *slot.GetGenerator();
        // Pause, stored amount and inputs are all overwritten for each case, so nothing carries
        // over from the one before. The window is closed meanwhile and reads them when it opens.
        data.IsPaused = c.paused;
        data.producedAmount = c.full ? data.Capacity.Value() : 0;
        data.inventory = ItemAmountList{};
        if (c.inputsHeld)
            for (const auto& required : converter->requiredItems.items) data.inventory.Add(required);
        Open(slot);
        const auto tab = Tab();
        EXPECT_EQ(tab["status"], c.status);
        EXPECT_EQ(tab["producing"], c.producing);
        EXPECT_EQ(tab["speed"], c.speed ? std::string(c.speed) : IntExtensions::Time(5.0, false));
        EXPECT_EQ(tab["layout"], c.convert ? "converter" : "producer");
        if (c.convert) {
            const auto& required = converter->requiredItems.items.front();
            ASSERT_FALSE(tab["inputs"].empty());
            EXPECT_EQ(tab["inputs"][0]["item"], required.itemID);
            // Inputs read as held/needed: without any in the inventory the first part is 0, and
            // holding the exact requirement makes both parts equal.
            const std::string held = c.inputsHeld ? NumberUtils::ToPrice(required.amount) : "0";
            EXPECT_EQ(tab["inputs"][0]["amount"], held + "/" + NumberUtils::ToPrice(required.amount));
        }
        // The one window serves both buildings, so it is closed completely before the next case
        // opens it and reads its new state from scratch.
        Windows().Close(WindowID::BuildingPopup, true);
        game.Frames(30);
        ASSERT_FALSE(popup->IsOpen());
    }
}

// ---------------------------------------------------------------- motivation

TEST_F(BuildingWindow, AMotivatedBuildingsButtonCountsDownEveryFrameAndCannotBePressed) {
    auto& slot = Build(*producer);
    Open(slot);
    // Remembered to show that motivation by advertisement leaves the gems alone.
    const double gems = player.inventory.GetAmount(kGems);

    ASSERT_TRUE(Press("motivate").Ok());
    ASSERT_TRUE(Ads().IsShowing());
    EXPECT_EQ(Ads().ShowingPlacement(), "generator_motivation");
    Generator& data = *slot.GetGenerator();
    EXPECT_FALSE(data.IsMotivationActive()) << "not before the advertisement pays out";
    // Finishing the advertisement is what pays out. Pressing the button merely starts it.
    ASSERT_TRUE(Ads().FinishShowing());
    ASSERT_TRUE(data.IsMotivationActive());
    EXPECT_EQ(player.inventory.GetAmount(kGems), gems) << "an advertisement pays for it";

    // Every frame the label is the time left, and the button takes no press.
    std::vector<std::string> labels;
    // Label and state are compared after each single frame. Only changes are collected, so two
    // different labels are enough to prove that the time moves and is not merely printed once.
    for (int frame = 0; frame < 150; ++frame) {
        game.Frames(1);
        const auto state = Button("motivate");
        EXPECT_EQ(state.label, IntExtensions::Time(data.motivationEndTimestamp - Epoch::Timestamp(), false));
        EXPECT_FALSE(state.enabled);
        if (labels.empty() || labels.back() != state.label) labels.push_back(state.label);
    }
    EXPECT_GE(labels.size(), 2u) << "the countdown moved";
    const auto endBefore = data.motivationEndTimestamp;
    // Two ways in, both closed: the window manager refuses the press because the button is
    // disabled, and the handler called directly returns without starting an advertisement. The
    // count of shows and the unchanged end time confirm it.
    EXPECT_EQ(Press("motivate").status, PressStatus::ButtonDisabled);
    popup->OnClickMotivate();
    EXPECT_FALSE(Ads().IsShowing()) << "a tap while motivated does nothing";
    EXPECT_EQ(Ads().Shows(), 1);
    EXPECT_EQ(data.motivationEndTimestamp, endBefore);

    // Once it has run out the button offers motivation again.
    game.Engine().Advance(data.motivationEndTimestamp - Epoch::Timestamp() + 1.0);
    // The advance goes one second past the end of the motivation, and one more frame lets the
    // button catch up.
    game.Frames(1);
    EXPECT_FALSE(data.IsMotivationActive());
    EXPECT_EQ(Button("motivate").label, "Motivate");
    EXPECT_TRUE(Button("motivate").enabled);

    // An advertisement closed before its end motivates nothing.
    ASSERT_TRUE(Press("motivate").Ok());
    ASSERT_TRUE(Ads().CloseShowing());
    EXPECT_FALSE(data.IsMotivationActive());
}

TEST_F(BuildingWindow, TheMotivateButtonTakesPressesOnlyWhileAnAdvertisementCanBeShown) {
    auto& slot = Build(*producer);
    Open(slot);
    game.Frames(1);
    EXPECT_TRUE(Button("motivate").enabled) << "an advertisement loaded at the start";

    // Closed early, and the next one does not load: nothing to show until the retry brings one.
    Ads().ScriptNextLoad(false);
    // The failing load has to be scripted before this press, because the next advertisement is
    // loaded once this one is over.
    ASSERT_TRUE(Press("motivate").Ok());
    ASSERT_TRUE(Ads().CloseShowing());
    game.Frames(1);
    EXPECT_FALSE(Button("motivate").enabled);
    EXPECT_EQ(Press("motivate").status, PressStatus::ButtonDisabled);

    // Long enough for the service to try loading again. The button recovers without the window
    // being reopened.
    game.Engine().Advance(2.1);
    EXPECT_TRUE(Button("motivate").enabled) << "the retry loaded one and the button followed";
}

// ---------------------------------------------------------------- demolish

TEST_F(BuildingWindow, TheSellButtonIsShownAfterTheInitialTutorialAndUsableOnlyWhileNoTutorialRuns) {
    // Visible and enabled are separate answers: the last case is enabled yet hidden. Where both
    // stand in the way, as during the initial tutorial, the press reports ButtonHidden.
    struct Case {
        const char* name;
        bool initialCompleted;
        bool tutorialRunning;
        bool visible;
        bool enabled;
        PressStatus press;
    };
    const Case cases[] = {
        {"after the tutorials", true, false, true, true, PressStatus::Pressed},
        {"during a later tutorial", true, true, true, false, PressStatus::ButtonDisabled},
        {"during the initial tutorial", false, true, false, false, PressStatus::ButtonHidden},
        {"before the initial tutorial is completed", false, false, false, true, PressStatus::ButtonHidden},
    };
    // The window stays open across the cases, so one frame has to be enough for the button to
    // follow a change in the tutorials.
    auto& slot = Build(*producer);
    Open(slot);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetInitialTutorialCompleted(c.initialCompleted);
        player.tutorial.currentTutorial = c.tutorialRunning ? &runningTutorial : nullptr;
        game.Frames(1);
        EXPECT_EQ(Button("sell").visible, c.visible);
        EXPECT_EQ(Button("sell").enabled, c.enabled);
        EXPECT_EQ(Press("sell").status, c.press);
        game.Frames(30);
        auto* confirm = Windows().Get<UIConfirmPopup>();
        ASSERT_NE(confirm, nullptr);
        // The question may appear only where the press went through. It is answered with Cancel,
        // so the building survives for the next case.
        EXPECT_EQ(confirm->IsOpen(), c.press == PressStatus::Pressed);
        if (confirm->IsOpen()) {
            ASSERT_TRUE(Windows().Press("ConfirmPopup", "Cancel").Ok());
            game.Frames(30);
        }
    }
    EXPECT_NE(slot.GetGenerator(), nullptr) << "nothing was demolished";
}

TEST_F(BuildingWindow, DemolishingAsksFirstAndYesClosesTheWindowAndSellsTheBuilding) {
    auto& slot = Build(*producer);
    // Taken before the sale, since the building's data cannot be asked for it afterwards.
    const uint64_t id = slot.GetGenerator()->ID();
    Open(slot);
    auto* confirm = Windows().Get<UIConfirmPopup>();
    ASSERT_NE(confirm, nullptr);

    ASSERT_TRUE(Press("sell").Ok());
    game.Frames(30);
    ASSERT_TRUE(confirm->IsOpen());
    EXPECT_EQ(confirm->txtTitle.text, "Confirmation");
    EXPECT_EQ(confirm->txtDesc.text,
              "Are you sure you want to demolish " + Lang::GetText(producer->title) + "?");
    EXPECT_EQ(confirm->StateOf(*confirm->FindButton("Confirm")).label, "Yes");
    EXPECT_EQ(confirm->StateOf(*confirm->FindButton("Cancel")).label, "No");

    // "No" only closes the question.
    ASSERT_TRUE(Windows().Press("ConfirmPopup", "Cancel").Ok());
    game.Frames(30);
    EXPECT_FALSE(confirm->IsOpen());
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(player.generators.datas.count(id), 1u);

    // A tutorial that starts while the question is up keeps the building.
    ASSERT_TRUE(Press("sell").Ok());
    game.Frames(30);
    player.tutorial.currentTutorial = &runningTutorial;
    // The press itself succeeds, but the tutorial is checked again when the answer comes, not just
    // when the question is asked. Without that second check the building would be lost here.
    ASSERT_TRUE(Windows().Press("ConfirmPopup", "Confirm").Ok());
    game.Frames(30);
    EXPECT_EQ(player.generators.datas.count(id), 1u);
    // Over: the button is usable again from the next frame.
    player.tutorial.currentTutorial = nullptr;
    game.Frames(1);
    ASSERT_TRUE(Press("sell").Ok());
    game.Frames(30);
    ASSERT_TRUE(Windows().Press("ConfirmPopup", "Confirm").Ok());
    game.Frames(30);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(Windows().IsOpened(WindowID::BuildingPopup));
    EXPECT_EQ(player.generators.datas.count(id), 0u);
    // The ground slot is released too: a building ID of 0 means that nothing stands on it.
    EXPECT_EQ(player.levels.GetLevelSlotData(1)->buildingDataID, 0u);
}

// ---------------------------------------------------------------- figure rows

TEST_F(BuildingWindow, UpgradingAFigureRefreshesEveryRowAndTheUpgradedOneShowsItsDifference) {
    // The two member pointers name the same figure twice, on the kind that defines it and on the
    // placed building that holds its level.
    struct Case {
        const char* figure;
        UpgradableStat GeneratorConfig::*stat;
        UpgradableStat Generator::*state;
        OperationType operation;
        float change;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"Capacity", &GeneratorConfig::Capacity, &Generator::Capacity, OperationType::Add, 1.f,
         Green("11", "+1")},
        {"ProductionTime", &GeneratorConfig::ProductionTime, &Generator::ProductionTime,
         OperationType::Substract, 1.f, Green("4", "-1")},
        {"WorkerSpeed", &GeneratorConfig::WorkerSpeed, &Generator::WorkerSpeed, OperationType::Add, 0.25f,
         Green("5.25", "+0.25")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figure);
        // Makes the step predictable: linear, not random and not rounded. Level 1 then gives 10 +
        // 1 = 11, 5 - 1 = 4 and 5 + 0.25 = 5.25, where rounding would swallow the quarter.
        UpgradableStat& definition = producer->*c.stat;
        definition.operationType = c.operation;
        definition.scaleType = ScaleType::Linear;
        definition.rndChangePerLevel = false;
        definition.changePerLvl = c.change;
        definition.roundValue = false;
    }
    auto& slot = Build(*producer);
    Open(slot);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figure);
        const double coins = player.inventory.GetAmount(kCoins);
        // Read before the press, because the upgrade raises the level and UpgradePrice would then
        // speak of the next one.
        const double price = (slot.GetGenerator()->*c.state).UpgradePrice().amount;
        ASSERT_TRUE(Press(std::string("upgrade") + c.figure).Ok());
        EXPECT_EQ(player.inventory.GetAmount(kCoins), coins - price);
        EXPECT_EQ(Row(c.figure)["value"], c.shown);
        EXPECT_EQ(Row(c.figure)["level"], "Lvl 1");
        // Every other row was refreshed too and shows no difference.
        const auto tab = Tab();
        // The upgrades happen one after another in the same window, so this also proves that an
        // earlier difference goes away: Capacity is back to a plain 11 once ProductionTime has
        // been upgraded.
        for (const auto& row : tab["figures"])
            if (row["figure"] != c.figure) {
                EXPECT_EQ(row["value"].get<std::string>().find("<color"), std::string::npos) << row["figure"];
            }
    }
    EXPECT_EQ(Tab()["capacity"], "0/11") << "the tab follows the new capacity";
    EXPECT_EQ(Tab()["speed"], IntExtensions::Time(4.0, false));
}

// A difference is measured against what the row showed last. The other building's upgrade
// refreshes the open window, the row goes from 11 to 11, and the green part disappears.
TEST_F(BuildingWindow, ARowWhoseValueDidNotChangeShowsNoDifferenceAfterAnotherBuildingsChange) {
    producer->Capacity.changePerLvl = 1.f;
    auto& shown = Build(*producer, 1);
    auto& other = Build(*producer, 2);
    Open(shown);
    ASSERT_TRUE(Press("upgradeCapacity").Ok());
    ASSERT_EQ(Row("Capacity")["value"], Green("11", "+1"));

    // Both buildings share one kind but keep their own levels, so this upgrade must not alter the
    // figures on show.
    Generator& otherData = *other.GetGenerator();
    ASSERT_TRUE(otherData.UpgradeStat(otherData.Capacity));
    EXPECT_EQ(Row("Capacity")["value"], "11");
    EXPECT_EQ(RowValues(), (std::vector<std::string>{"1", "5", "11", "0", "5", "1"}));
    EXPECT_EQ(Tab()["capacity"], "0/11") << "the other building's figures do not leak in";
}

// Both buildings make three units per cycle, so a window that reacted to any completed cycle would
// show three icons too early.
TEST_F(BuildingWindow, AnotherBuildingCompletingACycleSpawnsNoProductIconsInTheOpenWindow) {
    Figure(producer->ProductionPerCycle, 3);
    auto& shown = Build(*producer, 1);
    auto& other = Build(*producer, 2);
    Open(shown);
    EXPECT_EQ(Tab()["spawnedProductIcons"], 0);

    // Leaves a tenth of a second of the 5 second cycle, so the frames below complete it. The shown
    // building's timer is left alone until its own turn.
    other.Component()->timer = 4.9f;
    game.Frames(12);
    ASSERT_EQ(other.GetGenerator()->producedAmount, 3);
    EXPECT_EQ(Tab()["spawnedProductIcons"], 0);
    EXPECT_EQ(Tab()["capacity"], "0/10");

    shown.Component()->timer = 4.9f;
    game.Frames(12);
    ASSERT_EQ(shown.GetGenerator()->producedAmount, 3);
    EXPECT_EQ(Tab()["spawnedProductIcons"], 3) << "one per unit made";
    EXPECT_EQ(Tab()["capacity"], "3/10");
}

TEST_F(BuildingWindow, AFigureUpgradeIsOfferedOnlyBelowItsHighestLevelAndWhileItsPriceIsHeld) {
    struct Case {
        const char* name;
        // A highest level of 0 means that there is none: level 7 can still be upgraded in the
        // first case.
        float maxLevel;
        int32_t level;
        bool coinsHeld;
        bool enabled;
    };
    const Case cases[] = {
        {"no highest level", 0.f, 7, true, true},
        {"below the highest level", 3.f, 2, true, true},
        {"on the highest level", 3.f, 3, true, false},
        {"past the highest level", 3.f, 4, true, false},
        {"below the highest level without the price", 3.f, 0, false, false},
    };
    auto& slot = Build(*producer);
    Generator& data = *slot.GetGenerator();
    // Coins are spent by some cases and set to zero by another, so each case starts again from
    // this amount.
    const double savings = player.inventory.GetAmount(kCoins);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed on the kind after the building was placed. The placed building has to follow it,
        // and the level is set directly without paying for it.
        producer->Capacity.maxLevel = c.maxLevel;
        data.Capacity.level = c.level;
        player.inventory.SetAmount(kCoins, c.coinsHeld ? savings : 0.0);
        Open(slot);
        const double coins = player.inventory.GetAmount(kCoins);
        for (const char* button : {"upgradeCapacity", "quickUpgradeCapacity"}) {
            SCOPED_TRACE(button);
            EXPECT_EQ(Button(button).enabled, c.enabled);
            // Reaching the highest level is already enough, so 3 of 3 and 4 of 3 both show "Max".
            // The last case is disabled for lack of coins and keeps its price label.
            const bool maxed = c.maxLevel > 0 && c.level >= c.maxLevel;
            if (maxed) {
                EXPECT_EQ(Row("Capacity")["upgrade"]["label"], "Max");
            }
        }
        const auto result = Press("upgradeCapacity");
        EXPECT_EQ(result.Ok(), c.enabled) << result.message;
        // An accepted press raises the level by exactly one, for example from 2 to 3. A refused
        // one changes neither the level nor the coins.
        EXPECT_EQ(data.Capacity.level, c.enabled ? c.level + 1 : c.level);
        if (!c.enabled) {
            EXPECT_EQ(player.inventory.GetAmount(kCoins), coins) << "nothing paid";
        }
        // The row's own guard holds even when pressed past the button.
        auto* row = popup->GetGeneratorTabComponent()->rows[2].Get();
        // Called on the row itself, past the window manager, so a refusal here does not depend on
        // the disabled button.
        if (!c.enabled) {
            EXPECT_FALSE(row->Upgrade());
        }
        Windows().Close(WindowID::BuildingPopup, true);
        game.Frames(30);
    }
}

// No frame runs between setting the coins and asking for the button, so its state has to be worked
// out from the inventory at that moment. Holding exactly the price is enough.
TEST_F(BuildingWindow, TheButtonOfARowFollowsTheHeldCurrency) {
    auto& slot = Build(*producer);
    Open(slot);
    const double price = slot.GetGenerator()->Capacity.UpgradePrice().amount;
    player.inventory.SetAmount(kCoins, price - 1);
    EXPECT_FALSE(Button("upgradeCapacity").enabled);
    player.inventory.SetAmount(kCoins, price);
    EXPECT_TRUE(Button("upgradeCapacity").enabled);
}

TEST_F(BuildingWindow, APlayerSeesTheFiguresWithTheirPricesAndWhyAnUpgradeCannotBeBought) {
    // Far above the player's level, and a number that is easy to find again in the explanations
    // below.
    converter->WorkerCount.requiredPlayerLevel = 50;
    auto& slot = Build(*converter);
    Open(slot);
    const Generator& data = *slot.GetGenerator();
    WindowDisplay shown = popup->Display();
    EXPECT_EQ(shown.layout, WindowLayout::Building);
    EXPECT_EQ(shown.title, Lang::GetText(converter->title));
    // Status, product and stored output, then one row per input of the converter.
    std::vector<std::string> header;
    for (const auto& row : shown.header) header.push_back(row.key);
    ASSERT_GE(header.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{header.begin(), header.begin() + 3}),
              (std::vector<std::string>{"status", "product", "stored"}));
    // Three fixed rows, then one for each item the converter needs.
    EXPECT_EQ(header.size(), 3u + converter->requiredItems.items.size());
    EXPECT_EQ(shown.header[2].value,
              NumberUtils::ToPrice(data.producedAmount) + "/" + NumberUtils::ToPrice(data.Capacity.Value()));

    ASSERT_EQ(shown.sections.size(), 1u);
    const auto& figures = shown.sections[0].rows;
    ASSERT_EQ(figures.size(), 6u);
    EXPECT_EQ(figures[2].key, "Capacity");
    ASSERT_EQ(figures[2].buttons.size(), 1u);
    EXPECT_EQ(figures[2].buttons[0].button, "upgradeCapacity");
    // The price is a value of its own on the button, so a view can draw it without taking the
    // label apart.
    EXPECT_EQ(figures[2].buttons[0].price, data.Capacity.UpgradePrice().ToItemAmount().ToPrice());

    // A figure gated by the player's level says so on its button and in its row.
    EXPECT_FALSE(figures[3].buttons[0].enabled);
    EXPECT_NE(figures[3].buttons[0].whyNot.find("50"), std::string::npos) << figures[3].buttons[0].whyNot;
    EXPECT_NE(figures[3].detail.find("50"), std::string::npos) << figures[3].detail;

    // Without the coins: disabled, with how many more are needed.
    const double price = data.Capacity.UpgradePrice().amount;
    // Three coins short, which the explanation has to name as "3 more".
    player.inventory.SetAmount(kCoins, price - 3);
    shown = popup->Display();
    // Taken from the new display. The earlier reference to the figure rows belongs to the display
    // that was just replaced and must not be used from here on.
    const DisplayButton& capacity = shown.sections[0].rows[2].buttons[0];
    EXPECT_FALSE(capacity.enabled);
    EXPECT_NE(capacity.whyNot.find("3 more"), std::string::npos) << capacity.whyNot;

    // The actions sit at the foot: motivate, pause (labelled for what it will do), demolish.
    std::vector<std::string> foot;
    for (const auto& b : shown.buttons) foot.push_back(b.button);
    EXPECT_EQ(foot, (std::vector<std::string>{"motivate", "pause", "sell"}));
    ASSERT_TRUE(Press("pause").Ok());
    EXPECT_EQ(popup->Display().FindButton("pause")->label, Lang::GetText("Resume"));
    EXPECT_EQ(popup->Display().FindButton("sell")->style, DisplayButtonStyle::Danger);
    // No machine fields: nothing a player reads names a record, a template or a flag.
    const std::string everything = popup->Display().ToJson().dump();
    // Searched in the whole serialized display, so a debug name fails the test wherever in the
    // window it turns up.
    for (const char* debug : {"\"generator\"", "\"template\"", "Spawned", "Currencies"})
        EXPECT_EQ(everything.find(debug), std::string::npos) << debug;
}

// ---------------------------------------------------------------- opening and closing

TEST_F(BuildingWindow, TheWindowShowsTheBuildingAskedForAndClosesWhenThereIsNone) {
    auto& first = Build(*producer, 1);
    auto& second = Build(*converter, 2);

    // Opened with no building asked for, it closes again.
    ASSERT_TRUE(Windows().Open(WindowID::BuildingPopup));
    // Opening is accepted at first. The window notices on its own that it has no building and
    // closes within these frames.
    game.Frames(30);
    EXPECT_FALSE(popup->IsOpen());

    Open(first);
    ASSERT_TRUE(Press("upgradeCapacity").Ok());
    // Leaves a fresh difference in the row, which the reopening below must not carry over.
    EXPECT_NE(Row("Capacity")["value"].get<std::string>().find("<color"), std::string::npos);

    // Reopened for another building, the rows are that building's, without differences.
    Windows().Close(WindowID::BuildingPopup, true);
    game.Frames(30);
    Open(second);
    EXPECT_EQ(Tab()["title"], Lang::GetText(converter->title));
    // The row last showed 11 for the first building. Compared with that, 10 would appear as a drop
    // of one, so the old value has to be forgotten when the building changes.
    EXPECT_EQ(Row("Capacity")["value"], "10");
    EXPECT_EQ(Row("Capacity")["level"], "Lvl 0");

    // Asked for another building while open, it switches to it.
    first.OpenBuildingWindow();
    // The window is open already, so there is no opening to wait for and one frame is enough.
    game.Frames(1);
    EXPECT_EQ(popup->GetGeneratorSlot(), &first);
    EXPECT_EQ(Tab()["title"], Lang::GetText(producer->title));

    // Demolished by other means, the window goes.
    player.generators.Sell(first.GetGenerator()->ID());
    // The sale bypasses the window's own button. The window has to notice it, close and let go of
    // the building's data.
    game.Frames(30);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(popup->GetGenerator(), nullptr);
}

// ---------------------------------------------------------------- notice and toast

TEST_F(BuildingWindow, TheNewBuildingNoticeShowsTheKindAndClosesWithoutOne) {
    auto* notice =
        InstallWindow<UINewBuildingInfoPopup>(WindowID::NewBuildingInfoPopup, "NewBuildingInfoPopup");
    ASSERT_NE(notice, nullptr);
    // Without a kind the call reports failure and the test goes on to show a real one.
    EXPECT_FALSE(UINewBuildingInfoPopup::Show(nullptr));

    ASSERT_TRUE(UINewBuildingInfoPopup::Show(converter));
    game.Frames(30);
    EXPECT_TRUE(notice->IsOpen());
    EXPECT_EQ(notice->txtTitle.text, Lang::GetText(converter->title));
    // The notice is about a kind and not a placed building, so it shows the icon of level 0.
    EXPECT_EQ(notice->imgIcon.sprite, converter->GetIcon(0));

    // Taking the kind away from an open notice closes it, just as opening it without one does
    // below.
    notice->Set(nullptr);
    game.Frames(30);
    EXPECT_FALSE(notice->IsOpen());

    // Opened bare, there is nothing to tell.
    ASSERT_TRUE(Windows().Open(WindowID::NewBuildingInfoPopup));
    game.Frames(30);
    EXPECT_FALSE(notice->IsOpen());
}

TEST_F(BuildingWindow, TheToastPopsInStaysASecondAndFadesAway) {
    // The box is created under the same parent as the windows. ShowText is static and finds it
    // without being given a reference.
    auto& object = game.Engine().CreateObject("InfoBox", Windows().parent.Get());
    auto& box = object.AddComponent<InfoBox>();
    EXPECT_FLOAT_EQ(box.Alpha(), 0.f);
    ASSERT_TRUE(InfoBox::ShowText("Storage is full!"));
    EXPECT_EQ(box.txtText.text, "Storage is full!");
    // The checks sit at 0.3, 1.3 and 1.9 seconds after the text is shown: fully popped in, still
    // more than half visible, and gone. Changing a duration of the toast can move it past one of
    // these points.
    game.Engine().Advance(0.3);
    EXPECT_FLOAT_EQ(box.Alpha(), 1.f);
    EXPECT_FLOAT_EQ(box.Content()->transform().localScale.x, 1.f);
    game.Engine().Advance(1.0);
    EXPECT_GT(box.Alpha(), 0.5f);
    game.Engine().Advance(0.6);
    EXPECT_FLOAT_EQ(box.Alpha(), 0.f);
}

}  // namespace building_windows_test
}  // namespace archipel::testing
