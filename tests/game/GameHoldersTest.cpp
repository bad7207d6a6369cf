/*
 * Checks how the game's holders build their records from a registry of configurations, and how
 * player experience derives its threshold and progress. Before each fixture test a small JSON
 * document is loaded through the registered kinds, and the result becomes the current
 * MasterConfig. A test then creates a holder, sometimes fills in state as if it came from a save,
 * calls Initialize() and compares the holder's records with the ids computed by IdOf. The current
 * registry is shared global state, so it has to be set before Initialize() runs and is reset after
 * each test. The experience tests use no registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/configs/BalanceConfig.h"
#include "core/configs/LevelsConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/configs/PlayerConfig.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/GameKinds.h"
#include "game/arena/UnitManager.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/generators/GeneratorsManager.h"
#include "game/levels/LandManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/AchievementManager.h"
#include "game/player/AvatarManager.h"
#include "game/player/PlayerExperience.h"
#include "game/quests/QuestlineTemplate.h"
#include "game/quests/QuestsManager.h"
#include "game/researches/ResearchManager.h"
#include "game/rewards/ChestManager.h"
#include "game/rewards/OffersManager.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace game_holders_test {

// A registry with two configurations of every game kind, ids 100 * kind + 1 and + 2, in one document
// read through the registered kinds.
class GameHolders : public ::testing::Test {
protected:
    engine::Engine engine{testing::EngineOptionsForTest()};
    // Destroyed before the engine, since members go in reverse order of declaration. The global
    // pointer to it is cleared earlier still, in TearDown.
    MasterConfig reg;

    // The position in this list decides a kind's ids. LevelsConfig is left out on purpose of the
    // level manager test, which first needs a registry without one.
    static const std::vector<std::string>& KindsWithRecords() {
        static const std::vector<std::string> kinds = {
            "TutorialConfig",    "LandConfig",      "ResearchConfig", "ExpeditionConfig",
            "OfferConfig",       "GeneratorConfig", "AvatarConfig",   "ShipConfig",
            "AchievementConfig", "ChestConfig",     "UnitConfig",     "QuestlineTemplate"};
        return kinds;
    }
    // TutorialConfig is at index 0 and gets 101 and 102; QuestlineTemplate is at index 11 and gets
    // 1201 and 1202. A kind missing from the list raises no error: find returns the end, index 12,
    // and the result is 1301 or 1302, which no record has.
    static uint64_t IdOf(const std::string& kind, int which) {
        const auto& kinds = KindsWithRecords();
        const auto index = std::find(kinds.begin(), kinds.end(), kind) - kinds.begin();
        return static_cast<uint64_t>(100 * (index + 1) + which);
    }

    void SetUp() override {
        ConfigKinds kinds;
        RegisterGameKinds(kinds);
        nlohmann::json doc = {{"configs", nlohmann::json::array()}};
        for (const auto& kind : KindsWithRecords())
            for (int which : {1, 2}) {
                doc["configs"].push_back({{"kind", kind},
                                          {"id", IdOf(kind, which)},
                                          {"name", kind + " " + std::to_string(which)}});
                // A research is read only with a level to reach.
                if (kind == "ResearchConfig") doc["configs"].back()["expThresholds"] = {1};
                // A line is played only with a task (one without counts as completed).
                if (kind == "QuestlineTemplate")
                    doc["configs"].back()["tasks"] = {
                        {{"kind", "SendShipQuest"}, {"id", IdOf(kind, which) * 10}}};
                // An offer is read only with the store's id of its product.
                if (kind == "OfferConfig")
                    doc["configs"].back()["storeID"] = "offer." + std::to_string(which);
            }
        auto error = reg.LoadDocument(doc, "game.json", kinds);
        // A failed assertion here ends SetUp and GoogleTest skips the test body, so no test runs
        // against a half-loaded registry.
        ASSERT_FALSE(error.has_value()) << *error;
        ASSERT_FALSE(reg.Validate().has_value());
        // Initialize() takes no registry argument, so the holders depend on this pointer being set
        // first.
        MasterConfig::SetCurrent(&reg);
        // Drops whatever loading logged, so a test that reads the log sees its own messages.
        engine::EngineLog::Clear();
    }
    // Runs before the fixture is destroyed, so the global pointer never outlives reg.
    void TearDown() override { MasterConfig::SetCurrent(nullptr); }

    // Initialises a holder and reports (record id, template id) of every record.
    template <class THolder>
    static std::vector<std::pair<uint64_t, uint64_t>> InitializeAndList() {
        THolder holder;
        holder.Initialize();
        std::vector<std::pair<uint64_t, uint64_t>> out;
        // Compares the map's key with the id stored in the record, as the two are set separately
        // and could drift apart.
        for (auto& [id, data] : holder.datas) {
            EXPECT_EQ(id, data.ID());
            out.emplace_back(data.ID(), data.templateID);
        }
        return out;
    }
};

// These holders make one record per configuration and reuse its id, so ShipConfig must give
// exactly {801, 801} and {802, 802}. A record bound from another kind would add a pair and fail
// the comparison. The vectors are compared in order, so datas must also iterate with the lower id
// first.
TEST_F(GameHolders, OnePerConfigurationHoldersBindExactlyTheirOwnKind) {
    struct Case {
        std::string kind;
        std::function<std::vector<std::pair<uint64_t, uint64_t>>()> run;
    };
    const std::vector<Case> cases = {
        {"TutorialConfig", InitializeAndList<TutorialManager>},
        {"LandConfig", InitializeAndList<LandManager>},
        {"ResearchConfig", InitializeAndList<ResearchManager>},
        {"ExpeditionConfig", InitializeAndList<ExpeditionsManager>},
        {"OfferConfig", InitializeAndList<OffersManager>},
        {"AvatarConfig", InitializeAndList<AvatarManager>},
        {"ShipConfig", InitializeAndList<ShipManager>},
        {"AchievementConfig", InitializeAndList<AchievementManager>},
        {"ChestConfig", InitializeAndList<ChestManager>},
    };
    for (const auto& c : cases) {
        const uint64_t a = IdOf(c.kind, 1), b = IdOf(c.kind, 2);
        EXPECT_EQ(c.run(), (std::vector<std::pair<uint64_t, uint64_t>>{{a, a}, {b, b}})) << c.kind;
    }
}

// Both configurations are known after Initialize(), yet no record exists until one is created or
// loaded.
TEST_F(GameHolders, BuildingsAndUnitsAreManyPerConfigurationAndStartEmpty) {
    GeneratorsManager generators;
    generators.Initialize();
    EXPECT_FALSE(generators.useOneInstancePerConfig);
    EXPECT_TRUE(generators.datas.empty());
    EXPECT_EQ(generators.configs.size(), 2u);

    UnitManager units;
    units.useOneInstancePerConfig = true;  // Initialize must switch it off before the common steps
    units.Initialize();
    EXPECT_FALSE(units.useOneInstancePerConfig);
    EXPECT_TRUE(units.datas.empty());
    EXPECT_EQ(units.configs.size(), 2u);

    // Clearing first proves that the message comes from the second Initialize() and not from the
    // first.
    engine::EngineLog::Clear();
    units.Initialize();
    // Asserted rather than expected, because the next line indexes the first entry.
    ASSERT_EQ(engine::EngineLog::Last(1).size(), 1u);
    EXPECT_EQ(engine::EngineLog::Last(1)[0].text, "UnitManager is already initialized!");
}

TEST_F(GameHolders, SavedBuildingsOfARemovedKindAreDroppedAndOthersKept) {
    GeneratorsManager generators;
    const uint64_t kind = IdOf("GeneratorConfig", 1);
    // Records are placed before Initialize(), as a loaded save would leave them. The key and SetID
    // must agree.
    generators.datas[9001].SetID(9001);
    generators.datas[9001].templateID = kind;
    generators.datas[9002].SetID(9002);
    // No configuration has this id, as the fixture's run from 101 to 1202, so Initialize() has to
    // drop record 9002 and keep 9001.
    generators.datas[9002].templateID = 424242;
    generators.Initialize();
    ASSERT_EQ(generators.datas.size(), 1u);
    EXPECT_EQ(generators.datas.begin()->second.templateID, kind);
}

TEST_F(GameHolders, ANewUnitTakesItsKindsStatsAndAFreshId) {
    auto* config = reg.Get<UnitConfig>(IdOf("UnitConfig", 2));
    ASSERT_NE(config, nullptr);
    // Get returns the registry's own object, so this edit is what the manager sees. It is made
    // before Initialize() and CreateData so that the new unit can take the values.
    config->stats = {100.0f, 12.0f, 1.5f, 1.0f, 2.5f};
    UnitManager units;
    units.Initialize();
    UnitData* unit = units.CreateData(config->id, true);
    ASSERT_NE(unit, nullptr);
    // Unlike one-per-configuration records, a unit needs an id of its own, otherwise two units of
    // one kind would collide in datas.
    EXPECT_NE(unit->ID(), config->id);
    EXPECT_EQ(unit->templateID, config->id);
    EXPECT_EQ(unit->stats, config->stats);
    EXPECT_EQ(units.datas.size(), 1u);
}

TEST_F(GameHolders, QuestLinesFollowTheTemplatesAndTheFirstOpenLineIsCurrent) {
    const uint64_t first = IdOf("QuestlineTemplate", 1), second = IdOf("QuestlineTemplate", 2);
    QuestsManager quests;
    QuestLine done;
    done.ID = second;
    done.isCompleted = true;
    QuestLine removed;
    removed.ID = 777;  // its template is gone
    // The saved order, 1202 then 777, differs from the templates' order on purpose. Initialize()
    // must drop 777, keep 1202 in front and append 1201, which becomes current because 1202 is
    // completed.
    quests.questLines = {done, removed};
    quests.Initialize();

    ASSERT_EQ(quests.questLines.size(), 2u);
    EXPECT_EQ(quests.questLines[0].ID, second) << "saved lines keep their play order";
    EXPECT_TRUE(quests.questLines[0].isCompleted);
    EXPECT_EQ(quests.questLines[1].ID, first) << "a new template's line is appended";
    EXPECT_FALSE(quests.questLines[1].isCompleted);
    EXPECT_EQ(quests.currentQuestlineID, first);
    ASSERT_NE(quests.CurrentQuestline(), nullptr);
    // Compares addresses: the line must point at the registry's template, not at a copy.
    EXPECT_EQ(quests.CurrentQuestline()->questlineTemplate, reg.Get<QuestlineTemplate>(first));

    // Setting the flag alone does not move the current line; UpdateQuestline picks it again. With
    // both lines completed, the id becomes 0 and the pointer null.
    quests.questLines[1].isCompleted = true;
    quests.UpdateQuestline();
    EXPECT_EQ(quests.currentQuestlineID, 0u);
    EXPECT_EQ(quests.CurrentQuestline(), nullptr);
}

TEST_F(GameHolders, TheLevelManagerTakesTheIslandsConfiguration) {
    LevelManager levels;
    levels.Initialize();
    EXPECT_EQ(levels.Config(), nullptr);

    auto islands = std::make_unique<LevelsConfig>();
    islands->id = 5;
    islands->name = "islands";
    // Kept before the move, since the registry owns the object afterwards and the unique_ptr is
    // empty.
    auto* raw = islands.get();
    ASSERT_FALSE(reg.Add(std::move(islands)).has_value());
    // A repeated call must look the configuration up again, because the first one found none.
    levels.Initialize();
    EXPECT_EQ(levels.Config(), raw);
}

// The curve's base is level + 1, so level 0 gives 100 x 1^1.5 = 100. Levels 1 and 2 round in
// opposite directions, 282.8 up to 300 and 519.6 down to 500, so always rounding up or always down
// would fail.
TEST(PlayerExperienceInit, TheThresholdFollowsTheCurveToTheNearestHundred) {
    struct Case {
        int32_t level;
        double threshold;
    };
    // 100 x 2^1.5 = 282.8 and 100 x 3^1.5 = 519.6
    for (const Case& c : {Case{0, 100.0}, Case{1, 300.0}, Case{2, 500.0}}) {
        PlayerExperience experience;
        experience.level = c.level;
        experience.initialThreshold = 7.0;  // saved copies are replaced
        experience.multiplier = 9.0f;
        experience.Initialize(100.0, 1.5f);
        EXPECT_DOUBLE_EQ(experience.initialThreshold, 100.0);
        EXPECT_FLOAT_EQ(experience.multiplier, 1.5f);
        EXPECT_DOUBLE_EQ(experience.currentThreshold, c.threshold) << "level " << c.level;
    }
}

// The stored value may be negative, but what is shown stops at zero: -20 gives progress 0, not
// -0.2. With the threshold at 100, an experience of 50 gives 0.5.
TEST(PlayerExperienceInit, ANegativeExperienceShowsAsNothing) {
    PlayerExperience experience;
    experience.Initialize(100.0, 1.5f);
    experience.currentExp = -20.0;
    EXPECT_DOUBLE_EQ(experience.CurrentExp(), 0.0);
    EXPECT_FLOAT_EQ(experience.Progress(), 0.0f);
    experience.currentExp = 50.0;
    EXPECT_FLOAT_EQ(experience.Progress(), 0.5f);
}

}  // namespace game_holders_test
}  // namespace archipel
