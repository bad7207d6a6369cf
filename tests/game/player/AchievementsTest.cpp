/*
 * Checks the achievement counters: the threshold curve, counting from game events, claiming levels
 * for gems, and the window that lists them. Raising an event stands in for playing; a bound
 * manager adds it to the record of the matching kind, and a claim compares that count with the
 * threshold of the next level. The manager is either the one of the running game's player or a
 * local one bound by Initialize.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/BalanceConfig.h"
#include "core/save/Player.h"
#include "game/player/AchievementManager.h"
#include "game/player/UIAchievementList.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel::achievements_test {

using testing::TestGame;

constexpr uint64_t kExpeditions = 720001;
constexpr uint64_t kResearch = 720002;

// The call to at throws for an id without a record, so a missing achievement fails the test
// instead of quietly adding an empty record.
Achievement& Record(uint64_t id) {
    return App::Player->achievements.datas.at(id);
}

TEST(AchievementThresholds, FollowTheCurveOfTheirKind) {
    struct Case {
        int32_t base;
        float multiplier;
        std::vector<int32_t> levels1to6;
    };
    // The values agree with level x base x multiplier^level, brought to a multiple of five: 3 x 5
    // x 2^3 = 120 in the first case, and 5 x 5 x 1.5^5 = 189.8, which gives 190, in the second.
    for (const Case& c :
         {Case{5, 2.0f, {10, 40, 120, 320, 800, 1920}}, Case{5, 1.5f, {5, 20, 50, 100, 190, 340}}}) {
        for (int32_t level = 1; level <= 6; ++level)
            EXPECT_EQ(Achievement::CalculateThresholdForLevel(level, c.base, c.multiplier),
                      c.levels1to6[static_cast<size_t>(level - 1)])
                << "base " << c.base << " x" << c.multiplier << " level " << level;
    }
    EXPECT_EQ(Achievement::CalculateThresholdForLevel(0, 5, 2.0f), 5) << "never below the base";
    EXPECT_EQ(Achievement::CalculateThresholdForLevel(200, 5, 2.0f), std::numeric_limits<int32_t>::max())
        << "saturates instead of overflowing";
}

TEST(Achievements, CountFromTheirOwnEventAndClaimLevelByLevelOnOneCounter) {
    TestGame game;
    int changed = 0;
    Subscription s(Events::OnAchivementChanged, [&] { ++changed; });
    auto& record = Record(kExpeditions);
    EXPECT_EQ(record.CurrentThreshold(), 10);
    EXPECT_EQ(record.LastThreshold(), 0);
    // Nine of the ten events needed, so the count is one short and the claim below must be refused
    // without touching the level or the gems.
    for (int i = 0; i < 9; ++i) Events::OnExpeditionCompleted.Raise(241001);
    EXPECT_EQ(record.count, 9);
    EXPECT_EQ(Record(kResearch).count, 0) << "another kind";
    EXPECT_FALSE(App::Player->achievements.AnyToClaim());

    const double gems = App::Player->inventory.GetAmount(content_ids::kGems);
    EXPECT_FALSE(App::Player->achievements.Claim(kExpeditions)) << "below the threshold";
    EXPECT_EQ(record.level, 0);
    EXPECT_EQ(App::Player->inventory.GetAmount(content_ids::kGems), gems);

    Events::OnExpeditionCompleted.Raise(241001);
    EXPECT_EQ(changed, 1) << "raised once the level can be claimed";
    EXPECT_TRUE(App::Player->achievements.AnyToClaim());
    ASSERT_TRUE(App::Player->achievements.Claim(kExpeditions));
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(record.count, 10) << "the counter goes on";
    EXPECT_EQ(record.CurrentThreshold(), 40);
    EXPECT_EQ(record.LastThreshold(), 10);
    EXPECT_EQ(App::Player->inventory.GetAmount(content_ids::kGems), gems + 5);
    // Progress runs from the last threshold to the current one, so right after the claim it is (10
    // - 10) / (40 - 10) = 0 although the count is 10.
    EXPECT_FLOAT_EQ(record.Progress(), 0.0f);
    EXPECT_FALSE(App::Player->achievements.Claim(999)) << "unknown id";
}

TEST(Achievements, AKindWithoutConstantsIsOutOfReach) {
    TestGame game;
    // With no constants for its kind, a record gets the unreachable threshold rather than a low
    // one that could be claimed at once.
    App::balance->achievements.clear();
    auto& record = Record(kResearch);
    EXPECT_EQ(record.CurrentThreshold(), Achievement::kUnreachable);
    EXPECT_EQ(record.LastThreshold(), 0);
}

TEST(Achievements, ARecordCountsOnlyWhileHeldAndBound) {
    TestGame game;
    // Mini rewards count the kind they name; the records for them are made here.
    auto animals = std::make_unique<AchievementConfig>();
    animals->id = 729001;
    animals->name = "test_animals";
    animals->type = AchievementType::AnimalsFound;
    auto chests = std::make_unique<AchievementConfig>();
    chests->id = 729002;
    chests->name = "test_chests";
    chests->type = AchievementType::ChestsFound;
    // Both configurations go in before Initialize, which makes the records for them. Add hands
    // back an error text on failure, so an empty optional means success.
    ASSERT_FALSE(MasterConfig::Current()->Add(std::move(animals)).has_value());
    ASSERT_FALSE(MasterConfig::Current()->Add(std::move(chests)).has_value());

    AchievementManager manager;
    Achievement orphan;
    orphan.templateID = 123456;  // its configuration is gone
    orphan.SetID(123456);
    manager.datas[123456] = orphan;
    Events::OnExpeditionCompleted.Raise(1);  // before binding: nothing listens
    manager.Initialize();
    EXPECT_EQ(manager.datas.count(123456), 0u) << "dropped at load";
    EXPECT_EQ(manager.datas.at(kExpeditions).count, 0);

    Events::OnMiniRewardFound.Raise(static_cast<MiniRewardType>(1));  // an animal
    EXPECT_EQ(manager.datas.at(729001).count, 1);
    EXPECT_EQ(manager.datas.at(729002).count, 0);
    Events::OnMiniRewardFound.Raise(static_cast<MiniRewardType>(0));  // a chest
    EXPECT_EQ(manager.datas.at(729002).count, 1);

    manager.Remove(kExpeditions);
    // No record is left to count this event, and it must not bring the removed one back.
    Events::OnExpeditionCompleted.Raise(1);
    EXPECT_EQ(manager.datas.count(kExpeditions), 0u);
}

TEST(AchievementWindow, ListsFurthestFirstWithTheClaimOnlyWhenReached) {
    TestGame game;
    // Twelve against a threshold of 10 puts research ahead of a single expedition out of 10. The
    // count isn't cut off at the threshold, hence the text 12/10.
    for (int i = 0; i < 12; ++i) Events::OnResearchComplete.Raise(content_ids::kUnlockFishingHut);
    Events::OnExpeditionCompleted.Raise(241001);
    const auto items = UIAchievementList::Items();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0]->ID(), kResearch);
    EXPECT_EQ(UIAchievementList::ProgressText(*items[0]), "12/10");
    UIAchievementList window;
    const auto display = window.Display();
    const auto* claimResearch = display.FindButton("Claim", "achievement_research");
    const auto* claimShips = display.FindButton("Claim", "achievement_expeditions");
    ASSERT_NE(claimResearch, nullptr);
    ASSERT_NE(claimShips, nullptr);
    EXPECT_TRUE(claimResearch->enabled);
    EXPECT_FALSE(claimShips->enabled);
    EXPECT_FALSE(claimShips->whyNot.empty());
}

}  // namespace archipel::achievements_test
