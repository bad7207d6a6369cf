/*
 * Follows quests from the first task of a new game to the end of the last line, then through
 * saving and loading. The manager holds the active quests, the completed ids and the current line;
 * a running task listens to game events, raises its quest's progress and marks it claimable at the
 * target. A claim pays the reward, ends the task, activates the followers and, when a line has
 * nothing left, starts the next one. The save tests run one game in a folder, end it, often edit
 * the JSON by hand, and start a second game on the same folder. A forced claim skips the work,
 * which the tests use to reach later quests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/items/ItemAmount.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "engine/Log.h"
#include "game/quests/BuildBuildingQuest.h"
#include "game/quests/QuestTask.h"
#include "game/quests/QuestlineTemplate.h"
#include "game/quests/QuestsManager.h"
#include "game/tutorial/UINPCDialog.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel::quests_test {

using testing::TempFolder;
using testing::TestGame;

// The shipped quest lines (content/quests.json).
constexpr uint64_t kSettlingIn = 700001;
constexpr uint64_t kGrowingVillage = 700002;
constexpr uint64_t kSeafarers = 700003;
constexpr uint64_t kMasterBuilders = 700004;
constexpr uint64_t kIslandChiefs = 700005;
constexpr uint64_t kBuildLumberyard = 710101;
constexpr uint64_t kSellWood = 710102;         // 5 wood
constexpr uint64_t kHaveLumberyards = 710103;  // 2 lumberyards
// The one quest here with two followers: its claim makes the stone sale and the berry farm active
// together, which lets the tests try both claim orders.
constexpr uint64_t kBuildQuarry = 710201;      // activates the next two
constexpr uint64_t kSellStone = 710202;
constexpr uint64_t kHaveBerryFarm = 710203;
constexpr uint64_t kResearchSawmill = 710204;

QuestsManager& Quests() {
    return App::Player->quests;
}

// Keeps the order of the active list, so comparing the result checks order as well as content.
std::vector<uint64_t> ActiveIDs() {
    std::vector<uint64_t> out;
    for (const auto& q : Quests().activeQuests) out.push_back(q.ID());
    return out;
}

// Throws instead of returning null, so that a wrong expectation ends the test with the quest's id
// in the message. The reference points to an entry of the active quests and a claim takes that
// entry out, so the tests look quests up again after claiming.
QuestData& Active(uint64_t id) {
    QuestData* quest = Quests().FindActive(id);
    if (!quest) throw std::runtime_error("quest " + std::to_string(id) + " is not active");
    return *quest;
}

// Claims whatever is active, forced, until `line` is the current line.
void ForceClaimUntil(uint64_t line) {
    // The guard stops a quest that never moves on from looping forever: after 100 claims the check
    // below reports the line that was not reached. All lines together hold 29 quests, so the limit
    // leaves room. A line of 0 runs until no line is current.
    for (int guard = 0; guard < 100 && Quests().currentQuestlineID != line; ++guard) {
        ASSERT_FALSE(Quests().activeQuests.empty());
        ASSERT_TRUE(Quests().activeQuests.front().Claim(true));
    }
    // ASSERT in a helper returns from the helper alone, so the calling test records the failure
    // and goes on.
    ASSERT_EQ(Quests().currentQuestlineID, line);
}

// Builds a building of the kind on the first slot that takes it.
void Build(uint64_t kind) {
    auto& generators = App::Player->generators;
    // Some slots may refuse the kind, so the slots are tried in turn and the first success ends
    // the search. Running through all 40 is reported as a failure.
    for (int32_t slot = 0; slot < 40; ++slot) {
        App::Player->levels.BuyLevelSlot(slot, false);
        if (generators.Buy(kind, slot, false)) return;
    }
    FAIL() << "no slot took building kind " << kind;
}

// Adds exactly what it sells, so the wood in stock is the same afterwards and the quest's progress
// grows by the amount.
void SellWood(double amount) {
    App::Player->inventory.AddItem(content_ids::kWood, amount);
    ASSERT_TRUE(
        App::Player->inventory.ExchangeItems({content_ids::kWood, amount}, {content_ids::kCoins, amount}));
}

nlohmann::json ReadSave(const std::filesystem::path& folder) {
    std::ifstream in(folder / "sv2.data");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// The temporary stream closes at the end of the statement, so the file is complete when the next
// game opens it. The game using this folder must have ended, and the next one must not have
// started.
void WriteSave(const std::filesystem::path& folder, const nlohmann::json& save) {
    std::ofstream(folder / "sv2.data") << save.dump(2);
}

TEST(Quests, ANewGameStartsTheFirstLineWithItsFirstTask) {
    TestGame game;
    // The lines are kept in playing order, which the checks on positions 1 and 2 rely on.
    EXPECT_EQ(Quests().currentQuestlineID, kSettlingIn);
    EXPECT_EQ(ActiveIDs(), std::vector<uint64_t>{kBuildLumberyard});
    EXPECT_EQ(Active(kBuildLumberyard).state, QuestState::InProgress);
    ASSERT_EQ(Quests().questLines.size(), 5u);
    EXPECT_EQ(Quests().questLines[1].ID, kGrowingVillage);
    EXPECT_EQ(Quests().questLines[2].ID, kSeafarers);
    EXPECT_TRUE(Quests().completedQuests.empty());
}

TEST(Quests, BuildingTheLumberyardMakesTheQuestClaimableAndTheClaimGrantsAndMovesOn) {
    TestGame game;
    int updates = 0;
    std::vector<uint64_t> completed;
    Subscription s1(Events::OnQuestsUpdated, [&] { ++updates; });
    Subscription s2(Events::OnQuestCompleted, [&](QuestData& q) { completed.push_back(q.ID()); });

    // Not yet: the claim is refused and nothing moves.
    EXPECT_FALSE(Active(kBuildLumberyard).Claim(false));
    EXPECT_TRUE(completed.empty());

    // The purchase itself moves the quest: its task hears the event, sets the progress to 1 and
    // makes the quest claimable without any frame being run.
    Build(content_ids::kLumberyard);
    EXPECT_EQ(Active(kBuildLumberyard).state, QuestState::Calimable);
    EXPECT_EQ(Active(kBuildLumberyard).progress, 1.0);
    EXPECT_GE(updates, 1);
    EXPECT_EQ(Quests().QuestsToClaimCount(), 1);

    // Read after the building is bought, so the difference of 50 comes from the claim alone.
    const double coins = App::Player->inventory.GetAmount(content_ids::kCoins);
    ASSERT_TRUE(Active(kBuildLumberyard).Claim(false));
    EXPECT_EQ(App::Player->inventory.GetAmount(content_ids::kCoins), coins + 50) << "granted at the claim";
    // The event has to come exactly once. The refused claim at the start must not have left an
    // entry here or in the completed list.
    EXPECT_EQ(completed, std::vector<uint64_t>{kBuildLumberyard});
    EXPECT_EQ(Quests().completedQuests, std::vector<uint64_t>{kBuildLumberyard});
    EXPECT_EQ(ActiveIDs(), std::vector<uint64_t>{kSellWood});
    EXPECT_TRUE(Quests().IsCompleted(kBuildLumberyard));
    EXPECT_TRUE(Quests().IsInState(kSellWood, QuestState::InProgress));
}

// A claimed quest's quest-giver lines are spoken in the dialog, outside the tutorial too; a quest
// without lines opens nothing.
TEST(Quests, TheQuestGiverSpeaksAfterAClaimThatHasLines) {
    TestGame game;
    auto* dialog = UINPCDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    Build(content_ids::kLumberyard);
    ASSERT_TRUE(Active(kBuildLumberyard).Claim(false));
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->Texts(), (std::vector<std::string>{"npc_quest_welcome_1", "npc_quest_welcome_2"}));
    EXPECT_EQ(dialog->CurrentText(), "Welcome to the island! Everything here starts with wood.");
    // There are two lines and each click takes the dialog one further: the first shows the second
    // line, the second closes the dialog.
    dialog->OnClick();
    dialog->OnClick();
    EXPECT_FALSE(dialog->IsOpen()) << "clicked through";

    App::Player->inventory.AddItem(content_ids::kWood, 5);
    App::Player->inventory.ExchangeItems({content_ids::kWood, 5}, {content_ids::kCoins, 5});
    ASSERT_TRUE(Active(kSellWood).Claim(false));
    EXPECT_FALSE(dialog->IsOpen()) << "the sale quest has no lines";
}

TEST(Quests, AClaimInTheWrongStateIsRefusedWithItsErrorAndChangesNothing) {
    TestGame game;
    auto& quest = Active(kBuildLumberyard);
    // Written straight into the quest, past its task, so the progress is full while the state
    // still says InProgress. A claim that is not forced goes by the state and has to refuse.
    quest.progress = 1.0;  // reached, but its task never said so
    engine::EngineLog::Clear();
    EXPECT_FALSE(quest.Claim(false));
    EXPECT_EQ(quest.state, QuestState::InProgress);
    EXPECT_EQ(ActiveIDs(), std::vector<uint64_t>{kBuildLumberyard});
    EXPECT_TRUE(Quests().completedQuests.empty());
}

TEST(Quests, AForcedClaimOfARunningQuestEndsItsTask) {
    TestGame game;
    // The task belongs to the content and not to the active quest, so the pointer is still used
    // after the claim to see that it stopped.
    QuestTask* task = Quests().GetTaskByID(kBuildLumberyard);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(task->IsRunning());
    // Other parts of the game listen to purchases too, so the check is on the difference: exactly
    // one listener fewer after the claim.
    const size_t listening = Events::OnGeneratorBought.Count();
    ASSERT_TRUE(Active(kBuildLumberyard).Claim(true));
    EXPECT_FALSE(task->IsRunning());
    // The next quest (selling) watches exchanges, so nothing is left on purchases.
    EXPECT_EQ(Events::OnGeneratorBought.Count(), listening - 1);
    // Were the old task still listening, this purchase could complete the quest a second time.
    Build(content_ids::kLumberyard);  // nothing reacts for the claimed quest
    EXPECT_EQ(Quests().completedQuests, std::vector<uint64_t>{kBuildLumberyard});
}

TEST(Quests, ActivatingTwoGivesTwoActiveQuestsAndEitherClaimOrderMovesOnOnce) {
    // Each round makes its own game, as a claim cannot be taken back to try the other order.
    for (const bool stoneFirst : {true, false}) {
        SCOPED_TRACE(stoneFirst ? "stone first" : "berry farm first");
        TestGame game;
        ForceClaimUntil(kGrowingVillage);
        ASSERT_EQ(ActiveIDs(), std::vector<uint64_t>{kBuildQuarry});
        ASSERT_TRUE(Active(kBuildQuarry).Claim(true));
        ASSERT_EQ(ActiveIDs(), (std::vector<uint64_t>{kSellStone, kHaveBerryFarm}));

        // The two orders pass through different lists. Claiming the stone sale first leaves just
        // the berry farm, its follower, which is active already. Claiming the berry farm first
        // adds the sawmill research behind the stone sale. Both orders have to end with the
        // research alone, present once.
        const uint64_t first = stoneFirst ? kSellStone : kHaveBerryFarm;
        const uint64_t second = stoneFirst ? kHaveBerryFarm : kSellStone;
        ASSERT_TRUE(Active(first).Claim(true));
        if (stoneFirst)
            EXPECT_EQ(ActiveIDs(), std::vector<uint64_t>{kHaveBerryFarm}) << "the follower is active already";
        else
            EXPECT_EQ(ActiveIDs(), (std::vector<uint64_t>{kSellStone, kResearchSawmill}));
        ASSERT_TRUE(Active(second).Claim(true));
        EXPECT_EQ(ActiveIDs(), std::vector<uint64_t>{kResearchSawmill}) << "activated once, never twice";
    }
}

TEST(Quests, TheLastClaimCompletesTheLineOnceAndStartsTheNextUntilAllAreDone) {
    TestGame game;
    std::vector<uint64_t> lines;
    // Records the lines in the order they finish, so a line completed twice would show up as an
    // extra entry.
    Subscription s(Events::OnQuestlineCompleted, [&](QuestLine& line) { lines.push_back(line.ID); });
    ForceClaimUntil(kGrowingVillage);
    EXPECT_EQ(lines, std::vector<uint64_t>{kSettlingIn});
    EXPECT_TRUE(Quests().questLines[0].isCompleted);
    EXPECT_EQ(ActiveIDs(), std::vector<uint64_t>{kBuildQuarry});

    // No current line is written as 0, so this plays all the remaining lines to their end.
    ForceClaimUntil(0);
    EXPECT_EQ(lines, (std::vector<uint64_t>{kSettlingIn, kGrowingVillage, kSeafarers, kMasterBuilders, kIslandChiefs}));
    EXPECT_TRUE(Quests().activeQuests.empty());
    EXPECT_EQ(Quests().CurrentQuestline(), nullptr);
    // One entry for each quest of the five lines. A larger number would mean that some quest was
    // completed twice.
    EXPECT_EQ(Quests().completedQuests.size(), 29u);
}

TEST(Quests, ALineWithoutTasksCountsAsCompletedSoTheNextStarts) {
    TestGame game;
    auto empty = std::make_unique<QuestlineTemplate>();
    empty->id = 799999;
    empty->name = "questline_empty";
    ASSERT_FALSE(MasterConfig::Current()->Add(std::move(empty)).has_value());
    QuestsManager quests;
    QuestLine first;
    first.ID = 799999;
    // The empty line stands first and is the only one handed in. Initialize has to add the lines
    // of the content behind it, mark the empty one completed and start the first line that has
    // tasks; otherwise the player would be stuck in a line without anything to claim.
    quests.questLines = {first};
    quests.Initialize();
    EXPECT_TRUE(quests.questLines[0].isCompleted);
    EXPECT_EQ(quests.currentQuestlineID, kSettlingIn);
    ASSERT_EQ(quests.activeQuests.size(), 1u);
    EXPECT_EQ(quests.activeQuests[0].ID(), kBuildLumberyard);
}

TEST(QuestsSave, ASavedProgressOfThreeOfFiveResumesAtThree) {
    TempFolder folder;
    {
        TestGame game(folder.Path());
        // Brings up the wood sale, whose target is 5.
        ASSERT_TRUE(Active(kBuildLumberyard).Claim(true));
        SellWood(3);
        EXPECT_EQ(Active(kSellWood).progress, 3.0);
        ASSERT_TRUE(App::SaveManager->Save());
    }
    TestGame game(folder.Path());
    EXPECT_EQ(Active(kSellWood).progress, 3.0);
    EXPECT_EQ(Active(kSellWood).state, QuestState::InProgress);
    // 3 + 2 reaches the target only if the saved 3 was kept and the task listens again after
    // loading. Starting over from 0 would leave the quest at 2.
    SellWood(2);
    EXPECT_EQ(Active(kSellWood).state, QuestState::Calimable);
    EXPECT_TRUE(Active(kSellWood).Claim(false));
    EXPECT_EQ(ActiveIDs(), std::vector<uint64_t>{kHaveLumberyards});
}

TEST(QuestsSave, LoadingKeepsClaimableQuestsAndSavedCountsAndDropsQuestsOfGoneTasks) {
    TempFolder folder;
    {
        TestGame game(folder.Path());
        ASSERT_TRUE(App::SaveManager->Save());
    }
    auto save = ReadSave(folder.Path());
    // A claimable count of two lumberyards (none stands now), a task the content lost, and the
    // current quest with a count above what the island has.
    save["quests"]["activeQuests"] = nlohmann::json::array(
        {{{"questlineID", kSettlingIn}, {"progress", 2}, {"state", 1}, {"ID", kHaveLumberyards}},
         {{"questlineID", kSettlingIn}, {"progress", 1}, {"state", 0}, {"ID", 123456789}},
         {{"questlineID", kGrowingVillage}, {"progress", 4}, {"state", 0}, {"ID", kSellStone}}});
    // In the saved form a state of 0 is a quest in progress and 1 a claimable one, as the checks
    // after loading show.
    WriteSave(folder.Path(), save);

    TestGame game(folder.Path());
    game.Frames(5);
    // Saved quests come first and in their saved order, without the one whose task is gone. The
    // lumberyard quest is the first of the current line and neither active nor completed in this
    // save, so loading adds it at the end.
    EXPECT_EQ(ActiveIDs(), (std::vector<uint64_t>{kHaveLumberyards, kSellStone, kBuildLumberyard}));
    auto& claimable = Active(kHaveLumberyards);
    EXPECT_EQ(claimable.state, QuestState::Calimable) << "a claimable quest is not run again";
    EXPECT_EQ(claimable.progress, 2.0);
    // Running the task again would recount an island without lumberyards, although the quest has
    // already been fulfilled.
    EXPECT_FALSE(Quests().GetTaskByID(kHaveLumberyards)->IsRunning());
    EXPECT_EQ(Active(kSellStone).progress, 4.0);
    EXPECT_TRUE(claimable.Claim(false)) << "it stays claimable";
}

TEST(QuestsSave, AStartCheckWaitsForTheIslandAndNeverLowersTheSavedCount) {
    TempFolder folder;
    {
        TestGame game(folder.Path());
        // Two forced claims lead to the quest that asks for two lumberyards. Nothing has been
        // built by then, so the next purchase counts as the first.
        ASSERT_TRUE(Active(kBuildLumberyard).Claim(true));
        ASSERT_TRUE(Active(kSellWood).Claim(true));
        Build(content_ids::kLumberyard);
        EXPECT_EQ(Active(kHaveLumberyards).progress, 1.0) << "counted at once on the loaded island";
        ASSERT_TRUE(App::SaveManager->Save());
    }
    {
        // Loaded before the island: the building is counted once the island is there.
        TestGame game(folder.Path());
        // The island needs some frames to come up, and the count is read after that.
        game.Frames(5);
        EXPECT_EQ(Active(kHaveLumberyards).progress, 1.0);
        EXPECT_TRUE(Quests().GetTaskByID(kHaveLumberyards)->IsRunning());
        // The second of two lumberyards: the building from the save and this new one together
        // reach the target.
        Build(content_ids::kLumberyard);
        EXPECT_EQ(Active(kHaveLumberyards).state, QuestState::Calimable);
    }
    auto save = ReadSave(folder.Path());
    // Counted further than the island has (two lumberyards stand).
    for (auto& q : save["quests"]["activeQuests"])
        if (q["ID"] == kHaveLumberyards) {
            // More than the target of 2 and more than what stands on the island, yet still marked
            // as in progress. Loading has to keep the 5 and turn the quest claimable, since the
            // target is met.
            q["progress"] = 5;
            q["state"] = 0;
        }
    WriteSave(folder.Path(), save);
    TestGame game(folder.Path());
    game.Frames(5);
    EXPECT_EQ(Active(kHaveLumberyards).progress, 5.0) << "the start check keeps what was counted";
    EXPECT_EQ(Active(kHaveLumberyards).state, QuestState::Calimable);
}

TEST(QuestsSave, QuestsSavedInNoWaitingStateAreMendedAtLoad) {
    TempFolder folder;
    {
        TestGame game(folder.Path());
        ASSERT_TRUE(App::SaveManager->Save());
    }
    auto save = ReadSave(folder.Path());
    save["quests"]["activeQuests"] = nlohmann::json::array(
        {{{"questlineID", kSettlingIn}, {"progress", 1}, {"state", 2}, {"ID", kBuildLumberyard}},
         {{"questlineID", kSettlingIn}, {"progress", 2}, {"state", 7}, {"ID", kSellWood}}});
    // State 2 is a quest already claimed, which has no place among the active ones. State 7 is no
    // value the game knows. Neither would ever become claimable if it were loaded as it stands.
    WriteSave(folder.Path(), save);
    TestGame game(folder.Path());
    // The claimed quest moves to the completed ids, so the line does not offer it again.
    EXPECT_TRUE(Quests().IsCompleted(kBuildLumberyard)) << "marked claimed: counted as claimed";
    EXPECT_EQ(ActiveIDs(), std::vector<uint64_t>{kSellWood});
    EXPECT_EQ(Active(kSellWood).state, QuestState::InProgress);
    EXPECT_EQ(Active(kSellWood).progress, 2.0);
    // The saved progress of 2 is kept while the unknown state becomes InProgress, so three more
    // wood make 5 and an ordinary claim is accepted.
    SellWood(3);
    EXPECT_TRUE(Active(kSellWood).Claim(false)) << "it counts on and can be claimed";
}

}  // namespace archipel::quests_test
