/*
 * Checks the description of a window that a player is shown, from single controls and buttons up
 * to what a live window yields. The first tests build controls, buttons and a display by hand and
 * look at value ranges, lookup by name and argument, and the JSON form. The scene test then adds
 * buttons to a window, reads them back through Display() and presses one through the manager, so
 * that a button shown as disabled is also refused. The last test turns window ids into readable
 * titles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/UIWindow.h"
#include "core/ui/WindowDisplay.h"
#include "tests/core/ui/UITestScene.h"

namespace archipel {
namespace window_display_test {

using namespace uitest;
using ID = WindowID;

TEST(WindowDisplayControls, SlidersKeepTheirValueInRangeAndPressWholeLevels) {
    // The value 40 is clamped to the range 1 to 16 as the slider is made, so its value starts out
    // in range.
    const auto slider = DisplayControl::Slider(DisplayButton::Make("Amount", "Amount"), 40, 1, 16);
    EXPECT_EQ(slider.value, 16) << "a value beyond the end sits at the end";
    struct Case {
        double level;
        const char* word;
    };
    // ValueWord rounds to a whole level and keeps it in the range: 6.4 gives 6, 6.5 goes up to 7,
    // 0 and -3 end at 1, and 99 ends at 16.
    for (const Case c : {Case{6.4, "6"}, Case{6.5, "7"}, Case{0, "1"}, Case{99, "16"}, Case{-3, "1"}})
        EXPECT_EQ(slider.ValueWord(c.level), c.word) << c.level;
    // A slider over nothing (one unit held) stays on its only value.
    const auto single = DisplayControl::Slider(DisplayButton::Make("Amount", "Amount"), 1, 1, 1);
    EXPECT_EQ(single.min, single.max);
    EXPECT_EQ(single.ValueWord(5), "1");

    const auto toggle = DisplayControl::Toggle(DisplayButton::Make("Vibrations", "Vibrations"), true);
    EXPECT_TRUE(toggle.on);
    // The word follows the level passed in, not the stored state: the toggle is on, yet level 0
    // reads "off".
    EXPECT_EQ(toggle.ValueWord(0), "off");
    EXPECT_EQ(toggle.ValueWord(1), "on");
}

TEST(WindowDisplayButtons, ADisabledButtonCarriesItsReasonAndButtonsAreFoundWhereverTheySit) {
    DisplayButton buy = DisplayButton::Make("buy", "Build");
    buy.DisabledBecause("");
    EXPECT_TRUE(buy.enabled) << "no reason, no change";
    buy.DisabledBecause("Builds on beach plots only");
    EXPECT_FALSE(buy.enabled);
    EXPECT_EQ(buy.whyNot, "Builds on beach plots only");

    WindowDisplay display;
    DisplayRow wood;
    wood.key = "wood";
    DisplayButton sellWood = DisplayButton::Make("Sell", "Sell 3");
    sellWood.args = {"201"};
    wood.buttons.push_back(sellWood);
    wood.control = DisplayControl::Slider(DisplayButton::Make("Amount", "Amount"), 3, 1, 10);
    wood.control->press.args = {"201"};
    // Both rows now hold the same button names, so just the first argument, 201 or 202, tells them
    // apart in the lookups below.
    DisplayRow stone = wood;
    stone.buttons[0].args = {"202"};
    stone.control->press.args = {"202"};
    display.Section("Goods").rows = {wood, stone};
    display.buttons.push_back(DisplayButton::Make("Upgrade", "Upgrade"));

    ASSERT_NE(display.FindButton("Sell", "202"), nullptr);
    EXPECT_EQ(display.FindButton("Sell", "202")->args[0], "202");
    EXPECT_EQ(display.FindButton("Sell")->args[0], "201") << "without an argument: the first";
    EXPECT_NE(display.FindButton("Amount", "202"), nullptr) << "a control's press";
    EXPECT_NE(display.FindButton("Upgrade"), nullptr) << "the foot";
    // A name that exists is not enough: with an argument that no "Sell" button carries, the lookup
    // gives null instead of falling back to the first one.
    EXPECT_EQ(display.FindButton("Sell", "999"), nullptr);
    // The foot button belongs to no row, so the count stays at wood and stone.
    EXPECT_EQ(display.AllRows().size(), 2u);

    const auto json = display.ToJson();
    EXPECT_EQ(json["layout"], "List");
    EXPECT_EQ(json["sections"][0]["title"], "Goods");
    EXPECT_EQ(json["sections"][0]["rows"][1]["buttons"][0]["args"][0], "202");
    EXPECT_FALSE(json["sections"][0]["rows"][0].contains("whyNot")) << "an enabled row gives no reason";
}

class WindowDisplayScene : public UISceneTest {};

TEST_F(WindowDisplayScene, AWindowWithOnlyItsCloseButtonHasNothingForAPlayer) {
    auto& manager = Build(json::array({Window("ShopPanel", "Panel"), Window("Settings", "Popup")}));
    UIWindow& shop = W(ID::ShopPanel);
    shop.AddButton(
        "Close", [](const std::vector<std::string>&) {}, "Close");
    EXPECT_FALSE(shop.HasPlayerContent());
    EXPECT_TRUE(shop.Display().closable);
    EXPECT_TRUE(shop.Display().buttons.empty()) << "the close button is the header's cross";
    // The text is there while the window has nothing for a player and goes away once "Buy" is
    // added below.
    EXPECT_FALSE(UIWindow::ComingSoon(ID::ShopPanel).empty());

    bool pressed = false;
    shop.AddButton(
        "Buy", [&](const std::vector<std::string>&) { pressed = true; }, "Buy gems");
    // AddButton hands back the button it stored, so visibility can be changed in place.
    shop.AddButton(
            "Secret", [](const std::vector<std::string>&) {}, "Secret")
        .visible = false;
    EXPECT_TRUE(shop.HasPlayerContent());
    EXPECT_TRUE(UIWindow::ComingSoon(ID::ShopPanel).empty());
    const WindowDisplay shown = shop.Display();
    EXPECT_EQ(shown.title, "Shop");
    ASSERT_EQ(shown.buttons.size(), 1u) << "hidden buttons are not shown";
    EXPECT_EQ(shown.buttons[0].label, "Buy gems");

    // A button that says why it cannot be pressed is disabled, and a press gets the reason.
    std::string reason = "Coming soon";
    // The callback is asked again on each press and each Display(), and it reads reason by
    // reference. Clearing the string below therefore enables the button without touching the
    // window.
    shop.FindButton("Buy")->unavailable = [&] { return reason; };
    // The window is opened first, so that the refusal comes from the button's reason and not from
    // a closed window.
    ASSERT_TRUE(manager.Open(ID::ShopPanel));
    const auto refused = manager.Press("ShopPanel", "Buy");
    EXPECT_EQ(refused.status, PressStatus::ButtonDisabled);
    EXPECT_NE(refused.message.find("Coming soon"), std::string::npos) << refused.message;
    EXPECT_FALSE(pressed);
    EXPECT_FALSE(shop.Display().buttons[0].enabled);
    EXPECT_EQ(shop.Display().buttons[0].whyNot, "Coming soon");
    reason.clear();
    EXPECT_TRUE(manager.Press("ShopPanel", "Buy").Ok());
    EXPECT_TRUE(pressed);
}

TEST(WindowTitles, TheWindowNamesReadAsWords) {
    struct Case {
        ID id;
        const char* title;
    };
    // The title drops the "menu_btn_" or "UI" in front and the "Panel", "Popup" or "HUDWidget" at
    // the end, then splits the rest at its capitals: MiniGameMonsterFightPopup becomes "Mini Game
    // Monster Fight".
    for (const Case c : {Case{ID::ShopPanel, "Shop"}, Case{ID::menu_btn_WorldMap, "World Map"},
                         Case{ID::MiniGameMonsterFightPopup, "Mini Game Monster Fight"},
                         Case{ID::SpecialOffersHUDWidget, "Special Offers"},
                         Case{ID::UIWorkerPopup, "Worker"}, Case{ID::StackPopup, "Stack"}})
        EXPECT_EQ(WindowIDTitle(c.id), c.title);
}

}  // namespace
}  // namespace archipel
