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
#include "tests/core/ui/WidgetFixture.h"

namespace archipel {
namespace {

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
    badge.Checkmark(false);
    EXPECT_FALSE(badge.IsVisible());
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
        auto menuButton = [](const std::string& name, const std::string& window) {
            return json{
                {"name", name},
                {"components", {{{"type", "Button"}}, {{"type", "UIMainMenuButton"}, {"windowID", window}}}},
                {"children", {{{"name", "Badge"}, {"components", {{{"type", "Indicator"}}}}}}}};
        };
        json menu = Window("BottomMenuCollection", "Widget",
                           {{"btnShop", "BtnShop"}, {"btnQuests", "BtnQuests"}}, true, "UIMainMenu");
        menu = WithChild(menu, menuButton("BtnShop", "ShopPanel"));
        menu = WithChild(menu, menuButton("BtnQuests", "Quests"));
        manager = &Build(json::array(
            {menu, Window("ShopPanel", "Panel"), Window("Quests", "Panel"), Window("StackPopup", "Popup")}));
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
    shop->openWindow = false;
    manager->Press("BottomMenuCollection", "OpenShopPanel");
    EXPECT_FALSE(manager->IsOpened(ID::ShopPanel)) << "a button that opens nothing only reports the click";
    EXPECT_EQ(clicks, 1);

    shop->gameObject().GetComponentInChildren<Indicator>(true)->Counter(2);
    const auto shown = bar->Describe();
    EXPECT_EQ(shown["menu"]["btnShop"]["window"], "ShopPanel");
    EXPECT_EQ(shown["menu"]["btnShop"]["badge"]["counter"], "2");
    EXPECT_EQ(shown["menu"]["btnQuests"]["badge"]["visible"], false);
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
    void TearDown() override { UISettingsPopup::openLink = nullptr; }
    WindowManager* manager = nullptr;
    UISettingsPopup* settings = nullptr;
};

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
    ASSERT_TRUE(manager->Press("Settings", "Ambient", {"12"}).Ok());
    EXPECT_FLOAT_EQ(AppSettings::MusicVolume(), 3);
    EXPECT_FLOAT_EQ(AppSettings::SoundsVolume(), 7.5);
    EXPECT_FLOAT_EQ(AppSettings::AmbientVolume(), 10) << "levels stop at 10";
    EXPECT_NEAR(audio.MusicVolume(), 3, 1e-3);
    EXPECT_NEAR(audio.SoundVolume(), 7.5, 1e-3);
    EXPECT_NEAR(audio.AmbientVolume(), 10, 1e-3);

    ASSERT_TRUE(manager->Press("Settings", "Vibrations").Ok());
    ASSERT_TRUE(manager->Press("Settings", "PersonalisedAds", {"off"}).Ok());
    EXPECT_FALSE(AppSettings::VibrationsEnabled());
    EXPECT_FALSE(AppSettings::PersonalisedAds());
    EXPECT_EQ(manager->Press("Settings", "Music", {"loud"}).status, PressStatus::Failed);

    std::string opened;
    UISettingsPopup::openLink = [&](const std::string& link) { opened = link; };
    ASSERT_TRUE(manager->Press("Settings", "Community").Ok());
    EXPECT_EQ(opened, "https://chat.example/invite");
}

}  // namespace
}  // namespace archipel
