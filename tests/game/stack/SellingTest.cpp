/*
 * Sells stored goods at three levels: StackData::Sell directly, a single UIInventorySlot, and the
 * UIStackPopup window driven by button presses. The first two run on the plain game fixture, while
 * StorageWindow first swaps the real popup into the booted game. All three levels work on the
 * player's one inventory, so goods leave it and coins enter it whichever way the sale was asked
 * for. Balances carry over between the steps of a test, so expected coins usually build up from
 * the 50 a new player holds. The window has to be opened before its list means anything, and newly
 * arrived goods need some frames to show up in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/Events.h"
#include "core/ui/UIWindow.h"
#include "game/stack/UIInventorySlot.h"
#include "game/stack/UIStackPopup.h"
#include "tests/game/stack/StackTestGame.h"

namespace archipel::stack_test {
namespace selling_test {

using StockSelling = StackTestGame;

TEST_F(StockSelling, PaysTheValueInSoftCurrencyRoundedHalfToEven) {
    struct Case {
        double units;
        double value;
        double paid;
    };
    // Three cases are exact ties: 3 x 2.5 = 7.5 pays 8, 1 x 2.5 = 2.5 pays 2 and 5 x 2.5 = 12.5
    // pays 12. Rounding halves up would pay 3 and 13 for the last two. The other products are
    // whole and must come through unchanged.
    for (const Case c :
         {Case{3, 2.5, 8}, Case{1, 2.5, 2}, Case{5, 2.5, 12}, Case{4, 1.5, 6}, Case{2, 1, 2}}) {
        Kind(kWood).valueInSoftCurrency = c.value;
        // Both balances are cleared so that the checks below can compare with the payment itself
        // and not with a running total.
        Held().SetAmount(kCoins, 0);
        Held().SetAmount(kWood, 0);
        Held().AddItem(kWood, c.units);
        std::vector<ItemAmount> exchanged;
        // Declared after the vector its callback writes to, so it is destroyed first and the
        // captured reference stays valid for as long as the subscription exists.
        Subscription watch(Events::OnItemExchanged, [&](const ItemAmount& removed, const ItemAmount& added) {
            exchanged = {removed, added};
        });
        EXPECT_TRUE(StackData::Sell(Held(), kWood, c.units)) << c.units << " x " << c.value;
        EXPECT_EQ(Held().GetAmount(kCoins), c.paid) << c.units << " x " << c.value;
        EXPECT_EQ(Held().GetAmount(kWood), 0);
        EXPECT_EQ(exchanged, (std::vector<ItemAmount>{{kWood, c.units}, {kCoins, c.paid}}));
    }
}

// A sale is all or nothing: asking for 3 of 2 held sells none instead of selling the 2. The
// counter shows that a refusal also raises no exchange event, so listeners are not told of a sale
// that did not happen.
TEST_F(StockSelling, ARefusedSaleChangesNothing) {
    Held().AddItem(kWood, 2);
    int exchanges = 0;
    Subscription watch(Events::OnItemExchanged, [&](const ItemAmount&, const ItemAmount&) { ++exchanges; });
    EXPECT_FALSE(StackData::Sell(Held(), kWood, 3)) << "more than is held";
    EXPECT_FALSE(StackData::Sell(Held(), kStone, 1)) << "none held";
    EXPECT_FALSE(StackData::Sell(Held(), kWood, 0));
    EXPECT_FALSE(StackData::Sell(Held(), kWood, -1));
    EXPECT_FALSE(StackData::Sell(Held(), kGems, 1)) << "not a stored good";
    EXPECT_FALSE(StackData::Sell(Held(), 987654321, 1)) << "unknown item";
    EXPECT_EQ(Held().GetAmount(kWood), 2);
    EXPECT_EQ(Held().GetAmount(kCoins), 50);
    EXPECT_EQ(exchanges, 0);
}

TEST_F(StockSelling, TheStockListSliderChoosesAWholeShareOfAtLeastOneUnit) {
    struct Case {
        double held;
        float slider;
        double chosen;
    };
    // The choice is held x slider, rounded half to even and then raised to at least 1. For the
    // last case, 1 x 0.5 = 0.5 rounds to 0 and the minimum brings it back to 1.
    const std::vector<Case> cases = {
        {4, 0.1f, 1},    // 0.4 is raised to the least of one unit
        {4, 0.f, 1},     // nothing chosen still offers one
        {10, 0.25f, 2},  // 2.5 to the even neighbour
        {10, 0.75f, 8},  // 7.5 likewise
        {10, 0.66f, 7},  // 6.6 to the nearest
        {10, 1.f, 10},   // everything
        {1, 0.5f, 1},    // half of the last unit
    };
    UIInventorySlot slot;
    slot.Set(kWood);
    for (const auto& c : cases) {
        // The held amount changes after the slot was set, so SellAmount has to read the inventory
        // at the time of the call and not an amount remembered by Set.
        Held().SetAmount(kWood, c.held);
        slot.SetSlider(c.slider);
        EXPECT_EQ(slot.SellAmount(), c.chosen) << c.held << " at " << c.slider;
    }
}

TEST_F(StockSelling, AnEntrySellsItsChosenShareOrEverything) {
    Kind(kWood).valueInSoftCurrency = 2.5;
    Held().AddItem(kWood, 4);
    UIInventorySlot slot;
    slot.Set(*Held().GetItem(kWood));
    EXPECT_FLOAT_EQ(slot.slider, 0.1f);
    // 4 x 0.1 = 0.4 is raised to one unit, and that unit is worth 2.5, which rounds to the 2 at
    // the end of the text to get.
    EXPECT_EQ(slot.SellText(), "SELL: 1/4");
    EXPECT_EQ(slot.Title(), "Wood");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. What follows the prefix up to the final digit is left open.
    EXPECT_EQ(slot.GetText().rfind("to get: <sprite=", 0), 0u) << slot.GetText();
    EXPECT_EQ(slot.GetText().substr(slot.GetText().size() - 1), "2");

    // Sells the one chosen unit: wood goes 4 -> 3 and coins 50 + 2 = 52. SellAll then ignores the
    // slider and takes the remaining 3.
    EXPECT_TRUE(slot.Sell());
    EXPECT_EQ(Held().GetAmount(kWood), 3);
    EXPECT_EQ(Held().GetAmount(kCoins), 52);
    EXPECT_TRUE(slot.SellAll());
    EXPECT_EQ(Held().GetAmount(kWood), 0);
    EXPECT_EQ(Held().GetAmount(kCoins), 60);  // 7.5 -> 8
    // The minimum of one unit applies to the choice only; with none held the sale itself still
    // fails.
    EXPECT_FALSE(slot.Sell()) << "nothing left";
}

// Setting the same item again keeps the player's choice, while another item goes back to 0.1.
// SetSlider clamps to the range 0 to 1, so 3 becomes 1 and -1 becomes 0.
TEST_F(StockSelling, AnEntryKeepsItsSliderForTheSameKindAndStartsOverForAnother) {
    UIInventorySlot slot;
    slot.Set(kWood);
    slot.SetSlider(0.7f);
    slot.Set(kWood);
    EXPECT_FLOAT_EQ(slot.slider, 0.7f);
    slot.Set(kStone);
    EXPECT_FLOAT_EQ(slot.slider, 0.1f);
    slot.SetSlider(3.f);
    EXPECT_FLOAT_EQ(slot.slider, 1.f);
    slot.SetSlider(-1.f);
    EXPECT_FLOAT_EQ(slot.slider, 0.f);
}

// --- the storage window

class StorageWindow : public StackTestGame {
protected:
    // Runs after the base constructor, which has booted the game and registered the component
    // types that InstallWindow needs to build the popup from its type name.
    UIStackPopup& popup = InstallWindow<UIStackPopup>("StackPopup", "UIStackPopup");

    // A failed ASSERT here returns from this helper only; the calling test carries on with its
    // next statement.
    void Open() {
        ASSERT_TRUE(Windows().Open(WindowID::StackPopup));
        ASSERT_TRUE(popup.IsOpen());
    }
    // Goes through the window manager by window and button name, so finding the button and parsing
    // the words are tested along with the sale.
    ButtonPressResult Press(const std::string& button, const std::vector<std::string>& args = {}) {
        return Windows().Press("StackPopup", button, args);
    }
    std::vector<uint64_t> Listed() const {
        std::vector<uint64_t> ids;
        for (const auto& slot : popup.slots) ids.push_back(slot->itemID);
        return ids;
    }
};

TEST_F(StorageWindow, ListsEveryStoredGoodAndTheCapacity) {
    Held().AddItem(kStone, 3);
    Held().AddItem(kWood, 4);
    Open();
    // Stone was added first but wood is listed first, so the list does not follow the order of
    // arrival.
    EXPECT_EQ(Listed(), (std::vector<uint64_t>{kWood, kStone}));
    EXPECT_EQ(popup.capacityText, "Storage: 7/20");

    const auto described = popup.Describe()["content"];
    EXPECT_EQ(described["capacityText"], "Storage: 7/20");
    ASSERT_EQ(described["stock"].size(), 2u);
    const auto& wood = described["stock"][0];
    EXPECT_EQ(wood["item"], kWood);
    EXPECT_EQ(wood["title"], "Wood");
    EXPECT_EQ(wood["held"], 4);
    EXPECT_FLOAT_EQ(wood["slider"].get<float>(), 0.1f);
    EXPECT_EQ(wood["n"], 1);
    EXPECT_EQ(wood["sellText"], "SELL: 1/4");
    EXPECT_EQ(wood["getText"].get<std::string>().substr(0, 8), "to get: ");
    EXPECT_EQ(popup.Describe()["buttons"].size(), 5u);
}

TEST_F(StorageWindow, TheConsoleSellsByIdOrNameAnAmountTheChosenShareOrAll) {
    Held().AddItem(kWood, 10);  // worth 1 each
    Held().AddItem(kStone, 5);  // worth 2 each
    Open();
    // Button names match in either case and an item may be given by name or ID. Coins run 50 + 3 x
    // 1 = 53, then 4 wood bring 57, then 5 stone at 2 each bring 67.
    EXPECT_TRUE(Press("sell", {"wood", "3"}).Ok());
    EXPECT_EQ(Held().GetAmount(kWood), 7);
    EXPECT_EQ(Held().GetAmount(kCoins), 53);

    EXPECT_TRUE(Press("slider", {"110001", "0.5"}).Ok());
    EXPECT_EQ(popup.FindSlot(kWood)->SellAmount(), 4);  // 3.5 to the even neighbour
    EXPECT_TRUE(Press("Sell", {"110001"}).Ok());
    EXPECT_EQ(Held().GetAmount(kWood), 3);

    EXPECT_TRUE(Press("sellall", {"stone"}).Ok());
    EXPECT_EQ(Held().GetAmount(kStone), 0);
    EXPECT_EQ(Held().GetAmount(kCoins), 67);
    EXPECT_EQ(Listed(), (std::vector<uint64_t>{kWood})) << "an exchange rebuilds the list";
    EXPECT_EQ(popup.capacityText, "Storage: 3/20");
}

TEST_F(StorageWindow, RefusedSalesSayWhyAndChangeNothing) {
    Held().AddItem(kWood, 2);
    Open();
    // In order: more than held, a fraction, zero, not a number, an unknown name, none held, a
    // currency, and no arguments at all.
    const std::vector<std::vector<std::string>> refused = {
        {"wood", "3"},    {"wood", "1.5"}, {"wood", "0"}, {"wood", "x"},
        {"nothing", "1"}, {"stone", "1"},  {"gems", "1"}, {},
    };
    for (const auto& args : refused) {
        const auto result = Press("sell", args);
        EXPECT_EQ(result.status, PressStatus::Failed) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(result.message.empty());
    }
    EXPECT_EQ(Press("sellall", {"stone"}).status, PressStatus::Failed);
    // A share above 1 is refused when it comes through a press, whereas the slot's own SetSlider
    // clamps it.
    EXPECT_EQ(Press("slider", {"wood", "2"}).status, PressStatus::Failed);
    EXPECT_EQ(Held().GetAmount(kWood), 2);
    EXPECT_EQ(Held().GetAmount(kCoins), 50);
}

TEST_F(StorageWindow, NewGoodsAreListedASecondAfterTheyArriveRemovalsAtOnce) {
    Held().AddItem(kWood, 2);
    Open();
    Held().AddItem(kStone, 1);
    EXPECT_EQ(Listed(), (std::vector<uint64_t>{kWood}));
    // 30 frames are still within the delay; the 40 below bring the total to 70, which is past it.
    game.Frames(30);
    EXPECT_EQ(Listed(), (std::vector<uint64_t>{kWood}));
    game.Frames(40);
    EXPECT_EQ(Listed(), (std::vector<uint64_t>{kWood, kStone}));
    EXPECT_EQ(popup.capacityText, "Storage: 3/20");

    // No frames run between the removal and the check, so the list must be rebuilt within the
    // call.
    Held().RemoveItem(kWood, 2);
    EXPECT_EQ(Listed(), (std::vector<uint64_t>{kStone})) << "an entry removed to nothing is not listed";
}

TEST_F(StorageWindow, TheCapacityTextFollowsAnUpgrade) {
    Open();
    EXPECT_TRUE(Stack().Upgrade(false));
    EXPECT_EQ(popup.capacityText, "Storage: 0/30");
}

TEST_F(StorageWindow, TheUpgradeButtonOpensTheUpgradeWindow) {
    Open();
    EXPECT_TRUE(Press("upgrade").Ok());
    EXPECT_TRUE(Windows().IsOpened(WindowID::StackUpgradePopup));
}

TEST_F(StorageWindow, AClosedWindowDoesNotFollowTheStorage) {
    Open();
    Windows().Close(popup);
    // Lets the closing finish before goods arrive. The 90 frames afterwards outlast the listing
    // delay, so a window still following the storage would show the wood by then.
    game.Frames(30);
    Held().AddItem(kWood, 2);
    game.Frames(90);
    EXPECT_TRUE(popup.slots.empty());
}

TEST_F(StorageWindow, APlayerSeesARowPerGoodWithAnAmountSliderInGoodsAndWhatEachSaleBrings) {
    Kind(kWood).valueInSoftCurrency = 2.5;
    Held().AddItem(kWood, 16);
    Held().AddItem(kStone, 1);
    Open();
    WindowDisplay shown = popup.Display();
    EXPECT_EQ(shown.layout, WindowLayout::Storage);
    ASSERT_EQ(shown.header.size(), 1u);
    EXPECT_EQ(shown.header[0].value, "17 / 20");
    ASSERT_TRUE(shown.header[0].progress.has_value());
    EXPECT_FLOAT_EQ(*shown.header[0].progress, 0.85f);

    const std::string wood = std::to_string(kWood);
    // The row is a pointer taken from the display held in shown, so it is looked up again whenever
    // shown is replaced.
    const DisplayRow* row = shown.AllRows()[1];
    EXPECT_EQ(row->itemID, kWood);
    EXPECT_EQ(row->label, "Wood");
    EXPECT_EQ(row->value, "16");
    ASSERT_TRUE(row->control.has_value());
    // The slider counts goods: from one unit to all held, on the chosen amount (16 x 0.1 -> 2).
    EXPECT_EQ(row->control->min, 1);
    EXPECT_EQ(row->control->max, 16);
    EXPECT_EQ(row->control->value, 2);
    ASSERT_EQ(row->buttons.size(), 2u);
    EXPECT_EQ(row->buttons[0].button, "Sell");
    EXPECT_EQ(row->buttons[0].args, std::vector<std::string>{wood});
    // The leading space keeps a longer number that merely ends in 5, such as 15, from matching.
    EXPECT_NE(row->buttons[0].price.find(" 5"), std::string::npos) << "2 x 2.5: " << row->buttons[0].price;
    EXPECT_NE(row->buttons[1].price.find(" 40"), std::string::npos) << "16 x 2.5: " << row->buttons[1].price;

    // Moving the slider to 7 goods: the sale then brings 7 x 2.5 = 17.5 -> 18.
    auto args = row->control->press.args;
    // The control supplies the fixed arguments and the amount is appended last, in the control's
    // own wording.
    args.push_back(row->control->ValueWord(7));
    ASSERT_TRUE(Press(row->control->press.button, args).Ok());
    shown = popup.Display();
    row = shown.AllRows()[1];
    EXPECT_EQ(row->control->value, 7);
    EXPECT_NE(row->buttons[0].label.find("7"), std::string::npos) << row->buttons[0].label;
    EXPECT_NE(row->buttons[0].price.find(" 18"), std::string::npos) << row->buttons[0].price;
    ASSERT_TRUE(Press(row->buttons[0].button, row->buttons[0].args).Ok());
    // 16 - 7 = 9 wood remain, and coins are 50 + 18 = 68.
    EXPECT_EQ(Held().GetAmount(kWood), 9);
    EXPECT_EQ(Held().GetAmount(kCoins), 68);
    EXPECT_EQ(Press("Amount", {wood, "0"}).status, PressStatus::Failed) << "no amount below one unit";

    // The upgrade at the foot with its price; and an empty storage says so.
    ASSERT_NE(popup.Display().FindButton("Upgrade"), nullptr);
    EXPECT_FALSE(popup.Display().FindButton("Upgrade")->price.empty());
    Held().SetAmount(kWood, 0);
    Held().SetAmount(kStone, 0);
    shown = popup.Display();
    EXPECT_TRUE(shown.sections[0].rows.empty());
    EXPECT_FALSE(shown.text.empty());
}

}  // namespace
}  // namespace archipel::stack_test
