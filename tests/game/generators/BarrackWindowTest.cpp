#include <gtest/gtest.h>

#include <string>

#include "core/common/IntExtensions.h"
#include "core/timers/Epoch.h"
#include "game/arena/UnitManager.h"
#include "game/generators/UIBarrackPopup.h"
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
        kind.stats = {40.f, 10.f, 1.5f, 1.f, 3.f};
        AddKind(kBarrack, [](GeneratorConfig& c) {
            c.title = "Spear Barrack";
            c.isBarrack = true;
            c.producedUnit = ConfigRef<UnitConfig>(kSpearman);
            c.barrackSlotConfigs = {{1}, {1}, {1}, {3}};
            c.trainingTimeInSeconds = 90;
            c.trainPrice.items = {{kCoins, 15}};
            c.trainingSkipPrice = {kGems, 3};
            c.unitUpgradePrice = {kCoins, 10};
            c.resurrectPrice.items = {{kCoins, 20}};
        });
        BuySlot(0);
        ASSERT_TRUE(Generators().Buy(kBarrack, 0, false));
        ASSERT_TRUE(UIBarrackPopup::OpenFor(InSlot(0)->ID()));
        game.Frames(30);
    }
    static Generator& Barrack() { return *InSlot(0); }
    static UIBarrackPopup& Popup() { return *dynamic_cast<UIBarrackPopup*>(Windows().Get(WindowID::BarrackPopup)); }
};

TEST_F(BarrackWindow, EverySlotShowsItsStateWithThePartsOfThatState) {
    using State = UIBarrackPopup::State;
    // Slots 0 to 2 came trained with the first barrack; make 1 dead and 2 in training.
    Barrack().barracks.GetUnit(1)->isDead = true;
    Barrack().barracks.GetUnit(2)->trainEndTimestamp = Epoch::Timestamp() + 45;
    Barrack().barracks.GetUnit(0)->stats.damage = 12.f;
    // The records were changed behind the rules' back (no unit event): set the popup again.
    Popup().Set(&Barrack());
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
    ASSERT_EQ(rows[2].buttons.size(), 2u);
    EXPECT_EQ(rows[2].buttons[1].label, "Free!");

    EXPECT_EQ(UIBarrackPopup::SlotState(Barrack(), 3), State::Blocked) << "level 1 of the needed 3";
    EXPECT_EQ(rows[3].label, "Required level 3");
    EXPECT_TRUE(rows[3].buttons.empty());
    App::Player->playerExperience.level = 2;
    EXPECT_EQ(UIBarrackPopup::SlotState(Barrack(), 3), State::Train) << "the level 2 below the displayed 3";
    Popup().Set(&Barrack());
    const WindowDisplay open = Popup().Display();
    EXPECT_EQ(open.sections[0].rows[3].buttons[0].label, IntExtensions::Time(90, false));
    ASSERT_NE(open.FindButton("Demolish"), nullptr);
}

TEST_F(BarrackWindow, ThePopupsButtonsTrainIntoTheSlotAndRefuseWithAReason) {
    App::Player->playerExperience.level = 5;
    Held().AddItem(kCoins, 100);
    const auto trained = Popup().Press("Train", {"3"});
    EXPECT_TRUE(trained.Ok()) << trained.message;
    EXPECT_EQ(UIBarrackPopup::SlotState(Barrack(), 3), UIBarrackPopup::State::Training);
    const auto twice = Popup().Press("Train", {"3"});
    EXPECT_FALSE(twice.Ok());
    EXPECT_NE(twice.message.find("already holds"), std::string::npos) << twice.message;
    EXPECT_FALSE(Popup().Press("Train", {"seven"}).Ok());
    EXPECT_FALSE(Popup().Press("Upgrade", {"9"}).Ok());
}

}  // namespace archipel::barrack_window_test
