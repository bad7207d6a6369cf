/*
 * Checks what the barrack popup shows for its unit slots and what its buttons do to the units. The
 * fixture registers a unit kind and a barrack kind, buys the ground and the barrack, and opens the
 * popup, so a test starts with three trained units and a fourth, blocked place. Tests then edit
 * unit records or the player's level directly and refresh the popup by raising the unit event,
 * calling Set or running a frame. Results are read from two sides: the slot objects with their
 * content flags, and the Display rows made for the player. Button presses go through Popup().Press
 * with the slot index as text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app/Events.h"
#include "core/common/IntExtensions.h"
#include "core/ui/AdsAvailability.h"
#include "core/timers/Epoch.h"
#include "game/arena/UnitManager.h"
#include "game/generators/UIBarrackPopup.h"
#include "game/rewards/Ads.h"
#include "tests/game/generators/GeneratorsTestGame.h"

namespace archipel::barrack_window_test {

using namespace generators_test;

constexpr uint64_t kBarrack = 494001;
constexpr uint64_t kSpearman = 494101;

// A barrack of the test's own with three unit slots, the third from displayed level 3.
class BarrackWindow : public GeneratorsTestGame {
protected:
    void SetUp() override {
        UnitConfig& kind = AddUnitKind(kSpearman);
        // The first two stats are health and damage: an untouched unit reads "Health: 40" and
        // "Damage: 10" in the tests below.
        kind.stats = {40.f, 10.f, 1.5f, 1.f, 3.f};
        AddKind(kBarrack, [](GeneratorConfig& c) {
            c.title = "Spear Barrack";
            c.isBarrack = true;
            c.producedUnit = ConfigRef<UnitConfig>(kSpearman);
            // One entry per place, holding the player level it needs as displayed. Indexes 0 to 2
            // are open from the start and index 3 needs displayed level 3.
            c.barrackSlotConfigs = {{1}, {1}, {1}, {3}};
            // The training bar is measured against these 90 seconds: with 45 left it stands at 1 -
            // 45/90 = 0.5.
            c.trainingTimeInSeconds = 90;
            c.trainPrice.items = {{kCoins, 15}};
            c.trainingSkipPrice = {kGems, 3};
            c.unitUpgradePrice = {kCoins, 10};
            c.resurrectPrice.items = {{kCoins, 20}};
        });
        // The ground has to be owned before a barrack can be bought onto it, and the popup is
        // opened by the ID of the building that purchase created. The frames let the opening
        // finish.
        BuySlot(0);
        ASSERT_TRUE(Generators().Buy(kBarrack, 0, false));
        ASSERT_TRUE(UIBarrackPopup::OpenFor(InSlot(0)->ID()));
        game.Frames(30);
    }
    // Both hooks are static and outlive the test. One test installs a lambda that captures its
    // local variables by reference, so leaving it in place would let a later test call into dead
    // variables.
    void TearDown() override {
        Ads::watchRewarded = &Ads::Watch;
        AdsAvailability::SetReadyCheckQuietly({});
    }
    // Looks the barrack up on each call and dereferences it unchecked, so it is usable only while
    // ground slot 0 holds a building.
    static Generator& Barrack() { return *InSlot(0); }
    static UIBarrackUnitSlot& Slot(size_t index) { return *Popup().uiSlots.at(index); }
    // The unit records are changed by hand here; the rules would announce it.
    static void Announce() { Events::OnUnitStatusChanged.Raise(0); }
    static UIBarrackPopup& Popup() { return *dynamic_cast<UIBarrackPopup*>(Windows().Get(WindowID::BarrackPopup)); }
};

TEST_F(BarrackWindow, EverySlotShowsItsStateWithThePartsOfThatState) {
    using State = UIBarrackPopup::State;
    // Slots 0 to 2 came trained with the first barrack; make 1 dead and 2 in training.
    Barrack().barracks.GetUnit(1)->isDead = true;
    // Half of the 90 seconds is left, which is the 0.5 expected of the progress further down. The
    // tolerance there covers time that passes between this line and the reading.
    Barrack().barracks.GetUnit(2)->trainEndTimestamp = Epoch::Timestamp() + 45;
    // Changed on the unit and not on its kind, so the "Damage: 12" below proves that the row reads
    // the unit's own stats.
    Barrack().barracks.GetUnit(0)->stats.damage = 12.f;
    // The records were changed behind the rules' back (no unit event): set the popup again.
    Popup().Set(&Barrack());
    // A snapshot: later changes to the barrack do not reach it, which is why a second one is taken
    // after the level changes.
    const WindowDisplay display = Popup().Display();
    EXPECT_EQ(display.title, "Spear Barrack");
    ASSERT_EQ(display.sections.size(), 1u);
    const auto& rows = display.sections[0].rows;
    ASSERT_EQ(rows.size(), 4u) << "one row per slot config";
    EXPECT_EQ(UIBarrackPopup::SlotState(Barrack(), 0), State::Upgrade);
    EXPECT_EQ(rows[0].value, "Damage: 12");
    EXPECT_EQ(rows[0].detail, "Health: 40");
    ASSERT_EQ(rows[0].buttons.size(), 1u);
    EXPECT_EQ(rows[0].buttons[0].button, "Upgrade");

    EXPECT_EQ(UIBarrackPopup::SlotState(Barrack(), 1), State::Ressurect);
    EXPECT_EQ(rows[1].buttons[0].label, "Resurrect");

    EXPECT_EQ(UIBarrackPopup::SlotState(Barrack(), 2), State::Training);
    EXPECT_EQ(rows[2].value, "Training is in progress...");
    ASSERT_TRUE(rows[2].progress.has_value());
    EXPECT_NEAR(*rows[2].progress, 0.5f, 0.02f);
    // Training can be skipped in two ways, for gems or by an advertisement. The second button is
    // the advertisement.
    ASSERT_EQ(rows[2].buttons.size(), 2u);
    EXPECT_EQ(rows[2].buttons[1].label, "Free!");

    EXPECT_EQ(UIBarrackPopup::SlotState(Barrack(), 3), State::Blocked) << "level 1 of the needed 3";
    EXPECT_EQ(rows[3].label, "Required level 3");
    EXPECT_TRUE(rows[3].buttons.empty());
    // The stored level is one below the displayed one, so 2 counts as 3 and just meets the
    // requirement of the last place.
    App::Player->playerExperience.level = 2;
    EXPECT_EQ(UIBarrackPopup::SlotState(Barrack(), 3), State::Train) << "the level 2 below the displayed 3";
    Popup().Set(&Barrack());
    const WindowDisplay open = Popup().Display();
    // An empty place labels its button with the full training time, not with a verb.
    EXPECT_EQ(open.sections[0].rows[3].buttons[0].label, IntExtensions::Time(90, false));
    ASSERT_NE(open.FindButton("Demolish"), nullptr);
}

TEST_F(BarrackWindow, ThePopupsButtonsTrainIntoTheSlotAndRefuseWithAReason) {
    // Clears the level requirement of place 3, and the 100 coins cover the price of 15, so the
    // second press can fail only because the place is taken.
    App::Player->playerExperience.level = 5;
    Held().AddItem(kCoins, 100);
    const auto trained = Popup().Press("Train", {"3"});
    EXPECT_TRUE(trained.Ok()) << trained.message;
    EXPECT_EQ(UIBarrackPopup::SlotState(Barrack(), 3), UIBarrackPopup::State::Training);
    const auto twice = Popup().Press("Train", {"3"});
    EXPECT_FALSE(twice.Ok());
    EXPECT_NE(twice.message.find("already holds"), std::string::npos) << twice.message;
    // A slot argument that is no number and one past the last slot are both refused with a result,
    // without throwing.
    EXPECT_FALSE(Popup().Press("Train", {"seven"}).Ok());
    EXPECT_FALSE(Popup().Press("Upgrade", {"9"}).Ok());
}

// Which content a slot shows in each state, and what goes with it: the cost list only where
// something is bought with a list, the portrait everywhere but a blocked place.
TEST_F(BarrackWindow, EachStateShowsOnlyItsOwnContent) {
    using State = UIBarrackPopup::State;
    // One row of expectations: arrange brings the slot into the state, and the three flags say
    // which shared parts go with it.
    struct Case {
        const char* name;
        size_t slot;
        std::function<void()> arrange;
        State state;
        bool costList;
        bool portrait;
        bool deadOverlay;
    };
    const std::vector<Case> cases = {
        {"ready", 0, [] {}, State::Upgrade, false, true, false},
        {"dead", 1, [] { Barrack().barracks.GetUnit(1)->isDead = true; }, State::Ressurect, true, true, true},
        {"training", 2, [] { Barrack().barracks.GetUnit(2)->trainEndTimestamp = Epoch::Timestamp() + 45; },
         State::Training, false, true, false},
        {"blocked", 3, [] { App::Player->playerExperience.level = 1; }, State::Blocked, false, false, false},
        {"empty", 3, [] { App::Player->playerExperience.level = 2; }, State::Train, true, true, false},
    };
    // The cases share one barrack and nothing is undone between them. The checks after the loop
    // rely on that: slot 1 is still dead, slot 2 still in training and slot 3 still empty at level
    // 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Announce();
        const UIBarrackUnitSlot& slot = Slot(c.slot);
        EXPECT_TRUE(slot.shown);
        EXPECT_EQ(slot.state, c.state);
        // Five flags against one state: exactly one content may be on, so a leftover from the
        // slot's previous state fails here.
        EXPECT_EQ(slot.contentBlocked, c.state == State::Blocked);
        EXPECT_EQ(slot.contentTrain, c.state == State::Train);
        EXPECT_EQ(slot.contentTraining, c.state == State::Training);
        EXPECT_EQ(slot.contentUpgrade, c.state == State::Upgrade);
        EXPECT_EQ(slot.contentRessurect, c.state == State::Ressurect);
        EXPECT_EQ(slot.costListShown, c.costList);
        EXPECT_EQ(slot.avatar.shown, c.portrait);
        EXPECT_EQ(slot.avatar.objDead, c.deadOverlay);
        EXPECT_EQ(slot.index, static_cast<int32_t>(c.slot));
    }
    // The texts and prices of each content.
    EXPECT_EQ(Slot(0).txtDamage, "Damage: 10");
    EXPECT_EQ(Slot(0).txtHealth, "Health: 40");
    EXPECT_EQ(Slot(0).btnUpgrade, (ItemAmount{kCoins, 10}));
    EXPECT_EQ(Slot(1).btnResurrect, "Resurrect");
    EXPECT_EQ(Slot(1).costItems.items, (std::vector<ItemAmount>{{kCoins, 20}}));
    EXPECT_EQ(Slot(2).txtTrainingTitle, "Training is in progress...");
    EXPECT_EQ(Slot(2).btnSkipTrainingByAds, "Free!");
    EXPECT_EQ(Slot(2).btnSkipTrainingByGems, (ItemAmount{kGems, 3}));
    EXPECT_EQ(Slot(3).btnTrain, IntExtensions::Time(90, false));
    EXPECT_EQ(Slot(3).costItems.items, (std::vector<ItemAmount>{{kCoins, 15}}));
    // Back below the requirement: level 1 is displayed as 2, short of 3, so the empty place is
    // blocked again.
    App::Player->playerExperience.level = 1;
    Announce();
    EXPECT_EQ(Slot(3).txtBlockedRequirement, "Required level 3");
}

TEST_F(BarrackWindow, SlotsBeyondTheBarracksSlotConfigsAreHidden) {
    ASSERT_GT(Popup().uiSlots.size(), 4u) << "more slot objects than the barrack has places";
    EXPECT_EQ(Popup().Display().sections.at(0).rows.size(), 4u);
    // Config() hands out a const pointer, so the cast is needed to shorten the list in place.
    // Dropping the last entry leaves three places, and Set makes the popup lay its slots out
    // again.
    auto& config = const_cast<GeneratorConfig&>(*Barrack().Config());
    config.barrackSlotConfigs.resize(3);
    Popup().Set(&Barrack());
    for (size_t i = 0; i < Popup().uiSlots.size(); ++i) EXPECT_EQ(Slot(i).shown, i < 3) << "slot " << i;
    EXPECT_EQ(Popup().Display().sections.at(0).rows.size(), 3u);
    EXPECT_FALSE(Popup().Press("Upgrade", {"3"}).Ok()) << "a hidden slot has no buttons";
}

// Equal currencies are listed once: three upgrade prices in coins give a single entry. A blocked
// place shows no price and adds nothing.
TEST_F(BarrackWindow, TheCurrencyListHoldsExactlyTheCurrenciesOfTheVisiblePrices) {
    EXPECT_EQ(Popup().UsedCurrencies(), std::vector<uint64_t>{kCoins}) << "three upgrades and a blocked place";
    Barrack().barracks.GetUnit(1)->trainEndTimestamp = Epoch::Timestamp() + 45;
    Announce();
    EXPECT_EQ(Popup().UsedCurrencies(), (std::vector<uint64_t>{kCoins, kGems})) << "the skip costs gems";
    ASSERT_EQ(Popup().Display().header.size(), 2u);
    EXPECT_EQ(Popup().Display().header[1].itemID, kGems);
    // Exactly the skip price, so the press succeeds with nothing to spare.
    Held().AddItem(kGems, 3);
    const auto skipped = Popup().Press("SkipGems", {"1"});
    ASSERT_TRUE(skipped.Ok()) << skipped.message;
    EXPECT_EQ(Slot(1).state, UIBarrackPopup::State::Upgrade);
    EXPECT_EQ(Popup().UsedCurrencies(), std::vector<uint64_t>{kCoins}) << "no skip shows any more";
}

// With 90 seconds of training, 60 left gives 1 - 60/90 = 1/3 and 30 left gives 2/3.
TEST_F(BarrackWindow, TheTrainingBarAndTimeCountDownEveryFrame) {
    UnitData& unit = *Barrack().barracks.GetUnit(2);
    unit.trainEndTimestamp = Epoch::Timestamp() + 60;
    Announce();
    EXPECT_EQ(Slot(2).txtTrainingTimeLeft, IntExtensions::Time(60, false));
    EXPECT_NEAR(Slot(2).trainingSlider, 1.f / 3.f, 0.02f);
    // Half a minute later, with no unit event in between.
    unit.trainEndTimestamp = Epoch::Timestamp() + 30;
    // No Announce here on purpose: a single frame has to be enough to move the bar and the time.
    game.Frames(1);
    EXPECT_EQ(Slot(2).txtTrainingTimeLeft, IntExtensions::Time(30, false));
    EXPECT_NEAR(Slot(2).trainingSlider, 2.f / 3.f, 0.02f);
    EXPECT_NEAR(*Popup().Display().sections.at(0).rows[2].progress, 2.f / 3.f, 0.02f);
}

TEST_F(BarrackWindow, TheAdvertisementSkipGoesThroughTheRewardedSeamAndShowsTheTrainedUnit) {
    Barrack().barracks.GetUnit(2)->trainEndTimestamp = Epoch::Timestamp() + 45;
    Announce();
    AdsAvailability::SetReadyCheckQuietly([] { return true; });
    std::vector<std::string> placements;
    std::function<void()> pay;
    // Keeps the last callback instead of calling it, so the test decides when the advertisement
    // pays out and can look at the slot before that.
    Ads::watchRewarded = [&](const std::string& placement, std::function<void()>, std::function<void()> done) {
        placements.push_back(placement);
        pay = std::move(done);
    };
    const auto pressed = Popup().Press("SkipAd", {"2"});
    ASSERT_TRUE(pressed.Ok()) << pressed.message;
    EXPECT_EQ(placements, std::vector<std::string>{"unit_skip_training"});
    EXPECT_EQ(Slot(2).state, UIBarrackPopup::State::Training) << "only when the advertisement pays out";
    ASSERT_TRUE(pay);
    pay();
    EXPECT_EQ(Slot(2).state, UIBarrackPopup::State::Upgrade);
    EXPECT_FALSE(Popup().Press("SkipAd", {"2"}).Ok()) << "nothing is in training any more";
}

TEST_F(BarrackWindow, ABarrackSoldWhileItsPopupIsOpenClosesThePopupAndLeavesNothingBehind) {
    // Copied first, because Barrack() cannot be used once the building is gone.
    const uint64_t id = Barrack().ID();
    Generators().Sell(id);
    // Checked before any frame runs: the popup must drop its pointers to the generator and the
    // units during the sale itself, while closing the window may take the frames below.
    EXPECT_EQ(Popup().generator, nullptr);
    for (const auto& slot : Popup().uiSlots) {
        EXPECT_FALSE(slot->shown);
        EXPECT_EQ(slot->unit, nullptr);
    }
    EXPECT_TRUE(Popup().Display().sections.empty());
    EXPECT_EQ(Popup().Describe()["content"]["slots"].size(), 0u);
    game.Frames(30);
    EXPECT_FALSE(Windows().IsOpened(WindowID::BarrackPopup));
    EXPECT_FALSE(Popup().Press("Upgrade", {"0"}).Ok());
}

}  // namespace archipel::barrack_window_test
