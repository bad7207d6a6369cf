/*
 * Checks what item icons, prices, currency counters and item lists show for a given inventory. A
 * test puts items into the player's inventory through Held(), sets a widget up, and compares its
 * text, colour, sprites and visibility. Much of it is about what happens afterwards: some modes
 * follow later inventory changes and others keep what they showed when they were set. Widgets that
 * show several items reuse a row of icons and hide the spare ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/items/ItemAmount.h"
#include "core/items/ItemAmountList.h"
#include "core/items/ItemReward.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UICurrencyListComponent.h"
#include "core/ui/UICurrencyWidget.h"
#include "core/ui/UIIcon.h"
#include "core/ui/UIItemAmountList.h"
#include "core/ui/UIPrice.h"
#include "game/arena/UnitConfig.h"
#include "game/expeditions/Ship.h"
#include "tests/core/ui/WidgetFixture.h"

namespace archipel {
namespace u_i_icon_test {

using namespace uitest;

class UIIconTest : public WidgetTest {
protected:
    UIIcon& Icon(const std::string& name = "Icon") {
        auto& icon = Object(name).AddComponent<UIIcon>();
        // The item's quality picks the frame from this list, so the order matters: wood gets the
        // second frame and gems the third.
        icon.bgQualities = {"frame_common", "frame_rare", "frame_epic"};
        return icon;
    }
    const std::string red = UIColor::Red().ToHex();
    const std::string green = UIColor::Green().ToHex();
    const std::string white = UIColor::White().ToHex();
};

// The second argument of Set is the required amount. Holding 100 of 150 gives red; reaching 150
// counts as met, but the colour is decided only when Set runs.
TEST_F(UIIconTest, RequiredAmountIsRedUntilSetAgainAfterThePlayerGetsIt) {
    Held().AddItem(kWood, 100);
    UIIcon& icon = Icon();
    icon.Set(Item(kWood), 150, 0, false);
    EXPECT_EQ(icon.txtAmount.text, "x150");
    EXPECT_EQ(icon.txtAmount.color.ToHex(), red);
    EXPECT_EQ(icon.imgIcon.sprite, "icon_wood");
    EXPECT_EQ(icon.imgBg.sprite, "frame_rare");

    Held().AddItem(kWood, 50);
    EXPECT_EQ(icon.txtAmount.color.ToHex(), red) << "required icons do not recolour by themselves";
    icon.Set(Item(kWood), 150, 0, false);
    EXPECT_EQ(icon.txtAmount.color.ToHex(), green);
}

TEST_F(UIIconTest, HeldAmountIconFollowsTheInventoryAndStopsWhenHidden) {
    UIIcon& icon = Icon();
    // Zero amounts together with the last argument make the icon show the held amount and follow
    // it, so it starts at "x0" and later shortens 2500 to "2.5K".
    icon.Set(Item(kCoins), 0, 0, true);
    EXPECT_EQ(icon.txtAmount.text, "x0");
    Held().AddItem(kCoins, 2500);
    EXPECT_EQ(icon.txtAmount.text, "x2.5K");
    EXPECT_EQ(icon.txtAmount.color.ToHex(), white);

    icon.Hide();
    EXPECT_EQ(icon.itemID, 0u) << "a hidden icon forgets its item";
    Held().AddItem(kCoins, 1000);
    // If the hidden icon still listened to the inventory, the text would now be "x3.5K".
    EXPECT_EQ(icon.txtAmount.text, "x2.5K");

    // A bare nullptr would not say which pointer overload is meant; the cast picks the one for
    // items. The same holds for the null reward in a later test.
    icon.Set(static_cast<const ItemConfig*>(nullptr), 0, 0, true);
    EXPECT_FALSE(icon.IsShown());
}

TEST_F(UIIconTest, LabelsOfTheIconModes) {
    Held().AddItem(kStone, 3);
    struct Case {
        const char* what;
        std::function<void(UIIcon&)> set;
        std::string label;
    };
    // With one argument, SetRequired compares the held amount with the given one: 3 held of 5 is
    // short. With two, the first amount is compared with the second and the inventory plays no
    // part, which is why no wood is held here. Equal amounts count as met, and the numbers are not
    // shortened to "1.2K" as they are in the other modes.
    const std::vector<Case> cases = {
        {"required, short",
         [](UIIcon& i) {
             i.SetRequired(ItemAmount{kStone, 5});
         },
         "<color=#FF3737>3</color>/5"},
        {"required, met",
         [](UIIcon& i) {
             i.SetRequired(ItemAmount{kStone, 3});
         },
         "<color=#ffffff>3</color>/3"},
        {"required against an amount",
         [](UIIcon& i) {
             i.SetRequired(ItemAmount{kWood, 2.5}, 2);
         },
         "<color=#ffffff>2.5</color>/2"},
        {"required in plain numbers",
         [](UIIcon& i) {
             i.SetRequired(ItemAmount{kWood, 1200}, 1500);
         },
         "<color=#FF3737>1200</color>/1500"},
        {"constant", [this](UIIcon& i) { i.SetConstant(Item(kGems), 1500); }, "x1.5K"},
        {"constant amount of Set", [this](UIIcon& i) { i.Set(Item(kGems), 0, 40, false); }, "x40"},
        {"nothing to show", [this](UIIcon& i) { i.Set(Item(kGems), 0, 0, false); }, ""},
        {"item amount",
         [](UIIcon& i) {
             i.Set(ItemAmount{kWood, 12});
         },
         "x12"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh icon, so nothing set by one mode can carry over into the next.
        UIIcon& icon = Icon(c.what);
        c.set(icon);
        EXPECT_EQ(icon.txtAmount.text, c.label) << c.what;
        EXPECT_TRUE(icon.IsShown()) << c.what;
    }
}

TEST_F(UIIconTest, RewardIconShowsTheRewardAndCheckmarkReplacesTheLabel) {
    ItemReward reward;
    reward.item = ConfigRef<ItemConfig>(kGems);
    reward.amount = 25;
    UIIcon& icon = Icon();
    icon.Set(&reward);
    EXPECT_EQ(icon.txtAmount.text, "x25");
    EXPECT_EQ(icon.imgBg.sprite, "frame_epic");
    // The mark and the label exclude each other: switching the mark on hides the amount without
    // hiding the icon.
    icon.SetCheckmark(true);
    EXPECT_TRUE(icon.objMark);
    EXPECT_FALSE(icon.txtAmount.visible);
    icon.Set(static_cast<const Reward*>(nullptr));
    EXPECT_FALSE(icon.IsShown());
}

// Ships and units say what the icon shows of them: a ship in the plain frame, a unit without one;
// either hides the label and stops the icon following the inventory.
TEST_F(UIIconTest, ShipAndUnitIconsShowTheirOwnPicture) {
    ShipConfig raft;
    raft.name = "raft";
    Ship ship;
    ship.OverrideConfig(&raft);
    UnitConfig spearman;
    spearman.name = "spearman";
    struct Case {
        const char* what;
        // A reference, so the ship and the unit must outlive the cases; both are locals declared
        // before the loop.
        const IconSource& source;
        std::string sprite;
        bool framed;
    };
    for (const Case& c : {Case{"ship", ship, "raft", true}, Case{"unit", spearman, "spearman", false}}) {
        UIIcon& icon = Icon(c.what);
        // The icon first follows the coins, so that the checks below show the second Set really
        // ends that and clears the item.
        icon.Set(Item(kCoins), 0, 0, true);
        icon.Set(c.source);
        EXPECT_TRUE(icon.IsShown()) << c.what;
        EXPECT_EQ(icon.itemID, 0u) << c.what;
        EXPECT_FALSE(icon.txtAmount.visible) << c.what;
        EXPECT_EQ(icon.imgIcon.sprite, c.sprite) << c.what;
        EXPECT_EQ(icon.imgBg.visible, c.framed) << c.what;
        if (c.framed) {
            EXPECT_EQ(icon.imgBg.sprite, "frame_common") << c.what;
        }
        Held().AddItem(kCoins, 10);
        EXPECT_FALSE(icon.txtAmount.visible) << c.what << ": the coins no longer show";
    }
}

TEST_F(UIIconTest, PriceLabelHasNoSpaceAfterTheSprite) {
    auto& price = Object("Price").AddComponent<UIPrice>();
    price.Set(PriceOf(kCoins, 1500));
    // The number in the tag depends on the currency, 3 for coins and 4 for gems, and the amount is
    // shortened as on icons.
    EXPECT_EQ(price.txtPrice.text, "<sprite=3>1.5K");
    price.Set(PriceOf(kGems, 12));
    EXPECT_EQ(price.txtPrice.text, "<sprite=4>12");
}

TEST_F(UIIconTest, TopBarCounterShakesOnlyWhenTheAmountGoesDown) {
    Held().AddItem(kCoins, 1000);
    auto& object = Object("Coins");
    // The counter is configured while its object is off, so that switching it on already finds the
    // item and the format and shows 1000 as "1K".
    object.SetActive(false);
    auto& counter = object.AddComponent<UICurrencyWidget>();
    counter.itemConfig = ConfigRef<ItemConfig>(kCoins);
    counter.textFormat = "<b>{0}</b>";
    object.SetActive(true);
    EXPECT_EQ(counter.textField.text, "<b>1K</b>");
    EXPECT_EQ(counter.imgIcon.sprite, "icon_coins");
    EXPECT_FALSE(counter.IsShaking());

    Held().RemoveItem(kCoins, 100);
    EXPECT_EQ(counter.textField.text, "<b>900</b>");
    // The text changes at once, but the shake is visible only after a frame has run.
    Frames(1);
    EXPECT_TRUE(counter.IsShaking());
    Frames(16);
    EXPECT_FALSE(counter.IsShaking());
    // The shake moves the object itself, so it has to restore the position; otherwise the counter
    // would drift a little with every purchase.
    EXPECT_EQ(object.transform().localPosition, engine::Vec3{}) << "the shake ends where it started";

    Held().AddItem(kCoins, 200);
    EXPECT_EQ(counter.textField.text, "<b>1.1K</b>");
    Frames(1);
    EXPECT_FALSE(counter.IsShaking());
    // The last amount is updated on gains too: 900 + 200 = 1100. A stale value would make the next
    // comparison take a gain for a loss or the reverse.
    EXPECT_DOUBLE_EQ(counter.lastAmount, 1100);
}

TEST_F(UIIconTest, CurrencyListShowsEachItemOnceAndHidesSpareIcons) {
    auto& object = Object("Currencies");
    auto& list = object.AddComponent<UICurrencyListComponent>();
    // Three icons are made for one item, which leaves two spare and hidden until AddItem needs
    // them.
    list.iconCount = 3;
    Held().AddItem(kGems, 30);
    list.Set(std::vector<const ItemConfig*>{Item(kCoins)});
    ASSERT_EQ(list.icons.size(), 3u);
    EXPECT_TRUE(list.icons[0]->IsShown());
    EXPECT_FALSE(list.icons[1]->IsShown());

    EXPECT_TRUE(list.AddItem(kGems));
    // Adding an item already in the list succeeds without a second entry, so the size below is 2;
    // an unknown item is refused with false.
    EXPECT_TRUE(list.AddItem(kGems));
    EXPECT_FALSE(list.AddItem(kUnknown));
    EXPECT_EQ(list.internalItems.size(), 2u);
    EXPECT_EQ(list.icons[1]->txtAmount.text, "x30");
    EXPECT_FALSE(list.icons[2]->IsShown());

    // A null list is valid input and hides the icons that were in use.
    list.Set(nullptr);
    EXPECT_FALSE(list.icons[0]->IsShown());
}

TEST_F(UIIconTest, RequiredListHidesSpareIconsAndShowsThemAgainForLongerLists) {
    auto& object = Object("Required");
    // The icons are children that exist before the list component is added, and the list fills
    // them in order.
    for (int i = 0; i < 3; ++i)
        engine.CreateObject("Icon" + std::to_string(i), &object).AddComponent<UIIcon>();
    auto& list = object.AddComponent<UIItemAmountList>();
    list.SetRequired(ItemAmountList({{kWood, 5}}));
    EXPECT_TRUE(list.icons[0]->IsShown());
    EXPECT_FALSE(list.icons[1]->IsShown());
    // The same list is set again with one more item, so an icon hidden as spare must come back. No
    // stone is held, hence the red 0 of 2.
    list.SetRequired(ItemAmountList({{kWood, 5}, {kStone, 2}}));
    EXPECT_TRUE(list.icons[1]->IsShown());
    EXPECT_EQ(list.icons[1]->txtAmount.text, "<color=#FF3737>0</color>/2");
    EXPECT_FALSE(list.icons[2]->IsShown());
}

// Unlike UIIcon in required mode, this simpler icon recolours as soon as the inventory changes,
// while its text stays the required amount. The three setters switch the mode on one icon, so each
// must end what the previous one followed.
TEST_F(UIIconTest, SimpleIconStates) {
    auto& icon = Object("Simple").AddComponent<ItemIcon>();
    icon.SetRequiredAmount(kWood, 10);
    EXPECT_EQ(icon.txtAmount.text, "10");
    EXPECT_EQ(icon.txtAmount.color, icon.requiredAmountNotMet);
    Held().AddItem(kWood, 10);
    EXPECT_EQ(icon.txtAmount.color, icon.requiredAmountMet) << "required icons recolour";
    EXPECT_EQ(icon.txtAmount.text, "10");

    icon.SetAmount(kWood, 0);
    Held().AddItem(kWood, 5);
    EXPECT_EQ(icon.txtAmount.text, "15") << "normal icons follow the held amount";

    icon.SetConstantAmount(kWood, 3);
    Held().AddItem(kWood, 5);
    // By now 20 wood is held; a constant amount ignores that.
    EXPECT_EQ(icon.txtAmount.text, "3");
    EXPECT_EQ(icon.image.sprite, "icon_wood");
}

}  // namespace
}  // namespace archipel
