/*
 * Checks the badge, the bottom menu bar and the settings popup. The badge holds one mark at a time
 * and reports it through Describe. The menu tests build a bar and its target windows from JSON and
 * press its buttons through the window manager, then watch which button is highlighted as windows
 * open and close. The settings tests press the popup's rows and follow a value into AppSettings
 * and the audio manager, and back out through the display that the window builds from the stored
 * state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/save/AppSettings.h"
#include "core/ui/Button.h"
#include "core/ui/Indicator.h"
#include "core/ui/UIMainMenu.h"
#include "core/ui/UIMainMenuButton.h"
#include "core/ui/UISettingsPopup.h"
#include "core/ui/WindowDisplay.h"
#include "tests/core/ui/WidgetFixture.h"

namespace archipel {
namespace menu_widgets_test {

using namespace uitest;
using ID = WindowID;

// ---------------------------------------------------------------- badge

class IndicatorTest : public WidgetTest {
protected:
    Indicator& Badge() { return Object("Badge").AddComponent<Indicator>(); }
};

TEST_F(IndicatorTest, NewBadgeStartsHidden) {
    Indicator& badge = Badge();
    EXPECT_FALSE(badge.IsVisible());
    EXPECT_FALSE(badge.checkmark || badge.exclemationMark || badge.text);
}

// Zero has to clear the earlier mark as well as skip the counter, or a check mark from before
// would stay on screen.
TEST_F(IndicatorTest, CounterOfZeroHidesABadgeThatAnEarlierMarkLeftVisible) {
    struct Case {
        const char* earlier;
        std::function<void(Indicator&)> show;
    };
    const std::vector<Case> cases = {
        {"check mark", [](Indicator& b) { b.Checkmark(true); }},
        {"exclamation mark", [](Indicator& b) { b.ExclemationMark(true); }},
        {"counter", [](Indicator& b) { b.Counter(4); }},
    };
    for (const auto& c : cases) {
        Indicator& badge = Badge();
        c.show(badge);
        ASSERT_TRUE(badge.IsVisible()) << c.earlier;
        badge.Counter(0);
        EXPECT_FALSE(badge.IsVisible()) << c.earlier;
        EXPECT_FALSE(badge.checkmark || badge.exclemationMark || badge.text) << c.earlier;
        // The text is still written as "0" although the badge is hidden; Describe leaves it out
        // and reports visibility alone.
        EXPECT_EQ(badge.txtValue, "0") << c.earlier;
        EXPECT_EQ(badge.Describe(), (OrderedJson{{"visible", false}})) << c.earlier;
    }
}

TEST_F(IndicatorTest, EachMarkReplacesTheOthers) {
    Indicator& badge = Badge();
    badge.Counter(3);
    EXPECT_EQ(badge.Describe(), (OrderedJson{{"visible", true}, {"counter", "3"}}));
    badge.Checkmark(true);
    EXPECT_EQ(badge.Describe(), (OrderedJson{{"visible", true}, {"checkmark", true}}));
    badge.ExclemationMark(true);
    EXPECT_EQ(badge.Describe(), (OrderedJson{{"visible", true}, {"exclamation", true}}));
    // Turning off the check mark hides the badge even though the mark showing is the exclamation
    // mark: the call replaces what was there, with nothing.
    badge.Checkmark(false);
    EXPECT_FALSE(badge.IsVisible());
    // Negative counts hide the badge like zero does.
    badge.Counter(-2);
    EXPECT_FALSE(badge.IsVisible());
    badge.Counter(12);
    badge.Reset(false);
    EXPECT_TRUE(badge.IsVisible()) << "a reset without content keeps the badge";
    badge.Reset(true);
    EXPECT_FALSE(badge.IsVisible());
}

// ---------------------------------------------------------------- main menu

class MainMenuTest : public WidgetTest {
protected:
    void SetUp() override {
        // A menu button is an object with a plain Button, the menu component that knows its target
        // window, and a child holding its badge.
        auto menuButton = [](const std::string& name, const std::string& window) {
            return json{
                {"name", name},
                {"components", {{{"type", "Button"}}, {{"type", "UIMainMenuButton"}, {"windowID", window}}}},
                {"children", {{{"name", "Badge"}, {"components", {{{"type", "Indicator"}}}}}}}};
        };
        // Maps the bar's fields to child objects by name; the arena button gets no field, so its
        // test finds it through the window's button list.
        json menu = Window("BottomMenuCollection", "Widget",
                           {{"btnShop", "BtnShop"}, {"btnQuests", "BtnQuests"}}, true, "UIMainMenu");
        menu = WithChild(menu, menuButton("BtnShop", "ShopPanel"));
        menu = WithChild(menu, menuButton("BtnQuests", "Quests"));
        menu = WithChild(menu, menuButton("BtnArena", "ArenaContainer"));
        manager = &Build(json::array({menu, Window("ShopPanel", "Panel"), Window("Quests", "Panel"),
                                      Window("StackPopup", "Popup"), Window("ArenaContainer", "Panel")}));
        // The shop and the quests are built features: their windows have something to offer.
        // The arena's window has nothing yet.
        for (ID id : {ID::ShopPanel, ID::Quests, ID::StackPopup})
            manager->Get(id)->AddButton(
                "Buy", [](const std::vector<std::string>&) {}, "Buy");
        bar = manager->Get<UIMainMenu>();
        ASSERT_NE(bar, nullptr);
        shop = bar->btnShop.Get();
        quests = bar->btnQuests.Get();
        ASSERT_TRUE(shop && quests);
    }
    WindowManager* manager = nullptr;
    UIMainMenu* bar = nullptr;
    UIMainMenuButton* shop = nullptr;
    UIMainMenuButton* quests = nullptr;
};

// The highlight follows windows, not clicks: opening StackPopup from code clears it as well, and
// closing that popup gives it back.
TEST_F(MainMenuTest, ButtonHighlightFollowsTheLastOpenedWindow) {
    ASSERT_TRUE(manager->Press("BottomMenuCollection", "OpenShopPanel").Ok());
    EXPECT_TRUE(manager->IsOpened(ID::ShopPanel));
    EXPECT_TRUE(shop->active && shop->objHover);
    EXPECT_FALSE(quests->active);

    // Another panel replaces the shop: the highlight moves.
    ASSERT_TRUE(manager->Press("BottomMenuCollection", "OpenQuests").Ok());
    EXPECT_FALSE(shop->active);
    EXPECT_TRUE(quests->active);

    // A popup over the panel clears the highlight; closing it restores it.
    manager->Open(ID::StackPopup);
    EXPECT_FALSE(quests->active);
    manager->Close(ID::StackPopup);
    EXPECT_TRUE(quests->active);

    // Toggles: a second click closes its window.
    ASSERT_TRUE(manager->Press("BottomMenuCollection", "OpenQuests").Ok());
    EXPECT_FALSE(manager->IsOpened(ID::Quests));
    EXPECT_FALSE(quests->active);
}

TEST_F(MainMenuTest, ClickWhileNotInteractableDoesNothingAndTheBarDescribesItsButtons) {
    int clicks = 0;
    shop->onClick = [&] { ++clicks; };
    shop->interactable = false;
    manager->Press("BottomMenuCollection", "OpenShopPanel");
    EXPECT_FALSE(manager->IsOpened(ID::ShopPanel));
    EXPECT_EQ(clicks, 0);
    shop->interactable = true;
    // With openWindow off, onClick still runs, so clicks goes to 1 here; the refused press above
    // left it at 0.
    shop->openWindow = false;
    manager->Press("BottomMenuCollection", "OpenShopPanel");
    EXPECT_FALSE(manager->IsOpened(ID::ShopPanel)) << "a button that opens nothing only reports the click";
    EXPECT_EQ(clicks, 1);

    shop->gameObject().GetComponentInChildren<Indicator>(true)->Counter(2);
    const auto shown = bar->Describe();
    // The badge's own description is nested under its button, and the hidden quests badge appears
    // as visible false instead of being left out.
    EXPECT_EQ(shown["menu"]["btnShop"]["window"], "ShopPanel");
    EXPECT_EQ(shown["menu"]["btnShop"]["badge"]["counter"], "2");
    EXPECT_EQ(shown["menu"]["btnQuests"]["badge"]["visible"], false);
}

// The arena window was built without buttons, which makes it count as not built yet; the bar then
// disables its own button for it and gives the reason.
TEST_F(MainMenuTest, AButtonOfAFeatureNotBuiltYetSaysComingSoonAndOpensNothing) {
    Frames(1);
    const WindowButton* arena = bar->FindButton("OpenArenaContainer");
    ASSERT_NE(arena, nullptr);
    const auto state = bar->StateOf(*arena);
    EXPECT_FALSE(state.enabled);
    const std::string soon = Lang::GetText("Coming soon");
    EXPECT_EQ(state.whyNot, soon);
    EXPECT_NE(state.label.find(soon), std::string::npos) << state.label;
    const auto pressed = manager->Press("BottomMenuCollection", "OpenArenaContainer");
    EXPECT_EQ(pressed.status, PressStatus::ButtonDisabled);
    EXPECT_NE(pressed.message.find(soon), std::string::npos) << pressed.message;
    EXPECT_FALSE(manager->IsOpened(ID::ArenaContainer)) << "no empty window opens";

    // A built feature's button reads as its window's title and is usable.
    const auto shopState = bar->StateOf(*bar->FindButton("OpenShopPanel"));
    EXPECT_TRUE(shopState.enabled);
    EXPECT_EQ(shopState.label, "Shop");
    // An empty string means the window has something to offer; a window id with nothing built
    // behind it gets the same text as an empty window.
    EXPECT_TRUE(UIWindow::ComingSoon(ID::ShopPanel).empty());
    EXPECT_EQ(UIWindow::ComingSoon(ID::ResearchTreePanel), soon) << "no such window at all";
}

// ---------------------------------------------------------------- settings

class SettingsTest : public WidgetTest {
protected:
    void SetUp() override {
        manager = &Build(
            json::array({Window("Settings", "Popup", {{"communityLink", "https://chat.example/invite"}},
                                false, "UISettingsPopup")}));
        settings = manager->Get<UISettingsPopup>();
        ASSERT_NE(settings, nullptr);
    }
    // openLink is static and a test's handler captures a local string by reference, so it is
    // cleared before the next test could call it.
    void TearDown() override { UISettingsPopup::openLink = nullptr; }
    WindowManager* manager = nullptr;
    UISettingsPopup* settings = nullptr;
};

// The settings are stored before the window opens, because opening is when the sliders read them.
// Notifications and personalised ads are left alone and show their default, on.
TEST_F(SettingsTest, OpeningShowsTheStoredSettings) {
    AppSettings::SetMusicVolume(4);
    AppSettings::SetSoundsVolume(6);
    AppSettings::SetAmbientVolume(2);
    AppSettings::SetVibrationsEnabled(false);
    ASSERT_TRUE(manager->Open(ID::Settings));
    EXPECT_FLOAT_EQ(settings->musicSlider, 4);
    EXPECT_FLOAT_EQ(settings->soundsSlider, 6);
    EXPECT_FLOAT_EQ(settings->ambientSlider, 2);
    EXPECT_FALSE(settings->tglVibrations);
    EXPECT_TRUE(settings->tglNotifications);
    EXPECT_TRUE(settings->tglPersonalisedAds);
}

TEST_F(SettingsTest, SlidersStoreAndApplyTheirVolumeAndSwitchesOnlyStore) {
    AudioManager& audio = *AudioManager::Instance();
    ASSERT_TRUE(manager->Open(ID::Settings));
    ASSERT_TRUE(manager->Press("Settings", "Music", {"3"}).Ok());
    ASSERT_TRUE(manager->Press("Settings", "Sounds", {"7.5"}).Ok());
    // Sent beyond the end of the scale to show the clamp: 12 is stored and applied as 10.
    ASSERT_TRUE(manager->Press("Settings", "Ambient", {"12"}).Ok());
    EXPECT_FLOAT_EQ(AppSettings::MusicVolume(), 3);
    EXPECT_FLOAT_EQ(AppSettings::SoundsVolume(), 7.5);
    EXPECT_FLOAT_EQ(AppSettings::AmbientVolume(), 10) << "levels stop at 10";
    EXPECT_NEAR(audio.MusicVolume(), 3, 1e-3);
    EXPECT_NEAR(audio.SoundVolume(), 7.5, 1e-3);
    EXPECT_NEAR(audio.AmbientVolume(), 10, 1e-3);

    // Without an argument a switch flips, here from on to off; with "off" it is set to that state
    // whatever it was.
    ASSERT_TRUE(manager->Press("Settings", "Vibrations").Ok());
    ASSERT_TRUE(manager->Press("Settings", "PersonalisedAds", {"off"}).Ok());
    EXPECT_FALSE(AppSettings::VibrationsEnabled());
    EXPECT_FALSE(AppSettings::PersonalisedAds());
    // A word that is no number fails the press instead of being read as some level.
    EXPECT_EQ(manager->Press("Settings", "Music", {"loud"}).status, PressStatus::Failed);

    std::string opened;
    UISettingsPopup::openLink = [&](const std::string& link) { opened = link; };
    ASSERT_TRUE(manager->Press("Settings", "Community").Ok());
    EXPECT_EQ(opened, "https://chat.example/invite");
}

TEST_F(SettingsTest, TheWindowShowsEachSliderOnItsLevelAndEachSwitchWithItsState) {
    ASSERT_TRUE(manager->Open(ID::Settings));
    ASSERT_TRUE(manager->Press("Settings", "Music", {"3"}).Ok());
    ASSERT_TRUE(manager->Press("Settings", "Vibrations", {"off"}).Ok());
    // The window shows the state it stores: sliders on their levels, switches on or off.
    const WindowDisplay shown = settings->Display();
    EXPECT_EQ(shown.layout, WindowLayout::Settings);
    // Both pointers lead into shown, so it has to live as long as they are used.
    const DisplayRow* musicRow = nullptr;
    const DisplayRow* vibrationsRow = nullptr;
    for (const auto* row : shown.AllRows()) {
        if (row->key == "Music") musicRow = row;
        if (row->key == "Vibrations") vibrationsRow = row;
    }
    ASSERT_TRUE(musicRow && musicRow->control && vibrationsRow && vibrationsRow->control);
    EXPECT_EQ(musicRow->control->kind, DisplayControl::Kind::Slider);
    EXPECT_EQ(musicRow->control->value, 3);
    EXPECT_EQ(musicRow->control->max, 10);
    EXPECT_EQ(vibrationsRow->control->kind, DisplayControl::Kind::Toggle);
    EXPECT_FALSE(vibrationsRow->control->on);
    EXPECT_EQ(vibrationsRow->value, Lang::GetText("Off"));
    // A change presses the row's button with the new value, as the front-end's slider does.
    auto args = musicRow->control->press.args;
    // The slider moves in whole levels: 6.4 becomes the word for 6, which is what ends up stored,
    // although a direct press with "7.5" on Sounds stores 7.5.
    args.push_back(musicRow->control->ValueWord(6.4));
    ASSERT_TRUE(manager->Press("Settings", musicRow->control->press.button, args).Ok());
    EXPECT_FLOAT_EQ(AppSettings::MusicVolume(), 6);
    args = vibrationsRow->control->press.args;
    // For a switch the value 1 stands for on, so vibrations come back on after the "off" above.
    args.push_back(vibrationsRow->control->ValueWord(1));
    ASSERT_TRUE(manager->Press("Settings", vibrationsRow->control->press.button, args).Ok());
    EXPECT_TRUE(AppSettings::VibrationsEnabled());

    // No link: the button says why instead of doing nothing.
    settings->communityLink.clear();
    // Display is a snapshot, so a new one is needed to see the cleared link.
    const WindowDisplay display = settings->Display();
    const auto* community = display.FindButton("Community");
    ASSERT_NE(community, nullptr);
    EXPECT_FALSE(community->enabled);
    EXPECT_FALSE(community->whyNot.empty());
}

}  // namespace
}  // namespace archipel
