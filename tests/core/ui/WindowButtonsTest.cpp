/*
 * Checks how window buttons are registered, listed and pressed through the window manager, and
 * which status a refused press returns. The scene has a bottom menu with an opener button, a shop
 * panel of a test type with a close button, and a popup with a scale tween. A press is addressed
 * by window and button name and reaches the handler when the window is open and interactable and
 * the button visible and enabled. Opening by id acts at once, whereas the typed Open shows its
 * window on the next frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/app/ThreadDispatcher.h"
#include "core/ui/Button.h"
#include "core/ui/CanvasGroup.h"
#include "core/ui/UICloseWindowButton.h"
#include "core/ui/WindowOpenerComponent.h"
#include "tests/core/ui/UITestScene.h"

namespace archipel {
namespace window_buttons_test {

using namespace uitest;
using ID = WindowID;
using Args = std::vector<std::string>;

// A window with buttons of its own, as the game's windows register them.
class TestShopPanel : public engine::ComponentOf<TestShopPanel, UIWindow> {
public:
    // The order of registration is the order in which the buttons are listed, so adding one in the
    // middle shifts the indices used in the tests.
    TestShopPanel() {
        AddButton(
            "Buy",
            [this](const Args& args) {
                // The manager turns this exception into PressStatus::Failed and passes its text on
                // as the message.
                if (args.size() != 1) throw std::invalid_argument("Buy takes one offer id");
                bought.push_back(args[0]);
            },
            "Buy");
        AddButton(
            "Collect", [this](const Args&) { ++collected; }, "Collect");
        // AddButton returns the new entry, which lets a button start out disabled, or hidden like
        // the next one.
        AddButton(
            "Restore", [](const Args&) {}, "Restore purchases")
            .enabled = false;
        AddButton("Secret", [](const Args&) {}).visible = false;
    }
    // Counts the click and leaves the closing to the base class; without that call the panel would
    // stay open.
    void OnClickClose() override {
        ++closeClicks;
        UIWindow::OnClickClose();
    }
    Args bought;
    int collected = 0;
    int closeClicks = 0;
};

// A window type that the scene does not contain, for the typed Open to miss.
class NoSuchWindow : public engine::ComponentOf<NoSuchWindow, UIWindow> {};

class WindowButtons : public UISceneTest {
protected:
    void SetUp() override {
        // The scene names TestShopPanel as a component type, so the factory has to know it before
        // Build() loads the JSON.
        engine.Factory().Register<TestShopPanel>();
        json closeButton = {{"name", "BtnClose"},
                            {"components", {{{"type", "Button"}}, {{"type", "UICloseWindowButton"}}}}};
        // Window 2 is ShopPanel, and the opener's button is registered under the name
        // OpenShopPanel.
        json shopButton = {
            {"name", "BtnShop"},
            {"components", {{{"type", "Button"}}, {{"type", "WindowOpenerComponent"}, {"windowID", 2}}}}};
        // The bottom menu starts active, so its opener has registered a button by the time a test
        // looks. The popup's tween provides a window that can be caught while animating.
        manager = &Build(json::array({
            WithChild(Window("BottomMenuCollection", "Widget", {}, true), shopButton),
            WithChild(Window("ShopPanel", "Panel", {}, false, "TestShopPanel"), closeButton),
            With(Window("StackPopup", "Popup"), ScaleTween()),
        }));
        shop = manager->Get<TestShopPanel>();
        ASSERT_NE(shop, nullptr);
    }
    std::vector<std::string> Names(const UIWindow& window) {
        std::vector<std::string> names;
        for (const auto& b : window.ListButtons()) names.push_back(b.name);
        return names;
    }
    WindowManager* manager = nullptr;
    TestShopPanel* shop = nullptr;
};

TEST_F(WindowButtons, ButtonsAreListedInRegistrationOrderWithTheirState) {
    ASSERT_TRUE(manager->Open(ID::ShopPanel));  // the close button registers when first shown
    // The panel's own buttons come from its constructor; the close button joins when the panel is
    // shown and is therefore last.
    EXPECT_EQ(Names(*shop), (std::vector<std::string>{"Buy", "Collect", "Restore", "Secret", "Close"}));
    auto list = shop->ListButtons();
    EXPECT_EQ(list[2].label, "Restore purchases");
    EXPECT_FALSE(list[2].enabled);
    EXPECT_FALSE(list[3].visible);
    EXPECT_TRUE(list[4].enabled && list[4].visible);
    auto described = shop->Describe();
    EXPECT_EQ(described["name"], "ShopPanel");
    EXPECT_EQ(described["buttons"].size(), 5u);
}

TEST_F(WindowButtons, PressingByWindowNameRunsTheHandlerWithTheArguments) {
    ASSERT_TRUE(manager->Open(ID::ShopPanel));
    EXPECT_TRUE(manager->Press("ShopPanel", "Buy", {"offer_7"}).Ok());
    // Names match without regard to case, and a number in text form works as the window id, so
    // these two presses both reach Collect.
    EXPECT_TRUE(manager->Press("shoppanel", "collect").Ok());
    EXPECT_TRUE(manager->Press("2", "Collect").Ok());
    EXPECT_EQ(shop->bought, (Args{"offer_7"}));
    EXPECT_EQ(shop->collected, 2);
}

TEST_F(WindowButtons, RefusedPressesSayWhy) {
    struct Case {
        const char* window;
        const char* button;
        PressStatus expected;
    };
    ASSERT_TRUE(manager->Open(ID::ShopPanel));
    // The presses below pass no arguments. That makes no difference to the first five cases, which
    // are refused before a handler runs, and makes Buy throw in the last.
    const Case cases[] = {
        {"Nowhere", "Buy", PressStatus::UnknownWindow},
        {"Settings", "Buy", PressStatus::UnknownWindow},  // a real id without a window
        {"ShopPanel", "Sell", PressStatus::UnknownButton},
        {"ShopPanel", "Restore", PressStatus::ButtonDisabled},
        {"ShopPanel", "Secret", PressStatus::ButtonHidden},
        {"ShopPanel", "Buy", PressStatus::Failed},  // no argument
    };
    for (const auto& c : cases) {
        auto result = manager->Press(c.window, c.button);
        EXPECT_EQ(result.status, c.expected) << c.window << " " << c.button << ": " << result.message;
        EXPECT_FALSE(result.message.empty());
    }
    // An unknown button is answered with the names that do exist.
    EXPECT_NE(manager->Press("ShopPanel", "Sell").message.find("Buy, Collect"), std::string::npos);
    EXPECT_EQ(manager->Press("ShopPanel", "Buy").message, "Buy takes one offer id");
    EXPECT_TRUE(shop->bought.empty());
}

TEST_F(WindowButtons, APressNeedsAnOpenInteractableWindowAndInput) {
    EXPECT_EQ(manager->Press("ShopPanel", "Collect").status, PressStatus::WindowNotOpen);

    ASSERT_TRUE(manager->Open(ID::ShopPanel));
    // The input system is switched off and on again before the canvas group is, so each status has
    // a single cause.
    engine.EventSystem()->enabled = false;
    EXPECT_EQ(manager->Press("ShopPanel", "Collect").status, PressStatus::InputBlocked);
    engine.EventSystem()->enabled = true;

    manager->canvasGroup->interactable = false;
    EXPECT_EQ(manager->Press("ShopPanel", "Collect").status, PressStatus::WindowNotInteractable);
    manager->canvasGroup->interactable = true;
    EXPECT_EQ(shop->collected, 0);
}

TEST_F(WindowButtons, AWindowTakesNoPressWhileItAnimates) {
    auto& popup = W(ID::StackPopup);
    int presses = 0;
    popup.AddButton("Sell", [&](const Args&) { ++presses; });
    // Opening by id starts the tween at once, so the first press is refused without a frame in
    // between. Four frames of 1/16 s make up the 0.25 s, after which a press goes through; closing
    // starts the next tween and the popup refuses again.
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    EXPECT_EQ(manager->Press("StackPopup", "Sell").status, PressStatus::WindowNotInteractable);
    Frames(4);
    EXPECT_TRUE(manager->Press("StackPopup", "Sell").Ok());
    manager->Close(ID::StackPopup);
    EXPECT_EQ(manager->Press("StackPopup", "Sell").status, PressStatus::WindowNotInteractable);
    EXPECT_EQ(presses, 1);
}

TEST_F(WindowButtons, TheCloseButtonTakesOverItsButtonAndCallsTheWindowsClose) {
    ASSERT_TRUE(manager->Open(ID::ShopPanel));
    auto* close = shop->ButtonClose.Get();
    ASSERT_NE(close, nullptr);
    auto* button = close->gameObject().GetComponent<Button>();
    // The close component has hooked itself to the button as its one listener.
    EXPECT_EQ(button->ListenerCount(), 1u);

    EXPECT_TRUE(manager->Press("ShopPanel", "Close").Ok());
    EXPECT_EQ(shop->closeClicks, 1) << "the window's own closing behaviour runs";
    EXPECT_FALSE(manager->IsOpened(ID::ShopPanel));

    ASSERT_TRUE(manager->Open(ID::ShopPanel));
    // The state is read at the time of the press: a Button that is not interactable counts as
    // disabled, an inactive object as hidden, and nothing has to be registered again.
    button->interactable = false;
    EXPECT_EQ(manager->Press("ShopPanel", "Close").status, PressStatus::ButtonDisabled);
    button->interactable = true;
    close->gameObject().SetActive(false);
    EXPECT_EQ(manager->Press("ShopPanel", "Close").status, PressStatus::ButtonHidden);
}

TEST_F(WindowButtons, AnOpenerTogglesItsWindowAndReportsItsOpeningsAndClosings) {
    auto* opener =
        engine.FindObject("Canvas/BottomMenuCollection/BtnShop")->GetComponent<WindowOpenerComponent>();
    ASSERT_NE(opener, nullptr);
    int opened = 0, closed = 0;
    opener->onWindowOpened = [&] { ++opened; };
    opener->onWindowClosed = [&] { ++closed; };
    auto& bottom = W(ID::BottomMenuCollection);
    EXPECT_EQ(Names(bottom), (std::vector<std::string>{"OpenShopPanel"}));

    // The same button opens the closed panel and closes the open one, so two presses give one
    // report of each kind.
    EXPECT_TRUE(manager->Press("BottomMenuCollection", "OpenShopPanel").Ok());
    EXPECT_TRUE(manager->IsOpened(ID::ShopPanel));
    EXPECT_TRUE(manager->Press("BottomMenuCollection", "OpenShopPanel").Ok());
    EXPECT_FALSE(manager->IsOpened(ID::ShopPanel));
    manager->Open(ID::StackPopup);  // other windows are not reported
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);

    opener->gameObject().SetActive(false);
    // The panel is opened through the manager, not the button, so the count could rise only if the
    // opener were still listening.
    manager->Open(ID::ShopPanel);
    EXPECT_EQ(opened, 1) << "a disabled opener does not listen";
}

TEST_F(WindowButtons, TypedOpenReturnsTheWindowAtOnceAndShowsItNextFrame) {
    // The caller gets the window before it is shown and can fill it in during the same frame, here
    // by adding to bought.
    auto* panel = manager->Open<TestShopPanel>();
    ASSERT_EQ(panel, shop);
    EXPECT_FALSE(manager->IsOpened(ID::ShopPanel));
    panel->bought.push_back("set up before it shows");
    Frames(1);
    EXPECT_TRUE(manager->IsOpened(ID::ShopPanel));
    // A type without a window in the scene gives null instead of a pending opening.
    EXPECT_EQ(manager->Open<NoSuchWindow>(), nullptr);
}

}  // namespace
}  // namespace archipel
