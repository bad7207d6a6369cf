/*
 * Drives achievements with game events and checks what becomes of their counts, levels, rewards
 * and window rows. An event adds one to the record of its own kind, the count is held against a
 * threshold computed from a base and a multiplier, and a claim at that threshold raises the level
 * and pays into the player's inventory. A TestGame has to exist before App::Player, the loaded
 * configuration or the records are touched, since the tests reach them through App and Events. The
 * window tests read the same records again through slots and displayed buttons.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/BalanceConfig.h"
#include "core/save/Player.h"
#include "game/player/AchievementManager.h"
#include "game/player/UIAchievementList.h"
#include "game/player/UIAchievementSlot.h"
#include "game/rewards/MiniRewardComponent.h"
#include "core/language/Lang.h"
#include "core/language/LanguageTemplate.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel::achievements_test {

using testing::TestGame;

// Both have a first threshold of 10 in the loaded content: nine expeditions are refused below, and
// twelve research events are shown as 12/10.
constexpr uint64_t kExpeditions = 720001;
constexpr uint64_t kResearch = 720002;

// The result is a live reference, so a test can hold it and watch count and level change. The
// lookup uses at and not operator [], which would add an empty record for an id that has none.
Achievement& Record(uint64_t id) {
    return App::Player->achievements.datas.at(id);
}

TEST(AchievementThresholds, FollowTheCurveOfTheirKind) {
    struct Case {
        int32_t base;
        float multiplier;
        std::vector<int32_t> levels1to6;
    };
    // With multiplier 2.0 the values equal level * base * 2^level: level 3 gives 3 * 5 * 8 = 120.
    // With 1.5 the same product is expected as a multiple of five: level 5 gives about 189.8 and
    // 190 is expected, level 1 gives 7.5 and 5 is expected.
    for (const Case& c :
         {Case{5, 2.0f, {10, 40, 120, 320, 800, 1920}}, Case{5, 1.5f, {5, 20, 50, 100, 190, 340}}}) {
        // Levels count from 1 and the vector from 0, hence the level - 1 in the lookup.
        for (int32_t level = 1; level <= 6; ++level)
            EXPECT_EQ(Achievement::CalculateThresholdForLevel(level, c.base, c.multiplier),
                      c.levels1to6[static_cast<size_t>(level - 1)])
                << "base " << c.base << " x" << c.multiplier << " level " << level;
    }
    // The product would be 0 at level 0, a threshold reached without a single deed, so the base of
    // 5 is the floor.
    EXPECT_EQ(Achievement::CalculateThresholdForLevel(0, 5, 2.0f), 5) << "never below the base";
    // 200 * 5 * 2^200 is far outside int32_t, and converting such a float directly is undefined in
    // C++, so the limit has to be applied before the conversion.
    EXPECT_EQ(Achievement::CalculateThresholdForLevel(200, 5, 2.0f), std::numeric_limits<int32_t>::max())
        << "saturates instead of overflowing";
}

TEST(Achievements, CountFromTheirOwnEventAndClaimLevelByLevelOnOneCounter) {
    TestGame game;
    int changed = 0;
    // Counts the raises over the whole test. It must stand at 1 after ten expeditions, which also
    // proves that the first nine raised nothing.
    Subscription s(Events::OnAchivementChanged, [&] { ++changed; });
    auto& record = Record(kExpeditions);
    EXPECT_EQ(record.CurrentThreshold(), 10);
    EXPECT_EQ(record.LastThreshold(), 0);
    for (int i = 0; i < 9; ++i) Events::OnExpeditionCompleted.Raise(241001);
    EXPECT_EQ(record.count, 9);
    EXPECT_EQ(Record(kResearch).count, 0) << "another kind";
    EXPECT_FALSE(App::Player->achievements.AnyToClaim());

    // Read before the refused claim, so one baseline serves both checks: unchanged after the
    // refusal, 5 more after the real claim.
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
    // Progress runs from the last threshold to the current one: (10 - 10) / (40 - 10) = 0.
    // Measured from zero it would be 10 / 40 = 0.25.
    EXPECT_FLOAT_EQ(record.Progress(), 0.0f);
    EXPECT_FALSE(App::Player->achievements.Claim(999)) << "unknown id";
}

TEST(Achievements, AKindWithoutConstantsIsOutOfReach) {
    TestGame game;
    // The constants go away after the game has made its records, so the threshold has to be looked
    // up when it is asked for and cannot be a value kept in the record.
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
    // Add returns an error when it refuses a configuration, so an empty result means success. Both
    // must be registered before Initialize below, which makes their records.
    ASSERT_FALSE(MasterConfig::Current()->Add(std::move(animals)).has_value());
    ASSERT_FALSE(MasterConfig::Current()->Add(std::move(chests)).has_value());

    // A manager apart from the player's own, so that the test decides when it starts to listen. It
    // is declared after game and therefore destroyed before it.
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

    // Raising the event once more shows that a removed record is not put back into the map by its
    // own deed.
    manager.Remove(kExpeditions);
    Events::OnExpeditionCompleted.Raise(1);
    EXPECT_EQ(manager.datas.count(kExpeditions), 0u);
}

// Every kind whose deed the game reports has an authored achievement that counts that deed and no
// other; the kinds nothing reports (investments, building upgrades) have none, as they would never
// move.
TEST(Achievements, EveryReportedDeedHasItsAuthoredAchievement) {
    TestGame game;
    // Pairs an achievement with the event that reports its deed.
    struct Case {
        const char* name;
        AchievementType type;
        std::function<void()> deed;
    };
    const Case cases[] = {
        {"achievement_animals", AchievementType::AnimalsFound,
         [] { Events::OnMiniRewardFound.Raise(MiniRewardType::Animal); }},
        {"achievement_chests", AchievementType::ChestsFound,
         [] { Events::OnMiniRewardFound.Raise(MiniRewardType::Chest); }},
        {"achievement_monsters", AchievementType::MonsterKilled, [] { Events::OnMonsterKilled.Raise(); }},
        {"achievement_expeditions", AchievementType::ExpeditionsCompleted,
         [] { Events::OnExpeditionCompleted.Raise(241001); }},
        {"achievement_research", AchievementType::ResearchDone,
         [] { Events::OnResearchComplete.Raise(content_ids::kUnlockFishingHut); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* config = MasterConfig::Current()->FindByName(c.name);
        ASSERT_NE(config, nullptr);
        auto& record = Record(config->id);
        ASSERT_EQ(record.Config()->type, c.type);
        EXPECT_LT(record.CurrentThreshold(), Achievement::kUnreachable) << "its kind has constants";
        // The cases share one game and their counts add up, so each deed is compared with a
        // snapshot taken just before it. Exactly one record may differ, and by exactly 1.
        std::map<uint64_t, int32_t> before;
        for (const auto& [id, other] : App::Player->achievements.datas) before[id] = other.count;
        c.deed();
        for (const auto& [id, other] : App::Player->achievements.datas)
            EXPECT_EQ(other.count, before[id] + (id == config->id ? 1 : 0)) << other.Config()->name;
    }
    for (const auto& [id, record] : App::Player->achievements.datas) {
        EXPECT_NE(record.Config()->type, AchievementType::InvestmentsMade) << "nothing reports investments";
        EXPECT_NE(record.Config()->type, AchievementType::GeneratorUpgraded) << "nothing reports upgrades";
    }
}

// The window's row of an achievement tells what counts in every shipped language.
TEST(AchievementWindow, EveryRowTellsWhatCountsInEveryLanguage) {
    TestGame game;
    for (const auto* language : Lang::GetAlltemplates()) {
        Lang::SetLanguage(language);
        for (const auto* record : UIAchievementList::Items()) {
            UIAchievementSlot slot;
            slot.Set(*record);
            EXPECT_TRUE(language->values.count(UIAchievementSlot::DescriptionKey(slot.name)))
                << slot.name << " in " << language->languageCode;
            EXPECT_EQ(slot.description.find("[!!!]"), std::string::npos) << slot.description;
            EXPECT_EQ(slot.title, record->Config()->title) << "titles are shown as authored";
            EXPECT_EQ(slot.levelText.empty(), false);
        }
    }
    // The loop above leaves its last language selected, while the texts expected below are
    // English.
    Lang::SetLanguage(std::string("en"));
    for (int i = 0; i < 10; ++i) Events::OnMonsterKilled.Raise();
    UIAchievementSlot slot;
    slot.Set(Record(MasterConfig::Current()->FindByName("achievement_monsters")->id));
    EXPECT_EQ(slot.progressText, "10/10");
    EXPECT_TRUE(slot.claimInteractable);
    EXPECT_EQ(slot.description, "Drive off the monster on the beach.");
    const double coins = App::Player->inventory.GetAmount(content_ids::kCoins);
    EXPECT_TRUE(slot.OnClaim());
    EXPECT_EQ(App::Player->inventory.GetAmount(content_ids::kCoins), coins + 150);
    // The claim moved the record on a level with its count still at 10, so the slot is filled
    // again before its fields are read.
    slot.Set(Record(slot.achievementID));
    EXPECT_FALSE(slot.claimInteractable) << "the next level needs 40";
    // One claim has been made, and the label names the level now being worked on: 1 + 1 = 2.
    EXPECT_EQ(slot.levelText, "Level 2");
}

TEST(AchievementWindow, ListsFurthestFirstWithTheClaimOnlyWhenReached) {
    TestGame game;
    // Twelve of ten against one of ten for the expeditions, so research has to be listed first.
    for (int i = 0; i < 12; ++i) Events::OnResearchComplete.Raise(content_ids::kUnlockFishingHut);
    Events::OnExpeditionCompleted.Raise(241001);
    const auto items = UIAchievementList::Items();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0]->ID(), kResearch);
    // The count is shown as it stands and is not cut down to the threshold.
    EXPECT_EQ(UIAchievementList::ProgressText(*items[0]), "12/10");
    UIAchievementList window;
    const auto display = window.Display();
    // A button is found by its action together with the name of the achievement it acts on, as
    // each row may carry a button of the same action.
    const auto* claimResearch = display.FindButton("Claim", "achievement_research");
    const auto* claimShips = display.FindButton("Claim", "achievement_expeditions");
    ASSERT_NE(claimResearch, nullptr);
    ASSERT_NE(claimShips, nullptr);
    EXPECT_TRUE(claimResearch->enabled);
    EXPECT_FALSE(claimShips->enabled);
    EXPECT_FALSE(claimShips->whyNot.empty());
}

}  // namespace archipel::achievements_test
