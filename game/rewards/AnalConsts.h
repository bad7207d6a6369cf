#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace archipel {

// One operation per reported game event; each assembles its parameters and sends them. Features
// hand in plain values (titles, levels, ids) so that this class depends on none of them.
//
// Names are the configurations' untranslated titles; "sanitised" below means they go through
// StringExtensions::Sanitaze. Levels and indices are sent as decimal text unless said otherwise.
class AnalConsts {
public:
    // Analytics-service events
    static constexpr const char* REWARDED_AD = "rewarded_ad";
    static constexpr const char* TUTORIAL_STEP_COMPLETED = "tutorial_step_completed";
    static constexpr const char* RESEARCH_COMPLETE = "research_completed";
    static constexpr const char* GENERATOR_PURCHASED = "generator_purchased";
    static constexpr const char* EXPEDITION_COMPLETED = "expedition_completed";
    static constexpr const char* EXPEDITION_SKIPPED = "expedition_skipped";
    static constexpr const char* OFFER_PURCHASED = "offer_purchased";
    static constexpr const char* STACK_UPGRADED = "stack_upgraded";
    static constexpr const char* CHEST_OPENED = "chest_opened";
    static constexpr const char* WORKER_MERGED = "worker_merged";
    static constexpr const char* FIGHT_COMPLETED = "fight_completed";
    static constexpr const char* UNIT_UPGRADED = "unit_upgraded";
    static constexpr const char* UNIT_RESURRECTED = "unit_resurrected";
    static constexpr const char* UNIT_TRAINED = "unit_trained";
    static constexpr const char* LAND_UNLOCKED = "land_unlocked";
    static constexpr const char* BUILDING_UNLOCKED = "building_unlocked";
    static constexpr const char* MAP_UNLOCKED = "map_unlocked";
    static constexpr const char* LEVEL_SLOT_BOUGHT = "level_slot_bought";
    static constexpr const char* QUEST_COMPLETED = "quest_completed";

    // Their parameters
    static constexpr const char* PARAM_LEVEL = "level";
    static constexpr const char* PARAM_NAME = "name";
    static constexpr const char* PARAM_PLACE = "place";
    static constexpr const char* PARAM_STEP = "step";
    static constexpr const char* PARAM_INDEX = "index";
    static constexpr const char* PARAM_PLAYER_LEVEL = "player_level";
    static constexpr const char* PARAM_COUNT = "count";
    static constexpr const char* PARAM_MAP_INDEX = "map_index";
    static constexpr const char* PARAM_MAP_NAME = "map_name";
    static constexpr const char* PARAM_LEVEL_SLOT_INDEX = "level_slot_index";
    static constexpr const char* PARAM_PLAYTIME_DAYS = "playtime_days";

    // User properties
    static constexpr const char* USER_APP_VERSION = "app_version";
    static constexpr const char* USER_ADS_WATCHED = "ads_watched";

    // Attribution-service events
    static constexpr const char* ATTR_RV_FINISH = "rv_finish";
    static constexpr const char* ATTR_UNIQUE_PU = "Unique_PU";
    static constexpr const char* ATTR_PURCHASE = "af_purchase";
    static constexpr const char* ATTR_PROGRESS = "progress";
    static constexpr const char* ATTR_TUTORIAL = "tutorial";
    static constexpr const char* ATTR_TIMER = "Timer";

    // The ad impression's currency; the revenue of the mediation service is in dollars.
    static constexpr const char* AD_REVENUE_CURRENCY = "USD";
    // The ad platform named in impressions when the build sets none (ARCHIPEL_AD_PLATFORM).
    static constexpr const char* DEFAULT_AD_PLATFORM = "mediation";

    // What the store reported of a delivered purchase.
    struct StorePurchase {
        std::string isoCurrencyCode;
        // The price in the player's currency, as the store shows it.
        double localizedPrice = 0.0;
        std::string transactionID;
    };

    // What the mediation service tells of the advertisement it served.
    struct AdInfo {
        std::string networkName;
        // In dollars.
        double revenue = 0.0;
    };

    // Islands, slots and buildings. The features report the island they are on.
    static void MapUnlocked(uint64_t mapID);
    // Slot `index` of island `mapID` (the one loaded now) was bought; nothing is sent for an island
    // the content does not know (none is loaded).
    static void LevelSlotBought(int32_t index, uint64_t mapID);
    // A building of the kind titled `name` was bought on island `mapID`; nothing is sent for an
    // island the content does not know (none is loaded).
    static void GeneratorPurchased(const std::string& name, uint64_t mapID);
    // Research unlocked the building kind titled `name`; nothing is sent while no island is current.
    static void BuildingUnlocked(const std::string& name);
    // The land titled `landName` was unlocked.
    static void LandUnlocked(const std::string& landName);
    // The storage was upgraded to `level`.
    static void StackUpgraded(int32_t level);
    // Two workers were merged (no game flow reports it today).
    static void WorkerMerged();

    // Expeditions: `name` is the title as authored, not sanitised.
    static void ExpeditionCompleted(const std::string& name);
    // An expedition was skipped; `skipType` is "hc" or "ad".
    static void ExpeditionSkipped(const std::string& name, const std::string& skipType);

    // A research completed at `level` (sent as an integer), then the attribution "progress" with
    // the count of completed building researches.
    static void ResearchComplete(const std::string& name, int32_t level, int32_t completedBuildingResearches);

    // Task `index` of the quest line titled `questLine` completed.
    static void QuestCompleted(const std::string& questLine, int32_t index);
    // Step `step` of the tutorial titled `tutorialName` completed.
    static void TutorialStepCompleted(const std::string& tutorialName, int32_t step);
    // A tutorial ran to its end: the attribution "tutorial" with one empty entry.
    static void TutorialCompleted();

    // The chest titled `chestTitle` opened.
    static void ChestOpened(const std::string& chestTitle);
    // A purchase of the offer titled `offerTitle` (store id `storeID`) was delivered; call it after
    // Player::offersPurchased counted it: the first purchase also sends "Unique_PU".
    static void OfferPurchased(const std::string& offerTitle, const std::string& storeID,
                               const StorePurchase& purchase);

    // A rewarded advertisement at `place` paid out; call it after Player::adsWatched counted it.
    static void RewardedAd(const std::string& place);
    // Right after RewardedAd: the revenue of the advertisement shown. Nothing for an absent
    // information or a network whose name contains "admob" (it reports its revenue itself).
    static void AdImpression(const AdInfo* adInfo);

    // Arena: a battle was won; reads the new Player::battleScenarioIndex and battleSquadFightCount.
    static void FightCompleted();
    // The unit titled `unitTitle` was upgraded to `newLevel`.
    static void UnitUpgraded(const std::string& unitTitle, int32_t newLevel);
    // The unit titled `unitTitle` was resurrected.
    static void UnitResurrected(const std::string& unitTitle);
    // A unit titled `unitTitle` was created for training.
    static void UnitTrained(const std::string& unitTitle);

    // "Timer" with the minutes since the application started, rounded and clamped to 1..60.
    static void LogTimeInMinutes();
    // The minutes LogTimeInMinutes sends after `secondsSinceStart` of play.
    static int32_t TimerMinutes(double secondsSinceStart);

    // Whole days since the profile was created.
    static int32_t PlayTimeDays();
    // The player's level as decimal text.
    static std::string PlayerLevel();
    // The ad platform of impressions: a setting of the build.
    static std::string AdPlatform();

private:
    static void Attribute(const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& values);
};

}  // namespace archipel
