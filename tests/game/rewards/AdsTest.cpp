/*
 * Runs rewarded advertisements against a local service whose load results and showings the tests
 * control by hand. A watch shows the loaded advertisement; finishing or closing it requests the
 * next one, and a failed load starts a wait that doubles up to a limit. The tests observe both
 * ends of that path: request and show counts on the service, and readiness, retry state and
 * callbacks on the game's side. Waits run on engine time, so they pass by stepping the engine.
 * Consent and the unit id are taken at start, so tests of those start the game or the
 * advertisements again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/MasterConfig.h"
#include "core/save/AppSettings.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/AdsAvailability.h"
#include "engine/AdMediation.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/rewards/AdRewarded.h"
#include "game/rewards/Ads.h"
#include "game/rewards/AdsConfig.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace ads_test {

using Policy = engine::LocalAdMediation::LoadPolicy;

// The shipped game with the local advertisement service, which loaded one advertisement at the start.
class AdsTest : public ::testing::Test {
protected:
    testing::TestGame game;

    // The downcast is unchecked and relies on the test game having the local service installed. It
    // gives access to the controls that the tests need, such as the load policy.
    engine::LocalAdMediation& Service() {
        return static_cast<engine::LocalAdMediation&>(*game.Engine().Services().ads);
    }
    // Looked up on each call instead of being stored, and dereferenced directly, so advertisements
    // have to be initialised first.
    AdRewarded& Rewarded() { return *Ads::Rewarded(); }

    // Shows the loaded advertisement and closes it at once.
    void UseUpTheAdvertisement() {
        // Closing requests the next advertisement at once under the policy then in force. A test
        // that wants this load to fail sets the policy before calling the helper.
        ASSERT_TRUE(Rewarded().IsReady());
        Rewarded().Watch("test", nullptr, nullptr);
        ASSERT_TRUE(Service().CloseShowing());
    }

    // The game time of every load request until `count` more were made (or `limit` seconds passed).
    std::vector<double> LoadTimes(int count, double limit) {
        // Steps the engine by a quarter second and notes the time whenever the request count has
        // changed. A noted time can thus be up to 0.25 s late, which is why the callers compare
        // waits with a tolerance of 0.26. Requests made before the call don't count, and on
        // reaching the limit the list comes back shorter than `count`.
        std::vector<double> times;
        int seen = Service().LoadRequests();
        const double start = game.Engine().Time().time;
        while (static_cast<int>(times.size()) < count && game.Engine().Time().time - start < limit) {
            game.Engine().Step(0.25);
            if (Service().LoadRequests() != seen) {
                seen = Service().LoadRequests();
                times.push_back(game.Engine().Time().time);
            }
        }
        return times;
    }
};

TEST_F(AdsTest, TheServiceStartsWithTheConsentAndLoadsTheFirstAdvertisement) {
    ASSERT_TRUE(Ads::IsInitialized());
    ASSERT_NE(Ads::Rewarded(), nullptr);
    EXPECT_TRUE(Service().IsStarted());
    EXPECT_EQ(Rewarded().adUnitId, "archipel-rewarded-local") << "the unit id is the configured one";
    // The service holds optional values, so these checks also tell an explicit answer from one
    // that was not passed on.
    EXPECT_EQ(Service().UserConsent(), std::optional<bool>(true));
    EXPECT_EQ(Service().DoNotSell(), std::optional<bool>(false));
    EXPECT_EQ(Service().LoadRequests(), 1);
    EXPECT_TRUE(Rewarded().wasRequested);
    EXPECT_TRUE(Rewarded().IsReady());
    EXPECT_TRUE(AdsAvailability::IsRewardedReady()) << "the buttons' view follows the service";
    ASSERT_TRUE(Ads::LastAdInfo.has_value());
    EXPECT_EQ(Ads::LastAdInfo->networkName, "local");
}

// Checks the waits twice: as measured between real load requests, and as returned by RetryDelay.
// The delay is 2 to the power of the failure count, with the count capped at 6: failure 1 gives 2
// s, failure 5 gives 32 s, failures 6 and 7 both give 64 s.
TEST_F(AdsTest, TenLoadFailuresInARowWaitTwiceAsLongEachUpToAMinuteAndFourSeconds) {
    Service().SetLoadPolicy(Policy::Fail);
    const int before = Service().LoadRequests();
    UseUpTheAdvertisement();
    ASSERT_EQ(Service().LoadRequests(), before + 1) << "closing loads the next one, which fails";
    EXPECT_EQ(Rewarded().retryAttempt, 1);
    EXPECT_TRUE(Rewarded().IsRetryPending());
    // No engine step has run since the failure, so the full wait is left and can be compared
    // exactly.
    EXPECT_DOUBLE_EQ(Rewarded().NextRetryIn(), 2.0);
    const double first = game.Engine().Time().time;

    // Ten failures, each followed by its wait and the next attempt.
    const std::vector<double> times = LoadTimes(10, 500.0);
    ASSERT_EQ(times.size(), 10u);
    std::vector<double> waits;
    double previous = first;
    for (double t : times) {
        waits.push_back(t - previous);
        previous = t;
    }
    const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 64, 64, 64, 64};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(waits[i], expected[i], 0.26) << "wait " << i + 1;
    // One failure from closing the advertisement plus the ten retries.
    EXPECT_EQ(Rewarded().retryAttempt, 11);
    EXPECT_NEAR(Rewarded().NextRetryIn(), 64.0, 0.26) << "and so does every further one";
    EXPECT_FALSE(Rewarded().IsReady());

    const std::vector<double> table = {2, 4, 8, 16, 32, 64, 64, 64, 64, 64};
    for (int failures = 1; failures <= 10; ++failures)
        EXPECT_DOUBLE_EQ(AdRewarded::RetryDelay(failures), table[static_cast<size_t>(failures - 1)]);
    // A huge count must still give the cap, so the doubling may not run on or overflow.
    EXPECT_DOUBLE_EQ(AdRewarded::RetryDelay(1000000), 64.0);
}

TEST_F(AdsTest, ASuccessResetsTheBackOffSoTheNextFailureWaitsTwoSecondsAgain) {
    Service().SetLoadPolicy(Policy::Fail);
    UseUpTheAdvertisement();
    // The close is failure 1; the retries after 2 s and 4 s are failures 2 and 3, well inside the
    // 20 s limit.
    ASSERT_EQ(LoadTimes(2, 20.0).size(), 2u);
    EXPECT_EQ(Rewarded().retryAttempt, 3);

    int statusChanges = 0;
    const auto id = Events::OnRewardedAdStatusChanged.Subscribe([&] { ++statusChanges; });
    Service().SetLoadPolicy(Policy::Succeed);
    // After three failures the pending wait is 8 s, so a limit of 9 s is enough for exactly this
    // retry.
    ASSERT_EQ(LoadTimes(1, 9.0).size(), 1u);
    EXPECT_EQ(Rewarded().retryAttempt, 0);
    EXPECT_TRUE(Rewarded().IsReady());
    EXPECT_EQ(statusChanges, 1) << "a loaded advertisement is announced";
    // The handler refers to a local counter, so it is removed before that counter goes out of
    // scope.
    Events::OnRewardedAdStatusChanged.Unsubscribe(id);

    Service().SetLoadPolicy(Policy::Fail);
    UseUpTheAdvertisement();
    EXPECT_EQ(Rewarded().retryAttempt, 1);
    EXPECT_DOUBLE_EQ(Rewarded().NextRetryIn(), 2.0);
}

TEST_F(AdsTest, TheRetryWaitsInGameTime) {
    Service().SetLoadPolicy(Policy::Fail);
    UseUpTheAdvertisement();
    const int before = Service().LoadRequests();
    // At half speed 3 s of advance are 1.5 s of game time, short of the 2 s wait. The further 1.2
    // s add 0.6, making 2.1 s, and the retry goes out.
    game.Engine().SetTimeScale(0.5);
    game.Engine().Advance(3.0);
    EXPECT_EQ(Service().LoadRequests(), before) << "1.5 s of game time";
    game.Engine().Advance(1.2);
    EXPECT_EQ(Service().LoadRequests(), before + 1);
}

// The three outcomes run one after another in the same game, so each must leave an advertisement
// ready for the next. Closing early calls neither callback: it is no failure, but it pays nothing.
TEST_F(AdsTest, WatchingPaysOutOnlyWhenTheAdvertisementRunsToItsEnd) {
    struct Case {
        const char* name;
        bool displayFails;
        bool watchedToTheEnd;
        int completed, failed, adsWatched;
    };
    const Case cases[] = {
        {"watched to the end", false, true, 1, 0, 1},
        {"closed early", false, false, 0, 0, 0},
        {"could not be shown", true, false, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Rewarded().IsReady());
        const int watchedBefore = App::Player->adsWatched;
        const int loadsBefore = Service().LoadRequests();
        int completed = 0, failed = 0;
        // Has to be set before Watch, which is where the display is attempted.
        if (c.displayFails) Service().FailNextDisplay();
        Rewarded().Watch(
            "offline_income", [&] { ++failed; }, [&] { ++completed; });
        if (!c.displayFails) {
            EXPECT_EQ(Rewarded().adOrigin, "offline_income");
            EXPECT_FALSE(AdsAvailability::IsRewardedReady()) << "the advertisement on screen is used up";
            c.watchedToTheEnd ? Service().FinishShowing() : Service().CloseShowing();
        }
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(failed, c.failed);
        // The player's counter carries over between the cases, so the difference is compared.
        EXPECT_EQ(App::Player->adsWatched - watchedBefore, c.adsWatched);
        if (c.completed) {
            EXPECT_EQ(Rewarded().adOrigin, "") << "the request is done";
        }
        // The next advertisement is there, so another can be watched in the same run.
        EXPECT_EQ(Service().LoadRequests(), loadsBefore + (c.displayFails ? 0 : 1));
        EXPECT_TRUE(Rewarded().IsReady());
    }
}

TEST_F(AdsTest, WithoutAReadyAdvertisementOnlyTheFailureCallbackRuns) {
    Service().SetLoadPolicy(Policy::Fail);
    UseUpTheAdvertisement();
    const int shows = Service().Shows();
    const int watched = App::Player->adsWatched;
    int completed = 0, failed = 0;
    Rewarded().Watch(
        "generator_motivation", [&] { ++failed; }, [&] { ++completed; });
    // The second call passes no failure callback, which Watch has to tolerate. That is why
    // `failed` ends at 1 after two refused watches.
    Rewarded().Watch("generator_motivation", nullptr, [&] { ++completed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Service().Shows(), shows);
    EXPECT_EQ(App::Player->adsWatched, watched);
}

TEST_F(AdsTest, WatchingStampsTheTimeOnlineAndSavesBeforeTheAdvertisementShows) {
    const auto save = game.DataFolder() / "sv2.data";
    // With the old save removed, a file found later must have been written by the watch.
    std::filesystem::remove(save);
    // Moves the clock on by ten minutes, so a timestamp left from the start of the game can't pass
    // for a new one.
    game.Engine().Clock().Advance(600.0);
    Rewarded().Watch("offline_income", nullptr, nullptr);
    EXPECT_TRUE(Service().IsShowing());
    EXPECT_EQ(App::Player->offlineIncome.lastTimeOnlineTimestamp, Epoch::Timestamp());
    ASSERT_TRUE(std::filesystem::exists(save)) << "saved before the advertisement";
    std::ifstream in(save);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finding the new timestamp in the file shows the order: the time is stamped first, then
    // saved. The advertisement is still on screen at this point.
    EXPECT_NE(text.find(std::to_string(Epoch::Timestamp())), std::string::npos);
    Service().FinishShowing();
}

TEST_F(AdsTest, AnEmptyUnitIdMakesEveryWatchFailAndWarns) {
    auto* config = MasterConfig::Current()->Get<AdsConfig>();
    ASSERT_NE(config, nullptr);
    const std::string unit = config->unit_rewarded;
    config->unit_rewarded.clear();
    // The advertisements are already initialised by the game's start, so their static state is
    // reset before Initialize runs with the empty id. The log is cleared in between to keep
    // earlier lines out of the count.
    Ads::ResetStatic();
    engine::EngineLog::Clear();
    Ads::Initialize();
    // The configured id goes back right after the start. The later loads still warn, so the id
    // taken at initialisation is the one that counts.
    config->unit_rewarded = unit;
    const int loads = Service().LoadRequests();
    int failed = 0;
    Ads::Watch(
        "monster", [&] { ++failed; }, nullptr);
    Ads::Rewarded()->LoadRewardedAd();
    Ads::Rewarded()->LoadRewardedAd();
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(AdsAvailability::IsRewardedReady());
    EXPECT_EQ(Service().LoadRequests(), loads) << "nothing is asked of the service";
    int warnings = 0;
    for (const auto& line : engine::EngineLog::Last(50))
        if (line.text.find("The advertisement unit id is empty") != std::string::npos) ++warnings;
    // One warning comes from Initialize and two from the explicit loads. The refused watch adds
    // none.
    EXPECT_EQ(warnings, 3) << "a warning on every load attempt, the one at the start included";
}

TEST(AdsConsent, AChangeOfTheSettingTakesEffectAtTheNextStart) {
    // Declared first and so destroyed last: both games run on this folder, and the second finds
    // the setting the first one left.
    testing::TempFolder folder;
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // game reads it.
    std::ofstream(folder.Path() / "prefs.json")
        << R"({"gdpr": 1, "languageCode": "en", "playerChoosedLanguage": "true", "personalised_ads": "N"})";
    {
        // The inner block ends the first game before the second starts on the same folder. "N" for
        // personalised advertisements becomes consent false and do-not-sell true, the two being
        // opposites.
        testing::TestGame game(folder.Path());
        auto& service = static_cast<engine::LocalAdMediation&>(*game.Engine().Services().ads);
        EXPECT_EQ(service.UserConsent(), std::optional<bool>(false));
        EXPECT_EQ(service.DoNotSell(), std::optional<bool>(true));
        AppSettings::SetPersonalisedAds(true);
        // These frames give the changed setting a chance to reach the service, which it must not
        // do before the next start.
        game.Frames(10);
        EXPECT_EQ(service.UserConsent(), std::optional<bool>(false)) << "not during this run";
        ASSERT_TRUE(Ads::startConfiguration.has_value());
        EXPECT_FALSE(Ads::startConfiguration->userConsent);
        game.Engine().Quit();
    }
    testing::TestGame again(folder.Path());
    auto& service = static_cast<engine::LocalAdMediation&>(*again.Engine().Services().ads);
    EXPECT_EQ(service.UserConsent(), std::optional<bool>(true));
    EXPECT_EQ(service.DoNotSell(), std::optional<bool>(false));
}

TEST(AdsSdkKey, OnlyEightySixLettersDigitsDashesAndUnderscoresAreAKey) {
    struct Case {
        std::string key;
        bool valid;
    };
    // The good key holds each permitted kind of character, with the unusual ones at both ends. The
    // bad key differs from it in one character in the middle, and the lengths 85 and 87 sit right
    // beside the valid 86.
    std::string good(86, 'a');
    good[0] = 'Z';
    good[1] = '7';
    good[84] = '-';
    good[85] = '_';
    std::string bad = good;
    bad[40] = '!';
    const Case cases[] = {{good, true},
                          {"", false},
                          {std::string(85, 'a'), false},
                          {std::string(87, 'a'), false},
                          {bad, false}};
    for (const auto& c : cases) EXPECT_EQ(Ads::IsValidSdkKey(c.key), c.valid) << c.key;
}

}  // namespace ads_test
}  // namespace archipel
