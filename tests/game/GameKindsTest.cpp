/*
 * Loads small balance documents through the registered config kinds and checks what the resulting
 * objects hold. A fixture gives each test its own engine, config store and kind registry. The
 * registry is filled before any document is read, because the loader builds objects from the kind
 * named in each entry. The tests then cover the chain from defaults, through authored values and a
 * write-back, to a partial override, and finally check the registry by itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/configs/BalanceConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/configs/PlayerConfig.h"
#include "engine/Engine.h"
#include "game/GameKinds.h"
#include "game/player/AchievementConfig.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace game_kinds_test {

// The store is published as the current one for the length of a test and withdrawn in TearDown. It
// is a member of the fixture, so a pointer left behind would dangle once the test object is
// destroyed.
class GameKindsTest : public ::testing::Test {
protected:
    // Declared first, so the engine is built before the store and the registry and destroyed after
    // them.
    engine::Engine engine{testing::EngineOptionsForTest()};
    MasterConfig reg;
    ConfigKinds kinds;

    void SetUp() override {
        RegisterGameKinds(kinds);
        MasterConfig::SetCurrent(&reg);
    }
    void TearDown() override { MasterConfig::SetCurrent(nullptr); }

    // Wraps a bare list of entries in the document form the loader expects. An empty result means
    // success; otherwise it holds the error text, which is why callers assert that it has no
    // value.
    std::optional<std::string> Load(const nlohmann::json& configs) {
        return reg.LoadDocument({{"configs", configs}}, "balance.json", kinds);
    }
};

TEST_F(GameKindsTest, TheBalanceAndPlayerCurveStartWithTheirDefaults) {
    ASSERT_FALSE(Load({{{"kind", "BalanceConfig"}, {"id", 1}, {"name", "balance"}},
                       {{"kind", "PlayerConfig"}, {"id", 2}, {"name", "player"}}})
                     .has_value());
    // Fetched by type alone, without the id; this works because each kind appears once in the
    // document.
    auto* balance = reg.Get<BalanceConfig>();
    ASSERT_NE(balance, nullptr);
    EXPECT_TRUE(balance->generatorThresholds.empty());
    EXPECT_DOUBLE_EQ(balance->miniMultiplier, 1.0);
    EXPECT_TRUE(balance->showSpecialOfferOnHomeScreen);
    EXPECT_EQ(balance->showSpecialOfferAfterGeneratorCount, 4);
    EXPECT_DOUBLE_EQ(balance->expeditions.hcSkipMaxPrice, 100.0);
    EXPECT_EQ(balance->monsterFight.timerID, 20005u);
    EXPECT_EQ(balance->monsterFight.duration, 10);
    EXPECT_FLOAT_EQ(balance->shipPassage.showEverySeconds, 60.0f);
    EXPECT_TRUE(balance->timeline.entries.empty());
    EXPECT_TRUE(balance->achievements.empty());
    // With no achievements authored the lookup gives null, so callers have to check before using
    // the constants.
    EXPECT_EQ(balance->GetAchievementConstants(AchievementConfig::Type::AnimalsFound), nullptr);
    ASSERT_NE(reg.Get<PlayerConfig>(), nullptr);
    EXPECT_GT(reg.Get<PlayerConfig>()->startingExpThreshold, 0.0);
}

// Gives each record some values that differ from the defaults and leaves other members out, so
// both reading and falling back are exercised by one document. Enum members are authored as
// numbers: generator threshold type 1 must arrive as Production, timeline type 5 as Seagull.
TEST_F(GameKindsTest, AnAuthoredBalanceReadsEveryOptionRecord) {
    const nlohmann::json balance = {
        {"kind", "BalanceConfig"},
        {"id", 1},
        {"name", "balance"},
        {"generatorThresholds", {{{"type", 1}, {"level", 3}, {"mod", {{"value", 0.25}}}}}},
        {"expeditions",
         {{"resetCurrency", 9001},
          {"resetPrice", 50},
          {"crewAmount", {10, 15}},
          {"dockLevelThresholds", {20, 45.5}}}},
        {"timeline", {{"entries", {{{"timeStart", 5}, {"duration", 10}, {"type", 5}}}}}},
        {"miniMultiplier", 2.5},
        {"showSpecialOfferAfterGeneratorCount", 6},
        {"monsterFight", {{"duration", 12}, {"ipsPctPerTap", 1.5}}},
        {"shipPassage", {{"showEverySeconds", 90}}},
        {"seagull", {{"ipsMultiplier", 3}, {"speed", 4.5}}},
        {"achievements",
         {{{"type", 4}, {"baseThreshold", 3}}, {{"type", 4}, {"baseThreshold", 8}}, {{"type", 0}}}},
    };
    // json::array keeps the single object inside a list; plain braces around one json value can be
    // taken as a copy of that value.
    auto error = Load(nlohmann::json::array({balance}));
    ASSERT_FALSE(error.has_value()) << *error;
    auto* b = reg.Get<BalanceConfig>();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->generatorThresholds.size(), 1u);
    EXPECT_EQ(b->generatorThresholds[0].type, ThresholdType::Production);
    EXPECT_EQ(b->generatorThresholds[0].level, 3);
    EXPECT_DOUBLE_EQ(b->generatorThresholds[0].mod.value, 0.25);
    EXPECT_EQ(b->expeditions.resetCurrency, 9001u);
    EXPECT_EQ(b->expeditions.crewAmount, (std::vector<int32_t>{10, 15}));
    EXPECT_EQ(b->expeditions.dockLevelThresholds, (std::vector<double>{20, 45.5}));
    EXPECT_DOUBLE_EQ(b->expeditions.hcSkipMaxPrice, 100.0) << "absent members keep their defaults";
    ASSERT_EQ(b->timeline.entries.size(), 1u);
    EXPECT_EQ(b->timeline.entries[0].type, TriggerType::Seagull);
    EXPECT_DOUBLE_EQ(b->miniMultiplier, 2.5);
    EXPECT_EQ(b->showSpecialOfferAfterGeneratorCount, 6);
    EXPECT_EQ(b->monsterFight.duration, 12);
    EXPECT_EQ(b->monsterFight.timerID, 20005u);
    EXPECT_FLOAT_EQ(b->shipPassage.showEverySeconds, 90.0f);
    EXPECT_EQ(b->seagull.ipsMultiplier, 3);

    // The first entry of a kind counts; absent constants take the defaults.
    auto* expeditions = b->GetAchievementConstants(AchievementConfig::Type::ExpeditionsCompleted);
    // Type 4 is authored twice, with thresholds 3 and 8; the lookup stops at the first, so 3 is
    // expected.
    ASSERT_NE(expeditions, nullptr);
    EXPECT_EQ(expeditions->baseThreshold, 3);
    EXPECT_FLOAT_EQ(expeditions->thresholdMultiplier, 2.0f);
    auto* animals = b->GetAchievementConstants(AchievementConfig::Type::AnimalsFound);
    // The type 0 entry names no constants and still counts as present, giving threshold 5.
    // ChestsFound has no entry and gives null although the list is not empty.
    ASSERT_NE(animals, nullptr);
    EXPECT_EQ(animals->baseThreshold, 5);
    EXPECT_EQ(b->GetAchievementConstants(AchievementConfig::Type::ChestsFound), nullptr);

    // Written back as a content document, it reads into the same configuration.
    MasterConfig again;
    // Passing through text turns the written form into the plain json type the loader takes, as
    // reading it from disk would.
    auto reread = again.LoadDocument(
        {{"configs", nlohmann::json::array({nlohmann::json::parse(b->ToJson().dump())})}}, "again", kinds);
    ASSERT_FALSE(reread.has_value()) << *reread;
    EXPECT_EQ(again.Get<BalanceConfig>()->ToJson(), b->ToJson());
}

TEST_F(GameKindsTest, ARemoteOverrideChangesOnlyTheFieldsItNames) {
    ASSERT_FALSE(Load({{{"kind", "BalanceConfig"}, {"id", 1}, {"name", "balance"}}}).has_value());
    auto* b = reg.Get<BalanceConfig>();
    // The override names one member inside monsterFight. The nested record must be merged rather
    // than replaced: duration becomes 20 while timerID stays 20005.
    ASSERT_TRUE(b->Overwrite(R"({"monsterFight": {"duration": 20}, "miniMultiplier": 3})"));
    EXPECT_EQ(b->monsterFight.duration, 20);
    EXPECT_EQ(b->monsterFight.timerID, 20005u);
    EXPECT_DOUBLE_EQ(b->miniMultiplier, 3.0);
    EXPECT_TRUE(b->showSpecialOfferOnHomeScreen);
}

TEST_F(GameKindsTest, EveryGameKindIsRegistered) {
    for (const char* kind :
         {"BalanceConfig", "PlayerConfig", "AchievementConfig", "AvatarConfig", "LandConfig",
          "GeneratorConfig", "ExpeditionConfig", "ShipConfig", "ResearchConfig", "QuestlineTemplate",
          "TutorialConfig", "UnitConfig", "ChestConfig", "OfferConfig"}) {
        // Stops before Create on a missing kind, since its result is dereferenced at once. The
        // second check catches a kind registered under a name other than the one its object
        // reports.
        ASSERT_TRUE(kinds.Has(kind)) << kind;
        EXPECT_EQ(kinds.Create(kind)->Kind(), kind);
    }
}

}  // namespace
}  // namespace archipel
