#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AdMediation.h"

namespace archipel::engine {
namespace ad_mediation_test {

// The local stand-in with every callback written down in order.
struct Recorder {
    LocalAdMediation ads;
    std::vector<std::string> calls;

    // The callbacks capture this, so a Recorder has to stay where it was built for as long as they
    // can fire.
    Recorder() {
        RewardedAdCallbacks callbacks;
        callbacks.loaded = [this](const std::string& unit, const AdInfo& info) {
            calls.push_back("loaded " + unit + " " + info.networkName);
        };
        callbacks.loadFailed = [this](const std::string& unit, const std::string&) {
            calls.push_back("loadFailed " + unit);
        };
        callbacks.displayFailed = [this](const std::string& unit, const std::string&) {
            calls.push_back("displayFailed " + unit);
        };
        callbacks.displayed = [this](const std::string& unit) { calls.push_back("displayed " + unit); };
        callbacks.hidden = [this](const std::string& unit) { calls.push_back("hidden " + unit); };
        callbacks.rewardReceived = [this](const std::string& unit, const AdInfo& info) {
            // std::to_string writes six decimals, so a revenue of 0.5 is recorded as "0.500000".
            calls.push_back("reward " + unit + " " + std::to_string(info.revenue));
        };
        ads.SetRewardedCallbacks(callbacks);
    }
};

TEST(LocalAdMediation, TheCountdownPaysAtItsEndAndAnEarlyCloseOnlyHides) {
    Recorder r;
    r.ads.SetAdInfo({"sandbox", 0.5});
    r.ads.SetShowSeconds(5.0);
    r.ads.LoadRewarded("u");
    ASSERT_TRUE(r.ads.IsRewardedReady("u"));
    r.ads.ShowRewarded("u", "offline_income");
    EXPECT_TRUE(r.ads.IsShowing());
    EXPECT_EQ(r.ads.ShowingPlacement(), "offline_income");
    EXPECT_FALSE(r.ads.IsRewardedReady("u")) << "a shown advertisement is used up";
    // 4.9 of the 5 seconds leave 0.1, so the advertisement is still up. The next 0.1 ends it, and
    // the reward is sent before "hidden".
    r.ads.Advance(4.9);
    EXPECT_TRUE(r.ads.IsShowing());
    EXPECT_NEAR(r.ads.SecondsLeft(), 0.1, 1e-9);
    r.ads.Advance(0.1);
    EXPECT_FALSE(r.ads.IsShowing());
    EXPECT_EQ(r.calls,
              (std::vector<std::string>{"loaded u sandbox", "displayed u", "reward u 0.500000", "hidden u"}));

    r.calls.clear();
    r.ads.LoadRewarded("u");
    r.ads.ShowRewarded("u", "monster");
    // Closing after 2 of 5 seconds skips the reward. The 10 seconds advanced later must not bring
    // it back.
    r.ads.Advance(2.0);
    EXPECT_TRUE(r.ads.CloseShowing());
    EXPECT_FALSE(r.ads.CloseShowing()) << "nothing is left to close";
    EXPECT_FALSE(r.ads.FinishShowing());
    r.ads.Advance(10.0);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"loaded u sandbox", "displayed u", "hidden u"}));
}

TEST(LocalAdMediation, ScriptedOutcomesAnswerLoadsInTurnAndAHeldLoadAtOnce) {
    Recorder r;
    // Outcomes queue up in order: the first load takes the failure, the second the success.
    r.ads.ScriptNextLoad(false);
    r.ads.ScriptNextLoad(true);
    r.ads.LoadRewarded("u");
    r.ads.LoadRewarded("u");
    r.ads.SetLoadPolicy(LocalAdMediation::LoadPolicy::Hold);
    r.ads.LoadRewarded("v");
    EXPECT_TRUE(r.ads.IsLoading());
    // This request is counted, as the fourth, but joins the load already held for "v", so a single
    // answer follows.
    r.ads.LoadRewarded("v");
    EXPECT_EQ(r.ads.LoadRequests(), 4);
    // A held load takes the outcome at once, so nothing is left in the queue.
    r.ads.ScriptNextLoad(false);
    EXPECT_FALSE(r.ads.IsLoading());
    EXPECT_EQ(r.ads.ScriptedLoads(), 0u) << "the held load took the outcome";
    EXPECT_EQ(r.calls, (std::vector<std::string>{"loadFailed u", "loaded u local", "loadFailed v"}))
        << "a second request while one is held answers nothing twice";
}

TEST(LocalAdMediation, ShowingWithoutALoadedAdvertisementOrWhileOneShowsFailsToDisplay) {
    Recorder r;
    r.ads.ShowRewarded("u", "a");
    r.ads.LoadRewarded("u");
    // Holds for one display only; the same call succeeds right after, with the advertisement still
    // loaded.
    r.ads.FailNextDisplay();
    r.ads.ShowRewarded("u", "a");
    EXPECT_TRUE(r.ads.IsRewardedReady("u")) << "a failed display keeps the advertisement";
    r.ads.ShowRewarded("u", "a");
    r.ads.LoadRewarded("v");
    r.ads.ShowRewarded("v", "b");
    EXPECT_EQ(r.ads.ShowingPlacement(), "a");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"displayFailed u", "loaded u local", "displayFailed u",
                                                 "displayed u", "loaded v local", "displayFailed v"}));
    // Of the four show requests just one was displayed; the failed ones don't count.
    EXPECT_EQ(r.ads.Shows(), 1);
}

}  // namespace ad_mediation_test
}  // namespace archipel::engine
