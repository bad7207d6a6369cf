/*
 * Drives the not-enough popup and the confirm popup through a small interface scene and checks
 * what they show, when they close and where their buttons lead. The fixture builds the scene,
 * keeps pointers to both popups and clears the static hooks afterwards. A typical test calls a
 * popup's Show, steps frames until the opening tween is over, reads Describe() or Display(), then
 * presses a button through the window manager. The frames matter: Show opens on the next frame,
 * and a popup refuses presses while its tween runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ui/MButton.h"
#include "core/ui/UIConfirmPopup.h"
#include "core/ui/UIIcon.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/WindowDisplay.h"
#include "core/ui/WindowTween.h"
#include "tests/core/ui/WidgetFixture.h"

namespace archipel {
namespace u_i_popups_test {

using namespace uitest;
using ID = WindowID;

class PopupsTest : public WidgetTest {
protected:
    void SetUp() override {
        // A wrapper ties an item to its message, button text and target window. Coins and gems
        // carry the English text itself, while wood carries keys that the fixture's text table
        // translates. The target may be a window name or a number: 5 ends up at Quests.
        const json wrappers = json::array({
            {{"itemConfig", kCoins},
             {"message", "Not enough coins!"},
             {"btnText", "Sell goods"},
             {"windowToOpen", "StackPopup"}},
            {{"itemConfig", kGems},
             {"message", "Not enough gems!"},
             {"btnText", "Get gems"},
             {"windowToOpen", "ShopPanel"},
             {"shopPage", 2}},
            {{"itemConfig", kWood},
             {"message", "not_enough_wood"},
             {"btnText", "btn_build_sawmill"},
             {"windowToOpen", 5}},
        });
        // The target windows must be in the scene for Go to open them. They have no tween, unlike
        // the two popups, whose quarter-second tweens give the tests a phase in which a popup is
        // still animating.
        manager = &Build(json::array({
            Window("ShopPanel", "Panel"),
            Window("Quests", "Panel"),
            Window("StackPopup", "Popup"),
            With(Window("NotEnoughPopup", "Popup", {{"wrappers", wrappers}}, false, "UINotEnoughPopup"),
                 ScaleTween()),
            With(Window("ConfirmPopup", "Popup", {}, false, "UIConfirmPopup"), ScaleTween()),
        }));
        notEnough = manager->Get<UINotEnoughPopup>();
        confirm = manager->Get<UIConfirmPopup>();
        ASSERT_NE(notEnough, nullptr);
        ASSERT_NE(confirm, nullptr);
    }
    // The hooks are static and the tests store lambdas that capture locals by reference, so a hook
    // left in place would reach into a finished test.
    void TearDown() override {
        UINotEnoughPopup::moveCameraToStorage = nullptr;
        UINotEnoughPopup::openShopPage = nullptr;
    }
    // Opens on the next frame; the scale tween takes four more.
    void Settle() { Frames(6); }
    std::string Label(UIWindow& window, const std::string& button) {
        auto* entry = window.FindButton(button);
        return entry ? entry->label : "<none>";
    }

    WindowManager* manager = nullptr;
    UINotEnoughPopup* notEnough = nullptr;
    UIConfirmPopup* confirm = nullptr;
};

TEST_F(PopupsTest, NotEnoughForAnItemWithoutWrapperClosesAtOnceAndLogs) {
    ASSERT_TRUE(manager->Open(ID::NotEnoughPopup));
    // This is one of the tween's four frames, so Set arrives in the middle of the opening.
    Frames(1);
    ASSERT_TRUE(notEnough->Tween()->IsPlaying()) << "still opening";
    notEnough->Set(ItemAmount{kStone, 10});
    EXPECT_FALSE(manager->IsOpened(ID::NotEnoughPopup)) << "closed although it was animating";
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Missing wrapper for item Stone"));

    // Clearing the log keeps the first error from satisfying the next check. The eight frames then
    // leave time for the closing tween, which takes four.
    engine::EngineLog::Clear();
    Frames(8);
    EXPECT_NE(UINotEnoughPopup::Show(PriceOf(kStone, 5)), nullptr);
    Settle();
    EXPECT_FALSE(manager->IsOpened(ID::NotEnoughPopup)) << "nothing to say: it does not open";
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Missing wrapper for item Stone"));

    // No item config exists for this id, so the message falls back from the title to the number.
    notEnough->Set(ItemAmount{kUnknown, 1});
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Missing wrapper for item 999"));
}

TEST_F(PopupsTest, NotEnoughShowsTheItemAndSendsCoinsToTheStorage) {
    Held().AddItem(kCoins, 5);
    ASSERT_NE(UINotEnoughPopup::Show(PriceOf(kCoins, 50)), nullptr);
    EXPECT_FALSE(manager->IsOpened(ID::NotEnoughPopup)) << "opens on the next frame";
    Settle();
    ASSERT_TRUE(manager->IsOpened(ID::NotEnoughPopup));
    const auto shown = notEnough->Describe();
    EXPECT_EQ(shown["title"], "Not enough coins!");
    // The label is the full price of 50, not the 45 still missing after the 5 held.
    EXPECT_EQ(shown["icon"]["label"], "x50");
    EXPECT_EQ(shown["icon"]["picture"], "icon_coins");
    EXPECT_EQ(shown["go"]["label"], "Sell goods");
    EXPECT_EQ(Label(*notEnough, "Go"), "Sell goods");

    double cameraSeconds = 0;
    std::function<void()> arrived;
    // The hook keeps the callback instead of calling it, which holds the camera on its way until
    // the test lets it arrive.
    UINotEnoughPopup::moveCameraToStorage = [&](double seconds, std::function<void()> done) {
        cameraSeconds = seconds;
        arrived = std::move(done);
    };
    ASSERT_TRUE(manager->Press("NotEnoughPopup", "Go").Ok());
    EXPECT_FALSE(manager->IsOpened(ID::NotEnoughPopup));
    EXPECT_DOUBLE_EQ(cameraSeconds, 0.5);
    EXPECT_FALSE(manager->IsOpened(ID::StackPopup)) << "the storage opens when the camera is there";
    ASSERT_TRUE(arrived);
    arrived();
    EXPECT_TRUE(manager->IsOpened(ID::StackPopup));
}

TEST_F(PopupsTest, NotEnoughSaysHowMuchIsMissingAndOffersOnlyAWayThatLeadsSomewhere) {
    Held().AddItem(kCoins, 5);
    // The scene's StackPopup has no button of its own. With this one there is something to do
    // there, so Go is expected to be enabled; ShopPanel has none, and the gems part below expects
    // a disabled button with a reason.
    manager->Get(ID::StackPopup)
        ->AddButton(
            "Sell", [](const std::vector<std::string>&) {}, "Sell");
    UINotEnoughPopup::Show(PriceOf(kCoins, 50));
    Settle();
    ASSERT_TRUE(manager->IsOpened(ID::NotEnoughPopup));
    WindowDisplay shown = notEnough->Display();
    EXPECT_EQ(shown.layout, WindowLayout::NotEnough);
    EXPECT_EQ(shown.title, "Not enough coins!");
    ASSERT_EQ(shown.AllRows().size(), 1u);
    const DisplayRow& row = *shown.AllRows()[0];
    EXPECT_EQ(row.itemID, kCoins);
    EXPECT_NE(row.value.find("45"), std::string::npos) << "50 asked, 5 held: " << row.value;
    EXPECT_NE(row.detail.find("50"), std::string::npos) << row.detail;
    ASSERT_TRUE(row.progress.has_value());
    // 5 held of 50 asked is 5 / 50 = 0.1.
    EXPECT_FLOAT_EQ(*row.progress, 0.1f);
    ASSERT_EQ(shown.buttons.size(), 1u);
    EXPECT_EQ(shown.buttons[0].label, "Sell goods");
    EXPECT_TRUE(shown.buttons[0].enabled) << "the storage has goods to sell";
    Held().AddItem(kCoins, 40);
    EXPECT_NE(notEnough->Display().AllRows()[0]->value.find("5"), std::string::npos)
        << "follows the inventory";
    manager->Close(ID::NotEnoughPopup, true);
    Settle();

    // Gems come from a shop that has nothing to offer yet: the way there says so.
    UINotEnoughPopup::Show(PriceOf(kGems, 3));
    Settle();
    shown = notEnough->Display();
    ASSERT_EQ(shown.buttons.size(), 1u);
    EXPECT_FALSE(shown.buttons[0].enabled);
    EXPECT_EQ(shown.buttons[0].whyNot, Lang::GetText("Coming soon"));
}

TEST_F(PopupsTest, NotEnoughGoOpensTheAuthoredWindow) {
    // page is what the shop hook should receive, with -1 meaning it was not called. ID::None marks
    // the case in which the hook takes the place of opening a window.
    struct Case {
        uint64_t item;
        bool shopHook;
        ID opened;
        int page;
    };
    // The camera hook is unset in this test, so the coins case opens StackPopup within the press
    // instead of waiting for an arrival.
    for (const Case& c : {Case{kGems, false, ID::ShopPanel, -1}, Case{kGems, true, ID::None, 2},
                          Case{kWood, false, ID::Quests, -1}, Case{kCoins, false, ID::StackPopup, -1}}) {
        int page = -1;
        // With an empty function the popup opens ShopPanel directly; with the hook set, the gems
        // wrapper passes its shopPage of 2 to it.
        UINotEnoughPopup::openShopPage = c.shopHook
                                             ? std::function<void(int32_t)>([&](int32_t p) { page = p; })
                                             : std::function<void(int32_t)>();
        UINotEnoughPopup::Show(PriceOf(c.item, 3));
        Settle();
        ASSERT_TRUE(manager->IsOpened(ID::NotEnoughPopup)) << c.item;
        ASSERT_TRUE(manager->Press("NotEnoughPopup", "Go").Ok()) << c.item;
        EXPECT_EQ(page, c.page) << c.item;
        if (c.opened != ID::None) {
            EXPECT_TRUE(manager->IsOpened(c.opened)) << c.item;
        }
        EXPECT_FALSE(manager->IsOpened(ID::ShopPanel) && c.shopHook) << "the shop hook opens the shop itself";
        // The next case must start with these targets closed, or its check could pass on a window
        // left over from this one.
        manager->CloseWindows({ID::ShopPanel, ID::Quests, ID::StackPopup});
        Settle();
    }
}

TEST_F(PopupsTest, WithoutAuthoredWrappersThePopupSpeaksForTheCurrencies) {
    // With no authored list, coins and gems fall back to built-in wrappers. Set fills the popup
    // without opening it, so no frames are needed.
    notEnough->wrappers.clear();
    notEnough->Set(ItemAmount{kCoins, 20});
    EXPECT_EQ(notEnough->txtTitle.text, "Not enough coins!");
    EXPECT_EQ(notEnough->btnGo->txtValue.text, "Sell goods");
    ASSERT_NE(notEnough->FindWrapper(kGems), nullptr);
    EXPECT_EQ(notEnough->FindWrapper(kGems)->windowToOpen, ID::ShopPanel);
    EXPECT_EQ(notEnough->FindWrapper(kGems)->shopPage, 2);
    EXPECT_EQ(notEnough->FindWrapper(kWood), nullptr) << "goods still need an authored wrapper";
}

TEST_F(PopupsTest, NotEnoughWithoutAmountShowsNoLabel) {
    // Setting by id alone carries no amount. The title also shows that the message is looked up as
    // a key: not_enough_wood becomes the English sentence.
    notEnough->Set(kWood);
    EXPECT_FALSE(notEnough->icon->txtAmount.visible);
    EXPECT_EQ(notEnough->txtTitle.text, "Not enough wood!");
}

TEST_F(PopupsTest, ConfirmClosesThenRunsTheChosenAction) {
    std::vector<std::string> calls;
    // Builds an action that notes whether the popup was still open when it ran. The text is
    // captured by copy because record has returned by then, while the popup's state is read at the
    // time of the call.
    auto record = [&](std::string what) {
        return [&, what] {
            calls.push_back(what + (manager->IsOpened(ID::ConfirmPopup) ? " while open" : " after closing"));
        };
    };
    ASSERT_NE(UIConfirmPopup::Show("Confirmation", "Are you sure you want to demolish Sawmill?", "Yes", "No",
                                   record("yes"), record("no")),
              nullptr);
    Settle();
    ASSERT_TRUE(manager->IsOpened(ID::ConfirmPopup));
    const auto shown = confirm->Describe();
    EXPECT_EQ(shown["title"], "Confirmation");
    EXPECT_EQ(shown["text"], "Are you sure you want to demolish Sawmill?");
    EXPECT_EQ(shown["confirm"]["label"], "Yes");
    EXPECT_EQ(shown["cancel"]["label"], "No");
    EXPECT_EQ(Label(*confirm, "Confirm"), "Yes");
    EXPECT_EQ(Label(*confirm, "Cancel"), "No");

    ASSERT_TRUE(manager->Press("ConfirmPopup", "Confirm").Ok());
    // No frame was stepped since the press, so the closing and the action both happened within it.
    EXPECT_EQ(calls, (std::vector<std::string>{"yes after closing"}));
    EXPECT_FALSE(manager->Press("ConfirmPopup", "Confirm").Ok()) << "a closing popup takes no second answer";

    // The same popup is used again, so its closing tween is left to end before Show sets new texts
    // and actions. The final list then shows that the first pair of actions is not run a second
    // time.
    Settle();
    UIConfirmPopup::Show("Sell?", "Sell it all?", "Sell", "Keep", record("sell"), record("keep"));
    Settle();
    ASSERT_TRUE(manager->Press("ConfirmPopup", "Cancel").Ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"yes after closing", "keep after closing"}));
}

TEST_F(PopupsTest, ConfirmTakesNoAnswerWhileOpeningAndWorksWithoutActions) {
    // The confirm action is null and the cancel action is left out; pressing Cancel must still
    // close the popup.
    UIConfirmPopup::Show("Confirmation", "Leave?", "Yes", "No", nullptr);
    // The first frame opens the popup and the tween needs four more, so after two frames it counts
    // as opened but still refuses input.
    Frames(2);
    ASSERT_TRUE(manager->IsOpened(ID::ConfirmPopup));
    EXPECT_EQ(manager->Press("ConfirmPopup", "Cancel").status, PressStatus::WindowNotInteractable);
    Settle();
    EXPECT_TRUE(manager->Press("ConfirmPopup", "Cancel").Ok());
    EXPECT_FALSE(manager->IsOpened(ID::ConfirmPopup));
}

}  // namespace
}  // namespace archipel
