/*
 * Runs quest tasks of several kinds in a loaded game and checks which events count and when a
 * quest becomes claimable. Running pairs one task with its own manager: a test sets the task's
 * config, calls Start to create the quest, then raises events or buys buildings and reads progress
 * and state through Quest. Tasks that look at what already exists, such as standing buildings or
 * finished research, can complete inside Start, so their config must be set beforehand. The last
 * tests feed quest JSON to the config loader and check that broken tasks and reused ids are
 * refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/ContentKinds.h"
#include "core/app/Events.h"
#include "core/configs/ConfigManager.h"
#include "core/items/ItemAmount.h"
#include "core/save/Player.h"
#include "core/ui/WindowID.h"
#include "game/quests/BuildBuildingQuest.h"
#include "game/quests/HaveXBuildingsQuest.h"
#include "game/quests/OpenChestQuest.h"
#include "game/quests/QuestlineTemplate.h"
#include "game/quests/QuestsManager.h"
#include "game/quests/ResearchQuest.h"
#include "game/quests/SellGoodsQuest.h"
#include "game/quests/SendShipQuest.h"
#include "game/quests/SendShipToQuest.h"
#include "game/rewards/ChestData.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel::quest_task_kinds_test {

using testing::TestGame;

constexpr uint64_t kBerryFarm = 400003;

// One task of a kind running for a quest of a manager of its own, in the shipped game.
template <class TTask>
struct Running {
    QuestsManager manager;
    QuestLine line;
    std::unique_ptr<TTask> task = std::make_unique<TTask>();

    explicit Running(double target = 1.0) {
        line.ID = 1;
        task->id = 42;
        task->target = target;
    }
    void Start() { manager.Create(line, *task); }
    QuestData& Quest() { return manager.activeQuests.at(0); }
};

// Tries slots 0 to 39 in turn, buying the slot's level first, and stops at the first one that
// accepts the building. FAIL leaves this helper only: the test is marked failed but carries on.
void Build(uint64_t kind) {
    for (int32_t slot = 0; slot < 40; ++slot) {
        App::Player->levels.BuyLevelSlot(slot, false);
        if (App::Player->generators.Buy(kind, slot, false)) return;
    }
    FAIL() << "no slot took building kind " << kind;
}

TEST(QuestTaskKinds, SellGoodsCountsOnlyItsItemAndKeepsWhatGoesPastTheTarget) {
    TestGame game;
    Running<SellGoodsQuest> q(100);
    q.task->itemToSell = ConfigRef<ItemConfig>(content_ids::kWood);
    q.Start();
    Events::OnItemExchanged.Raise(ItemAmount{content_ids::kStone, 500}, ItemAmount{content_ids::kCoins, 5});
    EXPECT_EQ(q.Quest().progress, 0.0);
    // 120 goes past the target of 100: the quest turns claimable, the task stops, and the excess
    // is kept. The later 10 therefore leaves 120 and not 130.
    Events::OnItemExchanged.Raise(ItemAmount{content_ids::kWood, 120}, ItemAmount{content_ids::kCoins, 5});
    EXPECT_EQ(q.Quest().progress, 120.0) << "not clamped";
    EXPECT_EQ(q.Quest().state, QuestState::Calimable);
    EXPECT_FALSE(q.task->IsRunning());
    Events::OnItemExchanged.Raise(ItemAmount{content_ids::kWood, 10}, ItemAmount{content_ids::kCoins, 5});
    EXPECT_EQ(q.Quest().progress, 120.0) << "nothing counts after the goal";
}

TEST(QuestTaskKinds, ProgressWritesRaiseTheUpdateEvenShortOfTheTarget) {
    TestGame game;
    Running<SendShipQuest> q(3);
    q.Start();
    int updates = 0;
    // Subscribed after Start, so an update raised by the activation itself stays out of the count.
    // One start of 3 must already give one update.
    Subscription s(Events::OnQuestsUpdated, [&] { ++updates; });
    Events::OnExpeditionStarted.Raise(1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(q.Quest().state, QuestState::InProgress);
    Events::OnExpeditionStarted.Raise(2);
    Events::OnExpeditionStarted.Raise(3);
    EXPECT_EQ(q.Quest().state, QuestState::Calimable) << "every start counts";
}

TEST(QuestTaskKinds, SendShipToCountsOnlyItsExpedition) {
    TestGame game;
    Running<SendShipToQuest> q;
    q.task->expeditionConfig = ConfigRef<ExpeditionConfig>(241002);
    q.Start();
    Events::OnExpeditionStarted.Raise(241001);
    EXPECT_EQ(q.Quest().progress, 0.0);
    Events::OnExpeditionStarted.Raise(241002);
    EXPECT_EQ(q.Quest().state, QuestState::Calimable);
}

// One purchase writes the whole target as progress: with a target of 3, the first lumberyard takes
// it from 0 to 3, and the claim then finds the target met.
TEST(QuestTaskKinds, BuildBuildingMeetsAnyTargetOnItsFirstPurchaseSoTheClaimWorks) {
    TestGame game;
    Running<BuildBuildingQuest> q(3);
    q.task->buildingConfig = ConfigRef<GeneratorConfig>(content_ids::kLumberyard);
    q.Start();
    Build(kBerryFarm);
    EXPECT_EQ(q.Quest().progress, 0.0) << "another kind";
    Build(content_ids::kLumberyard);
    EXPECT_EQ(q.Quest().state, QuestState::Calimable);
    EXPECT_EQ(q.Quest().progress, 3.0);
    EXPECT_TRUE(q.Quest().Claim(false));
}

TEST(QuestTaskKinds, HaveXBuildingsFinishesAtActivationWhenTheyStandAndRecountsItsKindOnly) {
    TestGame game;
    Build(content_ids::kLumberyard);
    Build(content_ids::kLumberyard);
    {
        // Both lumberyards stand before Start, so the count of 2 meets the target with no purchase
        // event. The block ends this quest before the one with a target of 4 is set up.
        Running<HaveXBuildingsQuest> q(2);
        q.task->generatorConfig = ConfigRef<GeneratorConfig>(content_ids::kLumberyard);
        q.Start();
        EXPECT_EQ(q.Quest().state, QuestState::Calimable) << "finished during activation";
        EXPECT_EQ(q.Quest().progress, 2.0);
    }
    Running<HaveXBuildingsQuest> q(4);
    q.task->generatorConfig = ConfigRef<GeneratorConfig>(content_ids::kLumberyard);
    q.Start();
    EXPECT_EQ(q.Quest().progress, 2.0);
    Build(kBerryFarm);
    EXPECT_EQ(q.Quest().progress, 2.0) << "other kinds are ignored";
    Build(content_ids::kLumberyard);
    EXPECT_EQ(q.Quest().progress, 3.0) << "recounted";
}

TEST(QuestTaskKinds, ResearchFinishesAtOnceForACompletedResearchAndMeetsItsTarget) {
    TestGame game;
    // Completion fills the target as a whole, so the claim succeeds with a target of 2 although
    // there is one research to finish.
    Running<ResearchQuest> done(2);
    done.task->researchConfig =
        ConfigRef<ResearchConfig>(content_ids::kUnlockLumberyard);  // starts completed
    done.Start();
    EXPECT_EQ(done.Quest().state, QuestState::Calimable);
    EXPECT_TRUE(done.Quest().Claim(false)) << "a target of 2 is met too";

    Running<ResearchQuest> open;
    open.task->researchConfig = ConfigRef<ResearchConfig>(content_ids::kUnlockFishingHut);
    open.Start();
    // The event alone proves nothing to the task, which looks at the research's own state; the
    // quest has to stay open.
    Events::OnResearchComplete.Raise(content_ids::kUnlockFishingHut);  // not completed in fact
    EXPECT_EQ(open.Quest().state, QuestState::InProgress);
    App::Player->inventory.AddItem(content_ids::kResearchPoints, 100);
    // Adds experience one point at a time until the quest reacts. The limit of 50 makes a task
    // that stopped listening fail the check below instead of looping for ever.
    for (int i = 0; i < 50 && open.Quest().state == QuestState::InProgress; ++i)
        App::Player->researches.AddExp(content_ids::kUnlockFishingHut, 1, true);
    EXPECT_EQ(open.Quest().state, QuestState::Calimable);
}

TEST(QuestTaskKinds, OpenChestCountsItsChestOrAnyChestWhenNoneIsNamed) {
    TestGame game;
    ChestData chest;
    chest.templateID = 5001;
    // No chest is set here, so both openings of chest 5001 count and reach the target of 2, while
    // the quest for 5002 stays at 0.
    Running<OpenChestQuest> any(2);
    any.Start();
    Running<OpenChestQuest> other;
    other.task->id = 43;
    other.task->chestConfig = ConfigRef<ChestConfig>(5002);
    other.Start();
    Events::OnChestOpened.Raise(chest);
    Events::OnChestOpened.Raise(chest);
    EXPECT_EQ(any.Quest().state, QuestState::Calimable);
    EXPECT_EQ(other.Quest().progress, 0.0);
}

TEST(QuestTaskKinds, TheGoButtonsTakeEachKindToItsPlace) {
    EXPECT_EQ(SellGoodsQuest().GoWindow(), WindowID::StackPopup);
    EXPECT_EQ(ResearchQuest().GoWindow(), WindowID::ResearchTreePanel);
    EXPECT_EQ(OpenChestQuest().GoWindow(), WindowID::ShopPanel);
    EXPECT_EQ(SendShipQuest().GoWindow(), WindowID::Expeditions);
    EXPECT_EQ(SendShipToQuest().GoWindow(), WindowID::Expeditions);
    EXPECT_FALSE(HaveXBuildingsQuest().GoWindow().has_value());
    EXPECT_FALSE(BuildBuildingQuest().GoWindow().has_value());
}

TEST(QuestTaskKinds, ATaskStartedTwiceKeepsItsFirstQuest) {
    TestGame game;
    Running<SendShipQuest> q;
    q.Start();
    QuestData other;
    other.SetID(99);
    // The task is already running, so this second Run must be ignored. If it rebound the task to
    // the other quest, the expedition below would leave the first one in progress.
    q.task->Run(other, q.manager);
    Events::OnExpeditionStarted.Raise(1);
    EXPECT_EQ(q.Quest().state, QuestState::Calimable);
}

TEST(QuestTaskKinds, ATaskOfAManagerThatIsGoneIgnoresEventsAndRunsAgainForTheNext) {
    TestGame game;
    auto task = std::make_unique<SendShipQuest>();
    task->id = 7;
    QuestLine line;
    line.ID = 1;
    {
        QuestsManager gone;
        // The task outlives this manager. When the manager goes, the task has to stop listening
        // and count as not running, because Run on a running task is ignored and the next manager
        // could not start it.
        gone.Create(line, *task);
    }
    Events::OnExpeditionStarted.Raise(1);  // must not reach the destroyed manager
    QuestsManager next;
    next.Create(line, *task);
    Events::OnExpeditionStarted.Raise(1);
    EXPECT_EQ(next.activeQuests.at(0).state, QuestState::Calimable);
}

// One table row: what names the case, task is the JSON placed in a quest line, and expected is a
// piece of text the error must contain.
struct BrokenTask {
    const char* what;
    nlohmann::json task;
    const char* expected;
};

class QuestContent : public ::testing::TestWithParam<BrokenTask> {};

TEST_P(QuestContent, BrokenTasksAreRefusedWhereTheyAreWritten) {
    const auto& c = GetParam();
    nlohmann::json doc = {
        {"configs", {{{"kind", "QuestlineTemplate"}, {"id", 1}, {"name", "line"}, {"tasks", {c.task}}}}}};
    MasterConfig registry;
    auto error = registry.LoadDocument(doc, "quests.json", ConfigManager::Kinds());
    ASSERT_TRUE(error.has_value()) << c.what;
    EXPECT_NE(error->find(c.expected), std::string::npos) << *error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuestContent,
    ::testing::Values(
        BrokenTask{"no id", {{"kind", "SendShipQuest"}}, "task id"},
        BrokenTask{"negative target", {{"kind", "SendShipQuest"}, {"id", 5}, {"target", -1}}, "target"},
        BrokenTask{"no building", {{"kind", "BuildBuildingQuest"}, {"id", 5}}, "buildingConfig"},
        BrokenTask{"no building to count", {{"kind", "HaveXBuildingsQuest"}, {"id", 5}}, "generatorConfig"},
        BrokenTask{"no item", {{"kind", "SellGoodsQuest"}, {"id", 5}}, "itemToSell"},
        BrokenTask{"no research", {{"kind", "ResearchQuest"}, {"id", 5}}, "researchConfig"},
        BrokenTask{"no expedition", {{"kind", "SendShipToQuest"}, {"id", 5}}, "expeditionConfig"},
        BrokenTask{"unknown kind", {{"kind", "FlyQuest"}, {"id", 5}}, "unknown kind"}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so the spaces
        // are taken out: "no building to count" becomes nobuildingtocount.
        std::string name = info.param.what;
        std::erase(name, ' ');
        return name;
    });

TEST(QuestContentChecks, ATaskIdUsedInTwoLinesIsRefused) {
    nlohmann::json doc = {{"configs",
                           {{{"kind", "QuestlineTemplate"},
                             {"id", 1},
                             {"name", "a"},
                             {"tasks", {{{"kind", "SendShipQuest"}, {"id", 5}}}}},
                            {{"kind", "QuestlineTemplate"},
                             {"id", 2},
                             {"name", "b"},
                             {"tasks", {{{"kind", "SendShipQuest"}, {"id", 5}}}}}}}};
    MasterConfig registry;
    // Both lines are well formed by themselves, so loading accepts them; the shared id 5 shows up
    // when RunChecks looks across the whole registry.
    ASSERT_FALSE(registry.LoadDocument(doc, "quests.json", ConfigManager::Kinds()).has_value());
    auto error = ConfigManager::Kinds().RunChecks(registry);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("5"), std::string::npos) << *error;
    EXPECT_NE(error->find("'a'"), std::string::npos) << *error;

    nlohmann::json twice = {
        {"configs",
         {{{"kind", "QuestlineTemplate"},
           {"id", 1},
           {"name", "a"},
           {"tasks", {{{"kind", "SendShipQuest"}, {"id", 5}}, {{"kind", "SendShipQuest"}, {"id", 5}}}}}}}};
    MasterConfig again;
    // With both uses inside one line, the loader can refuse the document without the cross-check.
    auto inLine = again.LoadDocument(twice, "quests.json", ConfigManager::Kinds());
    ASSERT_TRUE(inLine.has_value());
    EXPECT_NE(inLine->find("used twice"), std::string::npos) << *inLine;
}

}  // namespace archipel::quest_task_kinds_test
