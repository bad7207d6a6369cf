/*
 * Checks the popup that offers an advertisement, or a payment in hard currency, in exchange for a
 * benefit. A caller names a placement and passes callbacks; the placement selects the icon and
 * text, and the pressed button decides which callback runs before the popup closes and drops the
 * request. Whether the watch button can be pressed depends on the local advertisement service,
 * which the tests steer to fail or succeed. The last test loads broken content and checks that the
 * error points at the faulty field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ui/WindowDisplay.h"
#include "core/ui/WindowManager.h"
#include "engine/AdMediation.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/rewards/Ads.h"
#include "game/rewards/UIWatchAdPopup.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace ui_watch_ad_popup_test {

// The shipped game's watch-ad popup with the local advertisement service.
class WatchAdPopup : public ::testing::Test {
protected:
    testing::TestGame game;
    // Fetched once and not owned. The same object is used whether it is open or closed, which lets
    // tests look at what a closed popup still holds.
    UIWatchAdPopup* popup = nullptr;

    void SetUp() override {
        popup = WindowManager::Instance()->Get<UIWatchAdPopup>();
        ASSERT_NE(popup, nullptr);
    }
    // The cast holds only because the test game installs the local service; with another
    // implementation behind ads it would be undefined.
    engine::LocalAdMediation& Service() {
        return static_cast<engine::LocalAdMediation&>(*game.Engine().Services().ads);
    }
    // Returns what Show said and runs the frames the window needs to open. Leaving out onGem means
    // that there is no hard-currency choice.
    bool Open(const std::string& origin, std::function<void()> onAd, std::function<void()> onGem = {},
              ItemAmount price = {}) {
        const bool shown = UIWatchAdPopup::Show(origin, std::move(onAd), std::move(onGem), price);
        game.Frames(30);
        return shown;
    }
    static bool Warned(const std::string& text) {
        for (const auto& line : engine::EngineLog::Last(50))
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(WatchAdPopup, EveryPlacementShowsItsOwnContentAndAnUnknownOneTheDefault) {
    struct Case {
        const char* origin;
        const char* text;
        bool fallsBack;
    };
    const Case cases[] = {
        {"unit_skip_training", "Finish the unit's training at once", false},
        {"generator_motivation", "Motivate the building's workers for a while", false},
        {"monster", "Fight the monster boosted: more gold for every tap", false},
        {"offline_income", "Collect twice the gold earned while away", false},
        {"expedition_skip", "Take time off the ship's voyage", false},
        {"add_hc_for_ad", "Get free gems", false},
        {"treasure_map", "Get a free reward", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        // Cleared for every case, so that a warning can only come from the Set that follows.
        engine::EngineLog::Clear();
        // Set fills the fields without opening the window, so the cases need no frames between
        // them.
        popup->Set(c.origin, [] {}, {}, {});
        EXPECT_EQ(popup->adOrigin, c.origin);
        EXPECT_EQ(popup->txtText, c.text);
        EXPECT_FALSE(popup->icon.empty());
        // The last placement has no content of its own. It gets the default text and a warning,
        // while the others must not warn.
        EXPECT_EQ(Warned(UIWatchAdPopup::kMissingContent), c.fallsBack);
        const WindowDisplay display = popup->Display();
        ASSERT_FALSE(display.sections.empty());
        ASSERT_FALSE(display.sections[0].rows.empty());
        EXPECT_EQ(display.sections[0].rows[0].label, c.text);
        EXPECT_EQ(display.sections[0].rows[0].picture, popup->icon);
    }
}

TEST_F(WatchAdPopup, TheWatchButtonCallsBackAndClosesAndTheClosedPopupForgetsTheRequest) {
    int watched = 0;
    ASSERT_TRUE(Open("offline_income", [&] { ++watched; }));
    ASSERT_TRUE(popup->IsOpen());
    const WindowDisplay display = popup->Display();
    EXPECT_NE(display.FindButton("Watch"), nullptr);
    EXPECT_EQ(display.FindButton("Gem"), nullptr) << "no hard-currency alternative was given";
    // Pressed by window name and button key, so the press also goes through the manager's lookup
    // and the button's enabled check.
    ASSERT_TRUE(WindowManager::Instance()->Press("AdInfoPopup", "Watch").Ok());
    EXPECT_EQ(watched, 1);
    game.Frames(30);
    EXPECT_FALSE(popup->IsOpen());
    // The origin and the callback have to be gone after closing, or a later press could run the
    // callback of an old request.
    EXPECT_EQ(popup->adOrigin, "");
    EXPECT_FALSE(popup->onAdButtonClicked);

    // Closed without a choice: nothing is called, and nothing is left for a later press.
    ASSERT_TRUE(Open("offline_income", [&] { ++watched; }));
    WindowManager::Instance()->Close(*popup);
    game.Frames(30);
    // Called directly, past the window manager, on a popup that is already closed. The count stays
    // at the 1 from the first round.
    popup->OnClickWatch();
    EXPECT_EQ(watched, 1);
}

TEST_F(WatchAdPopup, TheHardCurrencyButtonShowsOnlyWithItsCallbackAndIsLabelledWithThePrice) {
    int watched = 0, paid = 0;
    ASSERT_TRUE(Open(
        "unit_skip_training", [&] { ++watched; }, [&] { ++paid; }, ItemAmount{100002, 15}));
    EXPECT_TRUE(popup->btnGem);
    const WindowDisplay display = popup->Display();
    const auto* gem = display.FindButton("Gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->price, ItemAmount(100002, 15).ToPrice());
    ASSERT_TRUE(WindowManager::Instance()->Press("AdInfoPopup", "Gem").Ok());
    // One press runs one callback: the payment was called and the advertisement wasn't.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(watched, 0);
    game.Frames(30);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(popup->btnGem);
}

TEST_F(WatchAdPopup, TheWatchButtonWaitsForAReadyAdvertisement) {
    // The loaded advertisement is used up and the next load fails.
    Service().SetLoadPolicy(engine::LocalAdMediation::LoadPolicy::Fail);
    Ads::Watch("test", nullptr, nullptr);
    // True means that an advertisement was in fact on screen, so the loaded one has been spent.
    ASSERT_TRUE(Service().CloseShowing());
    int watched = 0;
    ASSERT_TRUE(Open("monster", [&] { ++watched; }));
    const WindowDisplay display = popup->Display();
    const auto* watch = display.FindButton("Watch");
    ASSERT_NE(watch, nullptr);
    EXPECT_FALSE(watch->enabled);
    EXPECT_EQ(watch->whyNot, "No advertisement can be shown now");
    // The display and the press have to agree: the button is drawn as disabled, and pressing it
    // anyway is refused without calling back or closing the popup.
    EXPECT_EQ(WindowManager::Instance()->Press("AdInfoPopup", "Watch").status, PressStatus::ButtonDisabled);
    EXPECT_EQ(watched, 0);
    EXPECT_TRUE(popup->IsOpen());

    Service().SetLoadPolicy(engine::LocalAdMediation::LoadPolicy::Succeed);
    // The service tries again by itself after a failed load. Advancing 2.2 seconds is enough for
    // that retry, and a fresh display then shows the button enabled.
    game.Engine().Advance(2.2);
    EXPECT_TRUE(popup->Display().FindButton("Watch")->enabled) << "the retry brought one";
}

TEST_F(WatchAdPopup, BrokenContentIsRefusedWithTheFieldThatIsWrong) {
    struct Case {
        const char* name;
        nlohmann::json contents;
        const char* expected;
    };
    // The expected texts are paths into the JSON with indexes from 0. For the doubled placement
    // the second entry is the one at fault, hence /contents/1/origin.
    const Case cases[] = {
        {"no placement", nlohmann::json::array({{{"origin", ""}, {"icon", "i"}, {"text", "t"}}}),
         "/contents/0/origin"},
        {"no text", nlohmann::json::array({{{"origin", "monster"}, {"icon", "i"}, {"text", ""}}}),
         "/contents/0/text"},
        {"a placement twice",
         nlohmann::json::array(
             {{{"origin", "monster"}, {"text", "a"}}, {{"origin", "monster"}, {"text", "b"}}}),
         "/contents/1/origin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The smallest object that holds the popup: a name and a list with one component, whose
        // contents come from the case.
        const nlohmann::json doc{
            {"name", "BrokenAdPopup"},
            {"components",
             {{{"type", "UIWatchAdPopup"}, {"windowType", "Popup"}, {"contents", c.contents}}}}};
        // Loading has to throw. ADD_FAILURE doesn't end the test, so the remaining cases still run
        // if one of them loads.
        try {
            game.Engine().Instantiate(doc);
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            // Only the path is matched, so the rest of the message may be worded freely.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace ui_watch_ad_popup_test
}  // namespace archipel
