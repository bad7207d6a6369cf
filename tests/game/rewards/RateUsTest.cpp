/*
 * Covers the rate request and the community links from rule to window. RateUsComponent::Decide is
 * tested alone with a hand-made player, config and time; the content tests load documents into a
 * fresh registry; the link test feeds addresses to ContentLink. The RetentionWindows tests then
 * start the whole game and drive its popups, reading the link service to see which addresses were
 * really opened. Frames must be stepped after a popup opens or closes before its state is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/configs/MasterConfig.h"
#include "core/language/Lang.h"
#include "core/language/LanguageTemplate.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/GameKinds.h"
#include "game/rewards/ContentLink.h"
#include "game/rewards/RateUsComponent.h"
#include "game/rewards/RateUsConfig.h"
#include "game/rewards/UICommunityPopup.h"
#include "game/rewards/UIRateUsPopup.h"
#include "tests/support/TestHost.h"

namespace archipel::rate_us_test {

// Any fixed moment would do: the cases are offsets from it, so no result depends on the real
// clock.
constexpr int64_t kCreated = 1'700'000'000;

TEST(RateUsDecision, ShownOnceAtTheFirstPurchaseTwelveHoursAfterTheProfileWasCreated) {
    // The delay is left at its default, which the cases pin at 12 hours: 43,140 seconds after
    // creation is too early and 43,200 is enough, so the limit itself counts as reached.
    RateUsConfig config;
    config.message = "RateUsMessage";
    Player player;
    player.profileCreatedTime = kCreated;
    struct Case {
        const char* what;
        int64_t now;
        bool showed;
        bool show;
    };
    const std::vector<Case> cases = {
        {"11 h 59 min", kCreated + 12 * 3600 - 60, false, false},
        {"12 h", kCreated + 12 * 3600, false, true},
        {"a year", kCreated + 365 * 86400, false, true},
        {"shown already", kCreated + 13 * 3600, true, false},
        {"clock before the profile", kCreated - 100, false, false},
    };
    for (const auto& c : cases) {
        player.rateUsShowed = c.showed;
        const auto decision = RateUsComponent::Decide(&player, &config, c.now);
        EXPECT_EQ(decision.show, c.show) << c.what << ": " << decision.reason;
        EXPECT_FALSE(decision.reason.empty()) << c.what;
    }
    // A day after creation is past the delay and the last case left rateUsShowed false, so the
    // null argument alone causes each refusal.
    EXPECT_FALSE(RateUsComponent::Decide(&player, nullptr, kCreated + 86400).show) << "no content";
    EXPECT_FALSE(RateUsComponent::Decide(nullptr, &config, kCreated + 86400).show) << "no player";

    // A creation stamp at the end of the range does not wrap into the past.
    player.rateUsShowed = false;
    player.profileCreatedTime = INT64_MAX / 2;
    // INT32_MAX minutes are about 129 billion seconds, more than 32 bits hold, so the delay has to
    // be computed in 64 bits. The request is then due far in the future and stays hidden.
    config.showAfterMinutes = INT32_MAX;
    EXPECT_FALSE(RateUsComponent::Decide(&player, &config, kCreated).show);
}

TEST(RateUsContent, ANegativeDelayOrAMissingTextIsRefused) {
    engine::Engine engine{testing::EngineOptionsForTest()};
    ConfigKinds kinds;
    RegisterGameKinds(kinds);
    struct Case {
        nlohmann::json config;
        const char* error;  // empty when accepted
    };
    const std::vector<Case> cases = {
        {{{"showAfterMinutes", 30}, {"message", "RateUsMessage"}}, ""},
        {{{"showAfterMinutes", -1}, {"message", "RateUsMessage"}}, "showAfterMinutes"},
        {{{"showAfterMinutes", 30}}, "message"},
        {{{"showAfterMinutes", "soon"}, {"message", "RateUsMessage"}}, "showAfterMinutes"},
    };
    for (const auto& c : cases) {
        // A new registry for each case lets all of them use the same id.
        MasterConfig registry;
        nlohmann::json config = c.config;
        config["kind"] = "RateUsConfig";
        config["id"] = 230001;
        config["name"] = "rate_us";
        auto error = registry.LoadDocument({{"configs", {config}}}, "retention.json", kinds);
        if (std::string(c.error).empty()) {
            // The message after << is evaluated only when the expectation fails, and then error
            // holds a value, so *error is never read while empty.
            EXPECT_FALSE(error.has_value()) << *error;
        } else {
            ASSERT_TRUE(error.has_value()) << config.dump();
            EXPECT_NE(error->find(c.error), std::string::npos) << *error;
            // The error must name the document as well as the field, so that an author can find
            // the entry.
            EXPECT_NE(error->find("retention.json"), std::string::npos) << *error;
        }
    }
}

TEST(ContentLinks, OnlyPlainHttpsAddressesAreOpened) {
    // The https prefix alone is not enough: an address is also refused for a missing host, a
    // space, a quote, a line break or its length, here 25 + 3000 characters.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://archipel.example/forum", true},
        {"https://play.google.com/store/apps/details?id=com.archipel.game", true},
        {"", false},
        {"https://", false},
        {"http://archipel.example", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://archipel.example/a b", false},
        {"https://archipel.example/\"&calc", false},
        {"https://archipel.example/\n", false},
        {"https://archipel.example/" + std::string(3000, 'a'), false},
    };
    for (const auto& [url, safe] : cases) EXPECT_EQ(ContentLink::IsSafe(url), safe) << url;
}

// The shipped game: its rate request and community windows as a player reads them.
class RetentionWindows : public ::testing::Test {
protected:
    engine::LinkService& Links() { return *game.Engine().Services().links; }
    testing::TestGame game;
};

TEST_F(RetentionWindows, TheShippedRequestIsTranslatedInEveryLanguage) {
    const auto* config = RateUsComponent::Config();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->showAfterMinutes, 720);
    const auto languages = MasterConfig::Current()->GetAll<LanguageTemplate>();
    // With an empty list the loop below would check nothing and pass.
    ASSERT_GE(languages.size(), 2u);
    // The message key comes from the loaded config, so changing it there without adding its
    // translations fails here.
    for (const auto* language : languages)
        for (const std::string& key :
             {config->message, std::string("RateUsTitle"), std::string("RateUsButton"),
              std::string("CommunityTitle"), std::string("CommunityText"), std::string("CommunityForum"),
              std::string("CommunityChat")})
            EXPECT_TRUE(language->values.contains(key)) << language->languageCode << " lacks " << key;
}

TEST_F(RetentionWindows, TheRequestShowsItsTextAndTheRateButtonOpensTheStorePage) {
    auto* popup = WindowManager::Instance()->Get<UIRateUsPopup>();
    ASSERT_NE(popup, nullptr);
    // The text is set before the window opens, and the frames after Open let it settle before
    // Display is read.
    popup->SetMessage(Lang::GetText("RateUsMessage"));
    ASSERT_TRUE(WindowManager::Instance()->Open(*popup));
    game.Frames(60);
    const WindowDisplay display = popup->Display();
    EXPECT_EQ(display.title, "Enjoying Archipel?");
    EXPECT_NE(display.text.find("rate the game"), std::string::npos) << display.text;
    ASSERT_EQ(display.buttons.size(), 1u);
    EXPECT_EQ(display.buttons[0].label, "Rate the game");
    EXPECT_TRUE(display.buttons[0].enabled);

    // The handler is called directly in place of a tap. One click has to do two things: close the
    // popup and open exactly one address, compared with the popup's own storeLink so that the
    // authored link can change freely.
    popup->OnClickRate();
    game.Frames(60);
    EXPECT_FALSE(WindowManager::Instance()->IsOpen(*popup));
    ASSERT_EQ(Links().Opened().size(), 1u);
    EXPECT_EQ(Links().Opened()[0], popup->storeLink);
}

TEST_F(RetentionWindows, ABrokenAuthoredAddressIsNotOpened) {
    auto* community = WindowManager::Instance()->Get<UICommunityPopup>();
    ASSERT_NE(community, nullptr);
    EXPECT_EQ(community->Display().buttons.size(), 2u);
    // The links are overwritten on the popup itself, after its content was loaded, so the check
    // has to happen at the click and not only at load. One link has a wrong scheme and the other
    // is empty; both handlers report false and nothing reaches the link service.
    community->forumLink = "javascript:alert(1)";
    community->chatLink.clear();
    EXPECT_FALSE(community->OnClickForum());
    EXPECT_FALSE(community->OnClickChat());
    EXPECT_TRUE(Links().Opened().empty());
}

}  // namespace archipel::rate_us_test
