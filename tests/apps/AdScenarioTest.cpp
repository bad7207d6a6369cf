#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/ConsoleScenario.h"

namespace archipel::ad_scenario_test {

// Offline income collected twice through the console, with the local advertisement service driven
// by hand: an advertisement closed early pays nothing, the next load fails and is retried after
// the back-off, and the one watched to its end doubles the income.
class AdScenario : public testing::ConsoleScenario {
protected:
    AdScenario() { seed = 5; }

    double Coins() { return Amount(100001); }
    bool OfflineWindowOpen() {
        const Json windows = Run("windows");
        for (const auto& name : windows["opened"])
            if (name == "OfflineIncomePopup") return true;
        return false;
    }
};

TEST_F(AdScenario, CollectTwiceAfterAnEarlyCloseAFailedLoadAndItsBackOff) {
    Run("build 1 lumberyard");
    Run("run 20");
    const Json fresh = Run("ad");
    EXPECT_EQ(fresh["ready"], true) << fresh.dump();
    EXPECT_EQ(fresh["adsWatched"], 0);

    Run("pause");
    // 7200 seconds are the two hours of absence that the offline income is paid for.
    Run("clock advance 7200");
    Run("resume");
    Run("run 1");
    ASSERT_TRUE(OfflineWindowOpen());
    // Read while the income window is still waiting, so the offline income is not yet part of it.
    const double before = Coins();

    // Closed before its end: nothing is paid, the window stays, and the next load is to fail.
    Run("ad fail");
    // The advertisement loaded earlier still shows; the requested failure strikes the load that
    // follows its closing.
    Run("press OfflineIncomePopup CollectTwice");
    EXPECT_EQ(Run("ad")["showing"], true);
    EXPECT_EQ(Run("ad")["placement"], "offline_income");
    const Json closed = Run("ad close");
    EXPECT_EQ(closed["closed"], "offline_income");
    EXPECT_EQ(closed["ready"], false);
    EXPECT_EQ(closed["retryAttempt"], 1);
    EXPECT_EQ(closed["retryPending"], true);
    EXPECT_DOUBLE_EQ(closed["nextRetryIn"].get<double>(), 2.0);
    EXPECT_EQ(closed["adsWatched"], 0);
    EXPECT_EQ(Coins(), before);
    ASSERT_TRUE(OfflineWindowOpen());
    EXPECT_NE(Refusal("press OfflineIncomePopup CollectTwice").find("No advertisement can be shown now"),
              std::string::npos);
    EXPECT_NE(Refusal("ad watch").find("no advertisement is showing"), std::string::npos);

    // The retry after 2 s of game time loads one.
    Run("run 1");
    // One of the two seconds has passed, so the retry must still be pending. The next 1.1 seconds
    // bring the total to 2.1, just past the back-off.
    EXPECT_EQ(Run("ad")["ready"], false);
    Run("run 1.1");
    const Json loaded = Run("ad");
    EXPECT_EQ(loaded["ready"], true) << loaded.dump();
    // A successful load sets the attempt count back to 0.
    EXPECT_EQ(loaded["retryAttempt"], 0);

    Run("press OfflineIncomePopup CollectTwice");
    const Json watched = Run("ad watch");
    EXPECT_EQ(watched["watched"], "offline_income");
    EXPECT_EQ(watched["adsWatched"], 1);
    EXPECT_EQ(Run("state /adsWatched")["state"], 1);
    Run("run 2");
    EXPECT_FALSE(OfflineWindowOpen());
    // Two hours at 600 make 1200, and doubling makes 2400. The exact comparison also requires that
    // the runs in between added no other coins.
    EXPECT_EQ(Coins(), before + 2 * 1200) << "two hours at 600 gold an hour, twice";
    EXPECT_EQ(Run("ad")["ready"], true) << "the next advertisement is loaded";
}

TEST_F(AdScenario, BadAdCommandsAreRefusedWithTheirUsage) {
    EXPECT_NE(Refusal("ad dance").find("ad | ad ready|fail|watch|close"), std::string::npos);
    // A valid subcommand with a surplus word is refused too.
    EXPECT_NE(Refusal("ad ready now").find("ad"), std::string::npos);
    EXPECT_NE(Refusal("ad close").find("no advertisement is showing"), std::string::npos);
    EXPECT_EQ(Run("ad")["ready"], true) << "a bad command changes nothing";
}

}  // namespace archipel::ad_scenario_test
