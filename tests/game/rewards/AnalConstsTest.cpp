/*
 * Checks exactly what the game's reporting functions send to the analytics and attribution
 * services, down to the order and type of the parameters. The fixture boots a game, fixes the
 * player's level and profile age, and remembers how many events each service already held, so a
 * test sees just its own. The reporting functions take part of their values from the shared
 * player, so tests write those fields before they call. The last two tests need no game: one
 * checks how timer minutes are rounded, the other that the local services keep their memory and
 * file within bounds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/Analytics.h"
#include "core/app/App.h"
#include "core/configs/LevelTemplate.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "engine/Platform.h"
#include "game/arena/UnitConfig.h"
#include "game/arena/UnitManager.h"
#include "game/levels/LevelManager.h"
#include "game/rewards/AnalConsts.h"
#include "tests/support/TestHost.h"

namespace archipel::anal_consts_test {

using Json = nlohmann::ordered_json;

// A booted game whose player is on level 7 with a profile two and a half days old.
class Reporting : public ::testing::Test {
protected:
    void SetUp() override {
        // Before `::` the name lookup ignores functions, so this means the Analytics class; with
        // parentheses, as in `Analytics().Events()`, the fixture's method of the same name is
        // called.
        ASSERT_TRUE(Analytics::IsInitialized()) << "the boot initialises the analytics";
        App::Player->playerExperience.level = 7;
        // Two days and a half are 216000 s, which count as 2 whole days. The half day keeps the
        // result at 2 even if some seconds pass during the test.
        App::Player->profileCreatedTime = Epoch::Timestamp() - 2 * 86400 - 43200;
        const auto* home = App::Player->levels.CurrentLevelTemplate();
        ASSERT_NE(home, nullptr);
        homeID = home->id;
        // Events from the boot are not cleared but counted, and later skipped by this number.
        skipped = Analytics().Events().size();
        skippedAttribution = Attribution().Events().size();
    }
    engine::LocalAnalytics& Analytics() {
        return static_cast<engine::LocalAnalytics&>(*game.Engine().Services().analytics);
    }
    engine::LocalAttribution& Attribution() {
        return static_cast<engine::LocalAttribution&>(*game.Engine().Services().attribution);
    }
    // The events reported since the test began.
    std::vector<Json> Reported() {
        const auto& all = Analytics().Events();
        // Copies the tail, so the result does not change when more events arrive. Skipping from
        // the front works as long as the service has not begun to drop its oldest events, which it
        // does beyond kKeptEvents.
        return std::vector<Json>(all.begin() + static_cast<std::ptrdiff_t>(skipped), all.end());
    }
    std::vector<Json> Attributed() {
        const auto& all = Attribution().Events();
        return std::vector<Json>(all.begin() + static_cast<std::ptrdiff_t>(skippedAttribution), all.end());
    }

    testing::TestGame game;
    uint64_t homeID = 0;
    size_t skipped = 0;
    size_t skippedAttribution = 0;
};

// One reporting call with the single analytics event it must cause. `report` receives the home
// island's id when it runs, so the lambdas in the table need no captures.
struct CatalogueCase {
    const char* what;
    std::function<void(uint64_t home)> report;
    const char* event;
    const char* params;  // exactly, in order
};

TEST_F(Reporting, EveryCatalogueEventCarriesItsParametersInOrder) {
    // The expected text is compared whole, so it also fixes types: playtime_days is a number while
    // player_level is text. Most titles arrive cleaned, "Fishing Hut" as "fishinghut", but the
    // expedition and research events keep the title as given.
    const std::vector<CatalogueCase> cases = {
        {"building", [](uint64_t) { AnalConsts::BuildingUnlocked("Fishing Hut"); }, "building_unlocked",
         R"({"playtime_days":2,"player_level":"7","map_index":"0","map_name":"homeisland","name":"fishinghut"})"},
        {"map", [](uint64_t home) { AnalConsts::MapUnlocked(home); }, "map_unlocked",
         R"({"playtime_days":2,"player_level":"7","map_index":"0","map_name":"homeisland"})"},
        {"land", [](uint64_t) { AnalConsts::LandUnlocked("North Cove"); }, "land_unlocked",
         R"({"playtime_days":2,"player_level":"7","name":"northcove"})"},
        {"quest", [](uint64_t) { AnalConsts::QuestCompleted("First Steps", 3); }, "quest_completed",
         R"({"playtime_days":2,"player_level":"7","name":"firststeps","index":"3"})"},
        {"stack", [](uint64_t) { AnalConsts::StackUpgraded(4); }, "stack_upgraded",
         R"({"playtime_days":2,"player_level":"7","level":"4"})"},
        {"chest", [](uint64_t) { AnalConsts::ChestOpened("Worker Chest!"); }, "chest_opened",
         R"({"playtime_days":2,"player_level":"7","name":"workerchest"})"},
        {"offer",
         [](uint64_t) {
             // The price and transaction id do not appear in the analytics event; they go to the
             // attribution service, which the next test checks.
             AnalConsts::OfferPurchased("Starter Pack", "sku.starter", {"EUR", 4.99, "T-1"});
         },
         "offer_purchased", R"({"playtime_days":2,"player_level":"7","name":"starterpack"})"},
        {"slot", [](uint64_t home) { AnalConsts::LevelSlotBought(5, home); }, "level_slot_bought",
         R"({"playtime_days":2,"player_level":"7","map_index":"0","map_name":"homeisland","level_slot_index":"5"})"},
        {"generator", [](uint64_t home) { AnalConsts::GeneratorPurchased("Berry Farm", home); },
         "generator_purchased", R"({"map_name":"homeisland","player_level":"7","name":"berryfarm"})"},
        {"expedition claimed", [](uint64_t) { AnalConsts::ExpeditionCompleted("Reef Fishing"); },
         "expedition_completed", R"({"player_level":"7","name":"Reef Fishing"})"},
        {"expedition skipped", [](uint64_t) { AnalConsts::ExpeditionSkipped("Reef Fishing", "ad"); },
         "expedition_skipped", R"({"name":"Reef Fishing","player_level":"7","place":"ad"})"},
        {"fight",
         [](uint64_t) {
             // FightCompleted takes no arguments and reads both numbers from the player, so they
             // must be set first.
             App::Player->battleScenarioIndex = 4;
             App::Player->battleSquadFightCount = 9;
             AnalConsts::FightCompleted();
         },
         "fight_completed", R"({"index":"4","count":"9"})"},
        {"unit upgraded", [](uint64_t) { AnalConsts::UnitUpgraded("Spear Man", 3); }, "unit_upgraded",
         R"({"name":"spearman","level":"3"})"},
        {"unit resurrected", [](uint64_t) { AnalConsts::UnitResurrected("Spear Man"); }, "unit_resurrected",
         R"({"name":"spearman"})"},
        {"unit trained", [](uint64_t) { AnalConsts::UnitTrained("Spear-Man 2"); }, "unit_trained",
         R"({"name":"spearman2"})"},
        {"research", [](uint64_t) { AnalConsts::ResearchComplete("Fishing Hut", 2, 5); },
         "research_completed", R"({"name":"Fishing Hut","player_level":"7","level":2})"},
        {"tutorial step", [](uint64_t) { AnalConsts::TutorialStepCompleted("Intro Tutorial", 6); },
         "tutorial_step_completed", R"({"name":"introtutorial","step":"6"})"},
        {"rewarded ad", [](uint64_t) { AnalConsts::RewardedAd("offline_income"); }, "rewarded_ad",
         R"({"player_level":"7","place":"offline_income"})"},
        {"worker merged", [](uint64_t) { AnalConsts::WorkerMerged(); }, "worker_merged",
         R"({"playtime_days":2,"player_level":"7"})"},
    };
    for (const auto& c : cases) {
        // Counted anew for each case, so a call that sends nothing or sends two events fails under
        // its own name.
        const size_t before = Analytics().Events().size();
        c.report(homeID);
        ASSERT_EQ(Analytics().Events().size(), before + 1) << c.what;
        const Json& e = Analytics().Events().back();
        EXPECT_EQ(e["event"], c.event) << c.what;
        // ordered_json keeps the keys in the order they were added, so comparing the dumped text
        // checks the order too.
        EXPECT_EQ(e["params"].dump(), c.params) << c.what;
    }
}

TEST_F(Reporting, AttributionEventsCarryTextValuesInOrder) {
    // The count already includes the purchase being reported, so 1 means that this is the first
    // one.
    App::Player->offersPurchased = 1;
    AnalConsts::OfferPurchased("Starter Pack", "sku.starter", {"EUR", 4.99, "T-1"});
    // The two numbers part ways: the analytics event carries the 2 as its level, the attribution
    // event the 5 as level_count.
    AnalConsts::ResearchComplete("Fishing Hut", 2, 5);
    AnalConsts::TutorialCompleted();
    AnalConsts::RewardedAd("double_profits");
    std::vector<std::string> lines;
    // Flattening name and values into one line lets a single comparison check the content and the
    // order across events.
    for (const auto& e : Attributed())
        lines.push_back(e["attribution_event"].get<std::string>() + " " + e["values"].dump());
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "Unique_PU {}",
            R"(af_purchase {"af_currency":"EUR","af_revenue":"4.99","af_quantity":"1","PLACEMENT":"shop",)"
            R"("SKU":"sku.starter","TRANSACTION_ID":"T-1","af_content_type":"category_a"})",
            R"(progress {"level_count":"5"})",
            R"(tutorial {"":""})",
            R"(rv_finish {"Placement":"double_profits"})",
        }));
}

TEST_F(Reporting, OnlyTheFirstPurchaseIsAUniquePurchaser) {
    for (int count : {1, 2, 3}) {
        App::Player->offersPurchased = count;
        // The count doubles as the transaction id, which gives the three purchases different ids.
        AnalConsts::OfferPurchased("Gems", "sku.gems", {"USD", 1.0, std::to_string(count)});
    }
    std::vector<std::string> names;
    for (const auto& e : Attributed()) names.push_back(e["attribution_event"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Unique_PU", "af_purchase", "af_purchase", "af_purchase"}));
    // The amount becomes the shortest text, "1" for 1.0, with no trailing zeros.
    EXPECT_EQ(Attributed().back()["values"]["af_revenue"], "1");
    EXPECT_EQ(Reported().size(), 3u) << "every purchase is an offer_purchased";
}

TEST_F(Reporting, AnAdmobImpressionInAnyCaseIsLeftToAdmob) {
    // The match ignores case and looks inside the name, so "Google AdMob Network" and
    // "admob_bidding" count as well as the plain spelling.
    for (const char* network : {"AdMob", "Google AdMob Network", "admob_bidding", "ADMOB"}) {
        AnalConsts::AdInfo info{network, 0.02};
        AnalConsts::AdImpression(&info);
    }
    // A null info is accepted and reports nothing.
    AnalConsts::AdImpression(nullptr);
    EXPECT_TRUE(Reported().empty());

    AnalConsts::AdInfo unity{"UnityAds", 0.0125};
    AnalConsts::AdImpression(&unity);
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_EQ(Reported()[0]["event"], "ad_impression");
    // The revenue stays a JSON number here, unlike the text that the attribution purchase carries.
    EXPECT_EQ(Reported()[0]["params"].dump(),
              R"({"ad_platform":"mediation","ad_source":"UnityAds","currency":"USD","value":0.0125})");
}

TEST_F(Reporting, BeforeInitialisingOnlyTheImpressionAndTheAdsCountGetThrough) {
    // Turns off just the flag that the reporting functions check; the local service itself keeps
    // running and can still record what gets through.
    Analytics::isInitialized = false;
    App::Player->adsWatched = 12;
    // One call with three effects: its analytics event is held back, while the ads_watched
    // property and the attribution event still go out.
    AnalConsts::RewardedAd("chest");
    AnalConsts::AdInfo info{"ironsource", 0.5};
    AnalConsts::AdImpression(&info);
    AnalConsts::StackUpgraded(2);
    AnalConsts::ChestOpened("Worker Chest");
    // The flag is static, so it must be put back. No ASSERT stands between the two assignments, so
    // a failed check cannot skip this line.
    Analytics::isInitialized = true;

    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_EQ(Reported()[0]["event"], "ad_impression");
    // `at` throws when the property was not set, which fails the test instead of comparing with a
    // default.
    EXPECT_EQ(Analytics().UserProperties().at("ads_watched"), "12");
    // The attribution service has its own start: its events do not wait for the analytics.
    ASSERT_EQ(Attributed().size(), 1u);
    EXPECT_EQ(Attributed()[0]["attribution_event"], "rv_finish");
}

TEST_F(Reporting, NamesAreCleanedAndAnEmptyOneStaysEmpty) {
    // ASCII letters are lowered, digits and underscores kept, and everything else dropped.
    // Accented letters are removed, not replaced: "Île d'été" loses three of them and becomes
    // "ledt".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Worker Chest!", "workerchest"},
        {"", ""},
        {"Gold Mine #2", "goldmine2"},
        {"__Big_Box__", "__big_box__"},
        {"Île d'été", "ledt"},
        {"   ", ""},
    };
    for (const auto& [title, cleaned] : cases) {
        AnalConsts::ChestOpened(title);
        // An event is sent even when nothing is left of the name, so the last event belongs to
        // this title.
        EXPECT_EQ(Analytics().Events().back()["params"]["name"], cleaned) << title;
    }
}

TEST_F(Reporting, IslandEventsAreSkippedWithoutAKnownIsland) {
    // No island has this id, so there is no map name to report and the whole event is left out,
    // unlike an empty chest name, which is still sent.
    AnalConsts::GeneratorPurchased("Berry Farm", 999999);
    AnalConsts::LevelSlotBought(1, 999999);
    EXPECT_TRUE(Reported().empty());
}

TEST_F(Reporting, PlaytimeDaysCountWholeDaysAndNeverGoBelowZero) {
    const int64_t now = Epoch::Timestamp();
    // One second short of a day gives 0 and a full day gives 1. A creation time in the future
    // gives 0, and so does a creation time of 0, where plain subtraction would give now / 86400
    // days.
    const std::vector<std::pair<int64_t, int32_t>> cases = {
        {now, 0}, {now - 86399, 0}, {now - 86400, 1}, {now - 10 * 86400 - 5, 10}, {now + 3 * 86400, 0},
        {0, 0},
    };
    for (const auto& [created, days] : cases) {
        App::Player->profileCreatedTime = created;
        EXPECT_EQ(AnalConsts::PlayTimeDays(), days) << created;
    }
}

TEST_F(Reporting, AUnitCreatedForTrainingIsReportedOnce) {
    auto config = std::make_unique<UnitConfig>();
    config->id = 491777;
    config->name = "spearman_test";
    config->title = "Spear Man";
    // Add takes over the ownership, so the plain pointer is kept for the binding below; it is
    // valid as long as the registry holds the configuration.
    UnitConfig* raw = config.get();
    // Add returns a value when it refuses an entry, so an empty result means success.
    ASSERT_FALSE(MasterConfig::Current()->Add(std::move(config)).has_value());
    // The holder bound its configurations at the start.
    App::Player->units.configs[raw->id] = raw;
    ASSERT_NE(App::Player->units.TrainNewUnit(491777, 30), nullptr);
    // An unknown id gives null and must not report, so the single event expected below covers both
    // calls.
    EXPECT_EQ(App::Player->units.TrainNewUnit(424242, 30), nullptr);
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_EQ(Reported()[0]["event"], "unit_trained");
    // The reported name comes from the title "Spear Man"; the configuration's name would have kept
    // its underscore and given "spearman_test".
    EXPECT_EQ(Reported()[0]["params"].dump(), R"({"name":"spearman"})");
}

TEST(AnalyticsTimer, MinutesAreRoundedHalfToEvenAndKeptWithinAnHour) {
    // A tie goes to the even minute: 90 s is 1.5 and gives 2, 150 s is 2.5 and also gives 2, 210 s
    // is 3.5 and gives 4. Results stay within 1 to 60. The 1e12 case is about 1.7e10 minutes, too
    // large for int32_t, so the limit has to apply before the conversion.
    const std::vector<std::pair<double, int32_t>> cases = {
        {0, 1},   {29, 1},       {60, 1},         {89.4, 1},      {90, 2},    {150, 2},
        {210, 4}, {30 * 60, 30}, {59.5 * 60, 60}, {2 * 3600, 60}, {1e12, 60}, {-5, 1},
    };
    for (const auto& [seconds, minutes] : cases)
        EXPECT_EQ(AnalConsts::TimerMinutes(seconds), minutes) << seconds;
}

TEST(LocalReporting, MemoryAndFileStayBoundedOnALongRun) {
    testing::TempFolder folder;
    const auto file = folder.Path() / "analytics.jsonl";
    // The limit is in bytes and holds for the current file and the rotated one separately, so
    // together they may take up to 8000.
    engine::LocalAnalytics analytics(file, 4000);
    for (int i = 0; i < 3000; ++i) analytics.LogEvent("tick", {{"i", i}});
    ASSERT_EQ(analytics.Events().size(), engine::LocalAnalytics::kKeptEvents);
    // Of 3000 events numbered from 0 the last 1000 are kept, so the first one left is number 2000.
    EXPECT_EQ(analytics.Events().front()["params"]["i"], 2000) << "the oldest are let go first";
    EXPECT_EQ(analytics.Events().back()["params"]["i"], 2999);
    EXPECT_LE(std::filesystem::file_size(file), 4000u);
    // file_size throws if the file does not exist, so this also proves that a rotation took place.
    EXPECT_LE(std::filesystem::file_size(analytics.File().RotatedFile()), 4000u);

    // Built without a file, so here just the bound on memory is checked.
    engine::LocalAttribution attribution;
    for (int i = 0; i < 1500; ++i) attribution.LogEvent("Timer", {{"timer", "1"}});
    EXPECT_EQ(attribution.Events().size(), engine::LocalAttribution::kKeptEvents);
}

}  // namespace archipel::anal_consts_test
