/*
 * Drives a player info panel through experience gains, avatar changes and enabling, and checks the
 * texts, slider and level it shows. The fixture puts the panel on an engine object, the tests
 * change the held experience or the selected avatar, and Run moves engine time on so that
 * animations advance. After a plain gain the text changes at once while the slider follows; after
 * a level-up the new numbers wait for the animation. Expected values therefore depend on the total
 * time run since the change.
 */
#include "game/player/UIPlayerInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "core/app/Events.h"
#include "game/player/PlayerComponents.h"
#include "tests/game/player/PlayerFixture.h"

namespace archipel::player_test {
namespace u_i_player_info_test {

class UIPlayerInfoTest : public PlayerFixture {
protected:
    UIPlayerInfoTest() {
        // The avatar has to be chosen before the component is added: the first test expects 77
        // without running any time, so the panel reads it while being enabled.
        App::Player->avatars.selectedAvatarID = 77;
        panel = &engine.CreateObject("PlayerInfo").AddComponent<UIPlayerInfo>();
    }
    void Run(double seconds) { engine.Advance(seconds); }

    UIPlayerInfo* panel = nullptr;
};

TEST_F(UIPlayerInfoTest, ShowsTheAvatarLevelAndProgressWhenEnabled) {
    EXPECT_EQ(panel->avatarID, 77u);
    EXPECT_EQ(panel->levelText, "1");
    EXPECT_EQ(panel->progressText, "0/100");
    EXPECT_EQ(panel->lastExpValue, 0);
    EXPECT_EQ(panel->lastThresholdValue, 100);
}

TEST_F(UIPlayerInfoTest, AGainBelowTheThresholdMovesTheSliderInAThirdOfASecond) {
    Held().AddItem(kExp, 40);
    EXPECT_EQ(panel->progressText, "40/100");
    EXPECT_EQ(panel->levelText, "1");
    Run(0.15);
    EXPECT_GT(panel->sliderValue, 0.f);
    EXPECT_LT(panel->sliderValue, 0.4f);
    // 0.15 + 0.2 = 0.35 s, just past a third of a second, so the slider has landed on 40/100 =
    // 0.4.
    Run(0.2);
    EXPECT_FLOAT_EQ(panel->sliderValue, 0.4f);
    EXPECT_EQ(panel->lastExpValue, 40);
}

TEST_F(UIPlayerInfoTest, ALevelUpFillsTheBarCountsTheTextThenShowsTheNewLevel) {
    Held().AddItem(kExp, 130);  // level 2 reached, 30 of 300 left
    // The level and the final numbers wait for the animation.
    EXPECT_EQ(panel->levelText, "1");
    Run(0.5);
    // Counting from the values shown last (30 of the old 100, shown by the check that found the
    // rest below the old threshold) toward that threshold.
    const auto slash = panel->progressText.find('/');
    ASSERT_NE(slash, std::string::npos) << panel->progressText;
    EXPECT_EQ(panel->progressText.substr(slash), "/100");
    const int counted = std::stoi(panel->progressText.substr(0, slash));
    EXPECT_GT(counted, 30);
    EXPECT_LT(counted, 100);
    EXPECT_GT(panel->sliderValue, 0.f);
    EXPECT_EQ(panel->levelText, "1");

    Run(0.6);  // the count has ended; the bar has filled and starts again from 0
    EXPECT_EQ(panel->progressText, "30/300");
    EXPECT_LT(panel->sliderValue, 0.1f);
    EXPECT_EQ(panel->levelText, "1");

    // That makes 1.6 s in total, and the slider rests on 30/300 = 0.1.
    Run(0.5);  // the bar has risen to the new progress: the level shows and punches
    EXPECT_FLOAT_EQ(panel->sliderValue, 0.1f);
    EXPECT_EQ(panel->levelText, "2");
    Run(0.1);
    EXPECT_NE(panel->levelTextScale, (engine::Vec3{1.f, 1.f, 1.f}));
    Run(0.4);
    EXPECT_EQ(panel->levelTextScale, (engine::Vec3{1.f, 1.f, 1.f}));
    EXPECT_EQ(panel->lastExpValue, 30);
    EXPECT_EQ(panel->lastThresholdValue, 300);
}

TEST_F(UIPlayerInfoTest, AvatarAndPopulationChangesRefresh) {
    App::Player->avatars.selectedAvatarID = 78;
    Events::OnAvatarChanged.Raise();
    EXPECT_EQ(panel->avatarID, 78u);

    // No avatar event is raised here, so 79 can reach the panel only through the refresh that the
    // population change causes.
    App::Player->avatars.selectedAvatarID = 79;
    App::Player->SetPopulation(4);
    EXPECT_EQ(panel->avatarID, 79u);
}

TEST_F(UIPlayerInfoTest, ADisabledPanelIgnoresChangesAndRefreshesWhenEnabledAgain) {
    panel->SetEnabled(false);
    Held().AddItem(kExp, 60);
    App::Player->avatars.selectedAvatarID = 80;
    Events::OnAvatarChanged.Raise();
    EXPECT_EQ(panel->progressText, "0/100");
    EXPECT_EQ(panel->avatarID, 77u);

    panel->SetEnabled(true);
    EXPECT_EQ(panel->progressText, "60/100");
    EXPECT_EQ(panel->avatarID, 80u);
}

TEST_F(UIPlayerInfoTest, ANegativeExperienceShowsAsNothing) {
    Held().SetAmount(kExp, -20);
    EXPECT_EQ(panel->progressText, "0/100");
    Run(0.4);
    EXPECT_EQ(panel->sliderValue, 0.f);
}

TEST_F(UIPlayerInfoTest, AReplacedPlayerRecordIsLeftAlone) {
    App::Player = std::make_unique<Player>();
    // The fresh record lacks the threshold that was set up for the old one, so it needs its own
    // first threshold of 100.
    Experience().Initialize(100.0, 1.5f);
    panel->SetEnabled(false);  // nothing to unsubscribe from any more
    panel->SetEnabled(true);
    Held().AddItem(kExp, 20);
    EXPECT_EQ(panel->progressText, "20/100");
}

TEST(UIPlayerInfoText, WritesPlainNumbers) {
    EXPECT_EQ(UIPlayerInfo::ProgressText(30, 300), "30/300");
    EXPECT_EQ(UIPlayerInfo::ProgressText(130.5, 300), "130.5/300");
    // Seven digits are written out in full, where a default stream would switch to 2.5e+06.
    EXPECT_EQ(UIPlayerInfo::ProgressText(2'500'000, 10'000'000), "2500000/10000000");
    // Negative zero equals 0 but formats as -0 by default, so the sign has to be dropped.
    EXPECT_EQ(UIPlayerInfo::ProgressText(-0.0, 100), "0/100");
}

TEST(PlayerComponents, RegistersThePanel) {
    engine::ComponentFactory factory;
    RegisterPlayerComponents(factory);
    EXPECT_TRUE(factory.Has("UIPlayerInfo"));
}

}  // namespace
}  // namespace archipel::player_test
