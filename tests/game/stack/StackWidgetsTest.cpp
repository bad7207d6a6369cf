/*
 * Checks the displays around the storage: the top bar counter, the menu badge, the world marker,
 * the sell panel and the upgrade window. Managed windows are swapped in with InstallWindow, while
 * the other components are instantiated from small JSON objects. The tests then change the
 * player's inventory or stack data and read the component's fields and its child objects, without
 * telling the component about the change. Texts and flags are expected to be right at once, but
 * the slider and the icon's movement need frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/UIWorldSpaceIcon.h"
#include "game/stack/StackIndicator.h"
#include "game/stack/UISellResourceWidget.h"
#include "game/stack/UIStackUpgradePopup.h"
#include "game/stack/UIStorageWidget.h"
#include "game/stack/WorldStackFullIndicator.h"
#include "tests/game/stack/StackTestGame.h"

namespace archipel::stack_test {
namespace stack_widgets_test {

using StorageWidgets = StackTestGame;

TEST_F(StorageWidgets, TheTopBarCounterFollowsTheStorage) {
    auto& widget = InstallWindow<UIStorageWidget>("StorageWidget", "UIStorageWidget", "Widget");
    ASSERT_TRUE(widget.IsOpen());
    EXPECT_EQ(widget.text, "0/20");
    EXPECT_EQ(widget.fillColor, widget.emptyColor);

    Held().AddItem(kWood, 10);
    EXPECT_EQ(widget.text, "10/20");
    EXPECT_FALSE(widget.fullMarkerShown);
    // The text jumps to the new amount while the slider is still on its way to 10 / 20 = 0.5. The
    // fill colour is compared once it has arrived, halfway between the two ends.
    EXPECT_LT(widget.slider, 0.5f) << "the slider moves there";
    game.Frames(35);
    EXPECT_FLOAT_EQ(widget.slider, 0.5f);
    EXPECT_EQ(widget.fillColor, UIStorageWidget::LerpColor(widget.emptyColor, widget.fullColor, 0.5f));

    Held().AddItem(kStone, 10);
    EXPECT_TRUE(widget.fullMarkerShown);
    EXPECT_EQ(widget.fillColor, widget.fullColor);
    // The marker goes out although no goods have left: 20 of 30 is no longer full.
    Stack().Upgrade(false);
    EXPECT_EQ(widget.text, "20/30");
    EXPECT_FALSE(widget.fullMarkerShown);
    EXPECT_EQ(widget.Describe()["content"]["text"], "20/30");
}

TEST(StorageWidgetColour, BlendsChannelByChannel) {
    // Half of 0xFF is 127.5, which rounds up to 0x80; 0x80 and 0x40 halve to 0x40 and 0x20, and
    // the equal last channel stays as it is.
    EXPECT_EQ(UIStorageWidget::LerpColor(0x000000FFu, 0xFF8040FFu, 0.5f), 0x804020FFu);
    EXPECT_EQ(UIStorageWidget::LerpColor(0x11223344u, 0x55667788u, 0.f), 0x11223344u);
    // A factor above 1 is clamped, so the result stops at the second colour and no channel
    // overflows.
    EXPECT_EQ(UIStorageWidget::LerpColor(0x11223344u, 0x55667788u, 2.f), 0x55667788u);
}

TEST_F(StorageWidgets, TheMenuBadgeShowsAnExclamationMarkWhileFull) {
    auto& object = game.Engine().Instantiate(nlohmann::json::parse(R"({
        "name": "MenuStack",
        "components": [{"type": "StackIndicator", "objContent": "Badge", "exclemationMark": "Badge/Mark"}],
        "children": [{"name": "Badge", "children": [{"name": "Mark"}]}]})"));
    auto& badge = *object.GetComponent<StackIndicator>();
    EXPECT_FALSE(badge.exclamationShown);
    // The badge must already be hidden when it is created, before any change of the storage has
    // been announced.
    EXPECT_FALSE(object.Find("Badge")->ActiveSelf());
    Held().AddItem(kWood, 20);
    EXPECT_TRUE(badge.exclamationShown);
    EXPECT_TRUE(object.Find("Badge")->ActiveSelf());
    EXPECT_TRUE(object.Find("Badge/Mark")->ActiveSelf());
    // One unit less, 19 of 20, is enough to end the full state and hide the badge.
    Held().RemoveItem(kWood, 1);
    EXPECT_FALSE(badge.exclamationShown);
    EXPECT_FALSE(object.Find("Badge")->ActiveSelf());
}

TEST_F(StorageWidgets, TheWorldMarkerPopsUpWhileFull) {
    // The indicator and the icon it drives sit on the same object.
    auto& object = game.Engine().Instantiate(nlohmann::json::parse(R"({
        "name": "Marker",
        "components": [{"type": "UIWorldSpaceIcon", "height": 2}, {"type": "WorldStackFullIndicator"}],
        "children": [{"name": "Content"}]})"));
    auto& icon = *object.GetComponent<UIWorldSpaceIcon>();
    EXPECT_FALSE(icon.IsShown());
    Held().AddItem(kWood, 20);
    EXPECT_TRUE(icon.IsShown());
    StackData::Sell(Held(), kWood, 2);
    EXPECT_FALSE(icon.IsShown());
}

TEST_F(StorageWidgets, AWorldSpaceIconRisesSinksAndCanTurnBackHalfway) {
    // The content is authored at height 1, so with a rise of 2 it has to stop at 3. No content
    // path is given, and the child named Content is moved all the same.
    auto& object = game.Engine().Instantiate(nlohmann::json::parse(R"({
        "name": "Marker", "components": [{"type": "UIWorldSpaceIcon", "height": 2, "animDuration": 0.5}],
        "children": [{"name": "Content", "position": [0, 1, 0]}]})"));
    auto& icon = *object.GetComponent<UIWorldSpaceIcon>();
    auto* content = object.Find("Content");
    EXPECT_FALSE(content->ActiveSelf());

    icon.Show();
    game.Frames(40);
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, 3.f);
    EXPECT_FLOAT_EQ(content->transform().localScale.x, 1.f);

    icon.Hide();
    // Ten frames leave the content partway down. The second Show must still end at 3, measured
    // from the authored place and not from where it turned back, and the interrupted Hide must not
    // switch the content off later.
    game.Frames(10);
    icon.Show();  // back up while still sinking
    game.Frames(40);
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, 3.f);

    icon.Hide();
    game.Frames(40);
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, 1.f);

    // A disabled icon ignores Show completely: neither the flag nor the content changes.
    icon.isEnabled = false;
    icon.Show();
    EXPECT_FALSE(icon.IsShown());
    game.Frames(40);
    EXPECT_FALSE(content->ActiveSelf());
}

TEST_F(StorageWidgets, TheSellPanelChoosesHalfRoundedUpAndSellsItOrAll) {
    auto& object = game.Engine().Instantiate(nlohmann::json::parse(R"({
        "name": "SellPanel",
        "components": [{"type": "UISellResourceWidget", "noItemContent": "NoItem", "sliderObject": "Slider",
                        "buttons": "Buttons"}],
        "children": [{"name": "NoItem"}, {"name": "Slider"}, {"name": "Buttons"}]})"));
    auto& panel = *object.GetComponent<UISellResourceWidget>();
    // With no item the panel swaps its slider and buttons for the empty notice, and a sale is
    // refused instead of following a null item.
    panel.Set(nullptr);
    EXPECT_FALSE(panel.hasItem);
    EXPECT_TRUE(object.Find("NoItem")->ActiveSelf());
    EXPECT_FALSE(object.Find("Slider")->ActiveSelf());
    EXPECT_FALSE(object.Find("Buttons")->ActiveSelf());
    EXPECT_FALSE(panel.SellAll());

    Held().AddItem(kStone, 7);  // worth 2 each
    panel.Set(Held().GetItem(kStone));
    EXPECT_TRUE(panel.hasItem);
    EXPECT_EQ(panel.title, "Stone");
    // 7 x 0.5 = 3.5 selects 4 stones worth 4 x 2 = 8, and all of them bring 14.
    EXPECT_FLOAT_EQ(panel.slider, 0.5f);
    EXPECT_EQ(panel.SelectedAmount(), 4) << "3.5 rounded up";
    EXPECT_EQ(panel.sellSelectedText, "8");
    EXPECT_EQ(panel.sellAllText, "14");
    EXPECT_FALSE(object.Find("NoItem")->ActiveSelf());
    EXPECT_TRUE(object.Find("Buttons")->ActiveSelf());
    // 7 x 0.1 = 0.7 rounds to 1, so the sale below takes one stone for 2 coins.
    panel.SetSlider(0.1f);
    EXPECT_EQ(panel.SelectedAmount(), 1);

    EXPECT_TRUE(panel.SellSelected());
    EXPECT_EQ(Held().GetAmount(kStone), 6);
    EXPECT_EQ(Held().GetAmount(kCoins), 52);
    EXPECT_TRUE(panel.SellAll());
    // The remaining 6 stones bring 12, so 52 becomes 64. The panel then turns to its empty state
    // by itself, without another Set.
    EXPECT_EQ(Held().GetAmount(kCoins), 64);
    EXPECT_FALSE(panel.hasItem) << "nothing left to sell";
    EXPECT_TRUE(object.Find("NoItem")->ActiveSelf());

    Held().AddItem(kWood, 1);
    panel.Set(kWood);
    EXPECT_FLOAT_EQ(panel.slider, 1.f) << "a single unit starts at all";
    EXPECT_EQ(panel.SelectedAmount(), 1);
}

TEST_F(StorageWidgets, TheUpgradeWindowShowsTheStepAndPaysForIt) {
    auto& popup = InstallWindow<UIStackUpgradePopup>("StackUpgradePopup", "UIStackUpgradePopup");
    ASSERT_TRUE(Windows().Open(popup));
    // The text shows the present capacity and the one after the next upgrade.
    EXPECT_EQ(popup.capacityText, "20 => 30");
    EXPECT_NE(popup.priceText.find("150"), std::string::npos) << popup.priceText;

    const auto refused = Windows().Press("StackUpgradePopup", "Upgrade");
    // A refused payment leaves the window open, so the player can return to it once there are
    // enough coins.
    EXPECT_EQ(refused.status, PressStatus::Failed) << "50 coins of 150";
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(Stack().capacity, 20);

    // 50 + 100 is exactly the price, which is enough and leaves nothing.
    Held().AddItem(kCoins, 100);
    EXPECT_TRUE(Windows().Press("StackUpgradePopup", "Upgrade").Ok());
    EXPECT_EQ(Stack().capacity, 30);
    EXPECT_EQ(Held().GetAmount(kCoins), 0);
    EXPECT_FALSE(popup.IsOpen());
    // The text has moved on to the next step even though the successful upgrade has closed the
    // window.
    EXPECT_EQ(popup.capacityText, "30 => 40");
}

}  // namespace
}  // namespace archipel::stack_test
