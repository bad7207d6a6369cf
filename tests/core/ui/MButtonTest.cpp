/*
 * Checks a game button inside a window: who may disable it, what its label reads, how a click runs
 * and how it looks. Whether it can be used combines the owner's wish with the readiness of an
 * advertisement, when it shows the ad icon. The fixture builds the window from JSON and opens it,
 * and the window makes the button when it wakes and lists it as "Act", so a test can press it by
 * name through the window manager or call the button directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/items/ItemAmount.h"
#include "core/ui/AdsAvailability.h"
#include "core/ui/MButton.h"
#include "core/ui/MButtonStateStyleConfig.h"
#include "core/ui/MButtonTypeConfig.h"
#include "tests/core/ui/WidgetFixture.h"

namespace archipel {
namespace m_button_test {

using namespace uitest;
using ID = WindowID;

// A window holding one game button, listed as "Act".
class ButtonWindow : public engine::ComponentOf<ButtonWindow, UIWindow> {
public:
    MButton* button = nullptr;

protected:
    void Awake() override {
        button = &engine().CreateObject("Btn", &gameObject()).AddComponent<MButton>();
        button->RegisterIn(*this, "Act");
    }
};

class MButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        // The type is registered before Build because the JSON names the component by the string
        // "ButtonWindow".
        engine.Factory().Register<ButtonWindow>();
        Build(json::array({Window("ShopPanel", "Panel", {}, false, "ButtonWindow")}));
        window = WindowManager::Instance()->Get<ButtonWindow>();
        ASSERT_TRUE(WindowManager::Instance()->Open(ID::ShopPanel));
        button = window->button;
        ASSERT_NE(button, nullptr);
    }
    // Presses by window and button name and returns a status, which tells a disabled button from a
    // refused click; Click gives just true or false.
    ButtonPressResult Press() { return WindowManager::Instance()->Press("ShopPanel", "Act"); }

    ButtonWindow* window = nullptr;
    MButton* button = nullptr;
};

TEST_F(MButtonTest, AdButtonWaitsForAReadyAdvertisementWithoutTheOwnerDoingAnything) {
    bool ready = false;
    int clicks = 0;
    button->OnClickAction = [&] { ++clicks; };
    button->showAdIcon = true;
    button->SetInteractable(true);

    // No advertisement service yet: never ready.
    EXPECT_FALSE(button->Interactable());
    // The owner's wish is kept apart from the effective state, so it can be applied once an
    // advertisement is ready.
    EXPECT_TRUE(button->userInteractableValue);
    EXPECT_EQ(button->state, ButtonState::Disabled);
    EXPECT_TRUE(button->objLoading);
    EXPECT_FALSE(button->objContent);
    EXPECT_EQ(Press().status, PressStatus::ButtonDisabled);

    // The check reads ready by reference, so a later change to the variable is seen when
    // NotifyChanged makes the button ask again.
    AdsAvailability::SetReadyCheck([&] { return ready; });
    EXPECT_FALSE(button->Interactable()) << "installed, but nothing loaded yet";

    ready = true;
    AdsAvailability::NotifyChanged();
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(button->state, ButtonState::Normal);
    EXPECT_TRUE(button->objContent);
    EXPECT_FALSE(button->objLoading);
    EXPECT_TRUE(Press().Ok());
    EXPECT_EQ(clicks, 1);

    // The advertisement was used up: loading again.
    ready = false;
    AdsAvailability::NotifyChanged();
    EXPECT_FALSE(button->Interactable());
    EXPECT_TRUE(button->objLoading);
}

TEST_F(MButtonTest, AdButtonKeepsTheOwnersRefusalAndReappliesItWhenShownAgain) {
    bool ready = true;
    AdsAvailability::SetReadyCheck([&] { return ready; });
    button->showAdIcon = true;
    button->SetInteractable(false);
    AdsAvailability::NotifyChanged();
    EXPECT_FALSE(button->Interactable()) << "a ready advertisement does not override the owner";
    // The content and loading parts follow the advertisement, not the owner, so a refused button
    // still shows its content.
    EXPECT_TRUE(button->objContent);

    button->SetInteractable(true);
    ASSERT_TRUE(button->Interactable());
    // While hidden the button does not follow the advertisement; shown again it catches up.
    button->gameObject().SetActive(false);
    ready = false;
    AdsAvailability::NotifyChanged();
    // The hidden button still holds its old value here; becoming active is what makes it ask
    // again.
    EXPECT_TRUE(button->Interactable());
    button->gameObject().SetActive(true);
    EXPECT_FALSE(button->Interactable());
    EXPECT_TRUE(button->objLoading);
}

TEST_F(MButtonTest, NormalButtonIgnoresAdvertisementReadiness) {
    button->SetInteractable(true);
    AdsAvailability::SetReadyCheck([] { return false; });
    EXPECT_TRUE(button->Interactable());
    EXPECT_FALSE(button->objLoading);
    button->SetInteractable(false);
    EXPECT_EQ(button->state, ButtonState::Disabled);
}

// Amounts are shortened, 1500 to 1.5K and 2000000 to 2M, and a currency without a sprite falls
// back to sprite 0.
TEST_F(MButtonTest, LabelsWriteCurrencySpritesAndAmounts) {
    struct Case {
        const char* what;
        std::function<void(MButton&)> set;
        std::string label;
    };
    const std::vector<Case> cases = {
        {"price", [](MButton& b) { b.Set(PriceOf(kCoins, 1500)); }, "<sprite=3> 1.5K"},
        {"price and text", [](MButton& b) { b.Set(PriceOf(kGems, 25), "Skip"); }, "Skip <sprite=4> 25"},
        {"item amount and text",
         [](MButton& b) {
             // This overload puts its text in front as it stands, so the space in "Get " is
             // needed; the price overload adds a space after "Skip" itself.
             b.Set(ItemAmount{kWood, 2000000}, "Get ");
         },
         "Get <sprite=7> 2M"},
        {"currency without a sprite", [](MButton& b) { b.Set(PriceOf(kUnlisted, 7)); }, "<sprite=0> 7"},
        {"plain text", [](MButton& b) { b.Set(std::string("Upgrade")); }, "Upgrade"},
    };
    for (const auto& c : cases) {
        c.set(*button);
        EXPECT_EQ(button->txtValue.text, c.label) << c.what;
        EXPECT_EQ(button->value, c.label) << c.what;
        // The window lists the button with what it reads.
        EXPECT_EQ(window->FindButton("Act")->label, c.label) << c.what;
    }
    button->showAdIcon = true;
    button->Set(std::string("Watch"));
    EXPECT_EQ(button->txtValue.text, "<sprite=3> Watch");
}

TEST_F(MButtonTest, ClickRunsTheClickEventThenTheActionAndIsRefusedWhenBlockedOrDisabled) {
    std::vector<std::string> calls;
    button->AddListener([&] { calls.push_back("event"); });
    button->OnClickAction = [&] { calls.push_back("action"); };

    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"event", "action"}));

    calls.clear();
    button->BlockClick = true;
    EXPECT_FALSE(button->Click());
    // A blocked button is still enabled, so the press reaches it and fails there; a disabled one
    // is turned away with ButtonDisabled.
    EXPECT_EQ(Press().status, PressStatus::Failed);
    button->BlockClick = false;
    button->SetInteractable(false);
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(Press().status, PressStatus::ButtonDisabled);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MButtonTest, PressAndClickAnimationsReturnToTheRestingScale) {
    button->transform().localScale = {2.f, 2.f, 2.f};
    // The animations scale relative to cachedScale, so it is set along with the transform:
    // pressing aims at 2 * 1.1 = 2.2, and the click's punch ends on 2.
    button->cachedScale = {2.f, 2.f, 2.f};
    button->OnPointerDown();
    EXPECT_EQ(button->state, ButtonState::Pressed);
    Frames(8);
    EXPECT_NEAR(button->transform().localScale.x, 2.2f, 1e-4);
    button->OnPointerUp();
    EXPECT_EQ(button->state, ButtonState::Normal);
    EXPECT_TRUE(button->Click());
    Frames(2);
    EXPECT_NE(button->transform().localScale.x, 2.f) << "the punch plays";
    Frames(10);
    EXPECT_FLOAT_EQ(button->transform().localScale.x, 2.f);

    // A disabled button does not react to the pointer.
    button->SetInteractable(false);
    button->OnPointerDown();
    EXPECT_EQ(button->state, ButtonState::Disabled);
}

TEST_F(MButtonTest, StyleFollowsTypeAndState) {
    auto blue = std::make_unique<MButtonStateStyleConfig>();
    blue->id = 960;
    blue->name = "blue";
    blue->type = ButtonType::Blue;
    blue->styles[ButtonState::Normal] = {"btn_blue", UIColor::White(), UIColor::White()};
    // The first colour goes to the text and the second to the background, as the checks below
    // show: #888888 for the text, #CCCCCC for the image.
    blue->styles[ButtonState::Disabled] = {"btn_grey", *UIColor::Parse("#888888"),
                                           *UIColor::Parse("#CCCCCC")};
    auto types = std::make_unique<MButtonTypeConfig>();
    types->id = 961;
    types->name = "buttons";
    // The type config refers to the style by id, so 960 here must match the id set above.
    types->configs = {ConfigRef<MButtonStateStyleConfig>(960)};
    Add(std::move(blue));
    Add(std::move(types));

    // A new button is made because the fixture's one was created before these configs existed;
    // without SetType it takes the blue style.
    MButton& fresh = engine.CreateObject("Fresh", &window->gameObject()).AddComponent<MButton>();
    fresh.SetInteractable(true);
    EXPECT_EQ(fresh.imgBG.sprite, "btn_blue");
    fresh.SetInteractable(false);
    EXPECT_EQ(fresh.imgBG.sprite, "btn_grey");
    EXPECT_EQ(fresh.txtValue.color.ToHex(), "#888888");
    EXPECT_EQ(fresh.imgBG.color.ToHex(), "#CCCCCC");
    // No style for green: the looks stay as they are.
    fresh.SetType(ButtonType::Green);
    EXPECT_EQ(fresh.imgBG.sprite, "btn_grey");
}

}  // namespace
}  // namespace archipel
