/*
 * Checks the floating notes and flying icons that answer a player's action, and the camera's trip
 * to the storage and back. A test acts through a tap, a press or a direct call on the game, then
 * reads the entries in the feedback and the flights in the air. Both outlast the action that
 * caused them, so the tests clear the notes and let frames run out the flights before they measure
 * something new.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/app/GM.h"
#include "core/common/NumberUtils.h"
#include "core/items/Inventory.h"
#include "core/items/ItemReward.h"
#include "core/language/Lang.h"
#include "core/ui/UIFeedback.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/WindowManager.h"
#include "game/camera/CameraController.h"
#include "game/camera/TouchCameraMove.h"
#include "game/feedback/ActionFeedback.h"
#include "game/rewards/ParticleToTarget.h"
#include "game/rewards/UIRewardPopup.h"
#include "game/stack/StackComponent.h"
#include "game/stack/StackData.h"
#include "tests/game/generators/ProductionFixture.h"
#include "tests/support/ContentIds.h"

namespace archipel {
namespace action_feedback_test {

using namespace content_ids;

using Kind = UIFeedback::Kind;

class ActionFeedbackTest : public testing::ProductionFixture {
protected:
    // Bound while the fixture is constructed, before SetUp, so the instance must exist by then.
    // The flight pointer is fetched later, once the base SetUp has run.
    UIFeedback& feedback = *UIFeedback::Instance();
    ParticleToTarget* flight = nullptr;

    void SetUp() override {
        ProductionFixture::SetUp();
        flight = ParticleToTarget::Current();
        ASSERT_NE(flight, nullptr);
        game.Frames(200);  // earlier flights and notes are over
        feedback.Clear();
    }

    WindowManager& Windows() { return *WindowManager::Instance(); }

    // A press on the interface (a window's button) at a screen point.
    void PressAt(const engine::Vec3& screen) {
        // Down and up come at the same point with no frame between them, so this is a press and
        // not a drag.
        game.Engine().Gestures().Down(0, screen, true);
        game.Engine().Gestures().Up(0, screen);
    }

    // Gives the first unbought plot whose availability matches, or null when there is none;
    // callers must check. Bought plots are passed over because the tests need one that can still
    // refuse a tap.
    LevelSlotComponent* FirstPlot(bool available) {
        for (auto* plot : LevelManager::SlotComponents())
            if (plot && !plot->IsBought() && plot->IsAvailable() == available) return plot;
        return nullptr;
    }
};

TEST_F(ActionFeedbackTest, ASaleFliesItsCoinsFromTheSellButtonAndFloatsWhatItPaid) {
    ASSERT_TRUE(player.inventory.AddItem(kWood, 5));
    const engine::Vec3 button{700.f, 420.f, 0.f};
    // The press has to come before the sale. Sell is given no position, so the place where the
    // coins start depends on where the player last pressed.
    PressAt(button);
    const double paid = StackData::SellValue(kWood, 3);
    ASSERT_GT(paid, 0.0);
    ASSERT_TRUE(StackData::Sell(player.inventory, kWood, 3));

    ASSERT_EQ(flight->Flights().size(), 1u);
    const auto& icons = flight->Flights().front().icons;
    EXPECT_EQ(icons.size(), static_cast<size_t>(ActionFeedback::kSaleIcons));
    for (const auto& icon : icons) {
        EXPECT_EQ(icon->itemID, kCoins);
        // The icons may scatter around the button, so the check is a radius and not an exact
        // point.
        EXPECT_LE(engine::Vec3::Distance(icon->position, button), 49.5f);
    }
    EXPECT_EQ(flight->Flights().front().target, ParticleToTarget::Target::Soft);
    const auto amounts = feedback.OfKind(Kind::Amount);
    ASSERT_EQ(amounts.size(), 1u);
    EXPECT_EQ(amounts.front()->text, ActionFeedback::AmountText(kCoins, paid));
    // The check above uses AmountText on its own output, so this one pins the start of the text
    // independently: a plus sign, counted by the 1, then the formatted number.
    EXPECT_EQ(amounts.front()->text.substr(0, 1 + NumberUtils::Format(paid).size()),
              "+" + NumberUtils::Format(paid));
    EXPECT_FLOAT_EQ(amounts.front()->position.x, button.x);

    // A refused sale shows nothing.
    feedback.Clear();
    // Clear drops only the notes. The coins of the first sale are still flying and need these
    // frames to land, or the empty check below would see them.
    game.Frames(200);
    // Five wood were added and three sold, so 50 is far more than this test has supplied.
    EXPECT_FALSE(StackData::Sell(player.inventory, kWood, 50));
    EXPECT_TRUE(flight->Flights().empty());
    EXPECT_TRUE(feedback.Entries().empty());
}

TEST_F(ActionFeedbackTest, RefusedPlotsSayWhyWhereThePlayerClickedAndChangeNothing) {
    auto* cheap = FirstPlot(true);
    ASSERT_NE(cheap, nullptr);
    const Price price = player.levels.GetSlotPrice();
    // Leaves the player exactly 40 short, whatever the price is; at a price of 100 they would hold
    // 60. The refusal must name that gap and not the full price.
    player.inventory.SetAmount(price.currency.id, price.amount - 40);
    TapAt(cheap->Position());
    EXPECT_FALSE(cheap->IsBought());
    auto refusals = feedback.OfKind(Kind::Refusal);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals.front()->text.find("Not enough"), std::string::npos);
    EXPECT_NE(refusals.front()->text.find(NumberUtils::Format(40) + " more"), std::string::npos)
        << refusals.front()->text;
    // The note is placed in screen space, so the plot's world position is projected through the
    // same camera before comparing, with half a unit of tolerance.
    const engine::Vec3 clicked = CameraView::Main()->WorldToScreen(cheap->Position());
    EXPECT_NEAR(refusals.front()->position.x, clicked.x, 0.5f);
    EXPECT_NEAR(refusals.front()->position.y, clicked.y, 0.5f);
    EXPECT_FALSE(Windows().IsOpened(WindowID::NotEnoughPopup)) << "a plot tap opens no window";

    // A plot waiting for its neighbour has no collider: the tap reaches the ground under it.
    auto* locked = FirstPlot(false);
    ASSERT_NE(locked, nullptr) << "the island has a plot that is not available yet";
    // With this much money the price can't be the reason for the refusal, which leaves only the
    // lock.
    player.inventory.AddItem(price.currency.id, 100000);
    TapAt(locked->Position());
    EXPECT_FALSE(locked->IsBought());
    refusals = feedback.OfKind(Kind::Refusal);
    // The notes were not cleared after the first tap, so a count of one shows that the money
    // refusal no longer stands beside the new one.
    ASSERT_EQ(refusals.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the word.
    EXPECT_EQ(refusals.front()->text.rfind("Locked", 0), 0u) << refusals.front()->text;

    // In the player's language.
    ASSERT_TRUE(Lang::SetLanguage("fr"));
    TapAt(locked->Position());
    EXPECT_EQ(feedback.OfKind(Kind::Refusal).front()->text.rfind("Verrouillé", 0), 0u)
        << feedback.OfKind(Kind::Refusal).front()->text;
    // The language is set through a static call and not on the fixture, so English is put back for
    // later checks that compare English text.
    Lang::SetLanguage("en");

    // Plain ground far from any plot says nothing.
    feedback.Clear();
    TapAt({-50.f, 0.f, 33.f});
    EXPECT_TRUE(feedback.OfKind(Kind::Refusal).empty());
}

TEST_F(ActionFeedbackTest, TheStorageBuildingOpensTheStorageWindowWhereItIsDrawn) {
    auto* storage = game.Engine().FindObjectOfType<StackComponent>();
    ASSERT_NE(storage, nullptr);
    ASSERT_FALSE(Windows().IsOpened(WindowID::StackPopup));
    // The tap lands off the building's origin on purpose: the area that answers must cover more
    // than the single point of its position.
    TapAt(storage->Position() + engine::Vec3{4.f, 0.f, 2.f});
    game.Frames(2);
    EXPECT_TRUE(Windows().IsOpened(WindowID::StackPopup));
}

TEST_F(ActionFeedbackTest, WorkersSentByATapAndGoodsArrivingFloatTheirAmounts) {
    Figure(producer->WorkerCount, 2);
    GeneratorSlot& building = Build(*producer);
    // Three goods wait but the worker figure is two, so the tap must float 2, the number sent out,
    // and not the 3 in stock.
    building.GetGenerator()->producedAmount = 3;
    game.Frames(1);
    feedback.Clear();
    TapAt(building.Position());
    auto amounts = feedback.OfKind(Kind::Amount);
    ASSERT_FALSE(amounts.empty());
    EXPECT_TRUE(amounts.front()->inWorld);
    EXPECT_EQ(amounts.front()->text, ActionFeedback::AmountText(producer->producedItem.id, 2));
    EXPECT_FLOAT_EQ(amounts.front()->position.x, building.Position().x);

    // Their loads reach the storage: each arrival floats up there.
    auto* storage = game.Engine().FindObjectOfType<StackComponent>();
    feedback.Clear();
    const double stored = StackData::ItemsCount(player.inventory);
    // Stops as soon as two more goods are stored and gives up after 60 * 30 = 1800 frames, so a
    // lost worker fails the check below and does not hang the test.
    for (int i = 0; i < 60 * 30 && StackData::ItemsCount(player.inventory) < stored + 2; ++i) game.Frames(1);
    ASSERT_GE(StackData::ItemsCount(player.inventory), stored + 2);
    // Other notes may be up at the same time, so one matching entry is enough. It must stand in
    // the world at the storage and read 1, because the two loads arrive separately and are not
    // summed.
    bool atStorage = false;
    for (const auto& entry : feedback.Entries())
        atStorage = atStorage ||
                    (entry.inWorld && engine::Vec3::Distance(entry.position, storage->Position()) < 0.1f &&
                     entry.text == ActionFeedback::AmountText(producer->producedItem.id, 1));
    EXPECT_TRUE(atStorage);
}

TEST_F(ActionFeedbackTest, CurrencyGrantedByTheRewardPopupFliesToItsCounter) {
    ItemReward reward;
    reward.item = ConfigRef<ItemConfig>(kCoins);
    reward.amount = 120;
    const double before = player.inventory.GetAmount(kCoins);
    // The popup is handed the address of a local reward, which therefore has to stay alive while
    // the popup uses it.
    UIRewardPopup::Show({&reward});
    game.Frames(30);
    EXPECT_DOUBLE_EQ(player.inventory.GetAmount(kCoins), before + 120);
    // Thirty frames are enough for the grant but not for the coins to land, so the flight can
    // still be inspected.
    ASSERT_FALSE(flight->Flights().empty());
    EXPECT_EQ(flight->Flights().front().target, ParticleToTarget::Target::Soft);
    const auto amounts = feedback.OfKind(Kind::Amount);
    ASSERT_EQ(amounts.size(), 1u);
    EXPECT_EQ(amounts.front()->text, ActionFeedback::AmountText(kCoins, 120));

    // Money paid out of the popup's sight flies nowhere (a purchase, a grant by the console).
    Windows().Close(WindowID::RewardPopup, true);
    game.Frames(200);
    feedback.Clear();
    player.inventory.AddItem(kCoins, 5);
    EXPECT_TRUE(flight->Flights().empty());
    EXPECT_TRUE(feedback.Entries().empty());
}

TEST_F(ActionFeedbackTest, ALevelUpRisesUnderThePlayerPanel) {
    const double threshold = player.playerExperience.CurrentThreshold();
    const int32_t level = player.playerExperience.Level();
    // Adding exactly the current threshold raises the level by one, not two.
    player.inventory.AddItem(100003, threshold);
    ASSERT_EQ(player.playerExperience.Level(), level + 1);
    // It rises as the panel shows the new level, not before.
    game.Frames(60);
    EXPECT_TRUE(feedback.OfKind(Kind::Amount).empty());
    // Nothing shows after 60 frames and the note is up after 100, so the rise falls between the
    // two.
    game.Frames(40);
    const auto amounts = feedback.OfKind(Kind::Amount);
    ASSERT_EQ(amounts.size(), 1u);
    // Levels are stored from zero and shown from one. A stored 0 becomes 1 after the gain and
    // reads "Level 2!", hence the + 2 on the old value.
    EXPECT_EQ(amounts.front()->text, "Level " + std::to_string(level + 2) + "!");
    // Placed from the level bar when it is drawn, so a level-up before the first frame still
    // shows under the panel.
    EXPECT_EQ(amounts.front()->counter, static_cast<int32_t>(ParticleToTarget::Target::Exp));
    EXPECT_FALSE(amounts.front()->inWorld);
    EXPECT_GT(amounts.front()->position.y, 0.f) << "below the bar";
}

TEST_F(ActionFeedbackTest, SellGoodsMovesTheCameraToTheStorageAndBackWhenTheWindowCloses) {
    ASSERT_NE(GM::Camera, nullptr);
    auto* storage = game.Engine().FindObjectOfType<StackComponent>();
    const engine::Vec3 start = GM::Camera->PivotPosition();
    ASSERT_GT(engine::Vec3::Distance(start, storage->Position()), 5.f);
    // Sends the camera to the storage and opens the window from the arrival callback, as the
    // window must not open earlier. The callback writes to a local by reference, so it has to fire
    // within the 60 frames run here.
    auto detour = [&] {
        bool arrived = false;
        UINotEnoughPopup::moveCameraToStorage(0.5, [&] {
            arrived = true;
            Windows().Open(WindowID::StackPopup);
        });
        game.Frames(60);
        EXPECT_TRUE(arrived);
        // The pivot keeps its own height on the way, so the target takes x and z from the storage
        // and y from the start.
        EXPECT_LT(engine::Vec3::Distance(GM::Camera->PivotPosition(),
                                         {storage->Position().x, start.y, storage->Position().z}),
                  0.1f);
    };
    detour();
    Windows().Close(WindowID::StackPopup, true);
    game.Frames(60);
    EXPECT_LT(engine::Vec3::Distance(GM::Camera->PivotPosition(), start), 0.1f) << "back where it was";

    // A player who moved the camera meanwhile keeps the view they chose.
    detour();
    // The pan happens between arrival and closing. It must really move the camera, or the return
    // to the start would still be due and the last check would test nothing.
    ASSERT_TRUE(GM::Camera->CameraMove()->Pan(8.f, 0.f));
    const engine::Vec3 chosen = GM::Camera->PivotPosition();
    Windows().Close(WindowID::StackPopup, true);
    game.Frames(60);
    EXPECT_LT(engine::Vec3::Distance(GM::Camera->PivotPosition(), chosen), 0.1f);
}

}  // namespace
}  // namespace archipel
