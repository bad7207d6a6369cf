#include "game/rewards/AnalConsts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/app/Analytics.h"
#include "core/app/App.h"
#include "core/common/NumberUtils.h"
#include "core/common/StringExtensions.h"
#include "core/configs/LevelsConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "engine/Engine.h"

namespace archipel {

namespace {
// The islands are looked up in the content rather than asked of their manager: the features that
// report island events sit above the analytics and hand in the island they are on.
const LevelsConfig* AnalLevels() {
    const auto* registry = MasterConfig::Current();
    return registry ? registry->Get<LevelsConfig>() : nullptr;
}

const LevelTemplate* AnalFindMap(uint64_t mapID) {
    if (const auto* levels = AnalLevels())
        for (const auto& level : levels->levelTemplates)
            if (level.id == mapID) return &level;
    return nullptr;
}

int32_t AnalMapIndex(uint64_t mapID) {
    if (const auto* levels = AnalLevels()) {
        const auto& list = levels->levelTemplates;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id == mapID) return static_cast<int32_t>(i);
    }
    return -1;
}

using AnalParams = nlohmann::ordered_json;

// The two parameters most events start with.
AnalParams AnalProgressParameters() {
    AnalParams p = AnalParams::object();
    p[AnalConsts::PARAM_PLAYTIME_DAYS] = AnalConsts::PlayTimeDays();
    p[AnalConsts::PARAM_PLAYER_LEVEL] = AnalConsts::PlayerLevel();
    return p;
}

AnalParams AnalMapParameters(uint64_t mapID) {
    AnalParams p = AnalProgressParameters();
    int32_t index = -1;
    std::string title;
    if (App::Player) {
        index = AnalMapIndex(mapID);
        if (auto* level = AnalFindMap(mapID)) title = level->Title;
    }
    p[AnalConsts::PARAM_MAP_INDEX] = std::to_string(index);
    p[AnalConsts::PARAM_MAP_NAME] = StringExtensions::Sanitaze(title);
    return p;
}

AnalParams AnalNameParameter(const std::string& title) {
    AnalParams p = AnalParams::object();
    p[AnalConsts::PARAM_NAME] = StringExtensions::Sanitaze(title);
    return p;
}

bool AnalContainsAdmob(std::string network) {
    for (auto& c : network) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return network.find("admob") != std::string::npos;
}
}  // namespace

int32_t AnalConsts::PlayTimeDays() {
    // A profile is stamped after its first island is unlocked: until then it is on its first day.
    if (!App::Player || App::Player->profileCreatedTime <= 0) return 0;
    // Elapsed is never negative, so a profile stamped in the future counts as day 0.
    const int64_t days = Epoch::SecondsToDays(Epoch::Elapsed(App::Player->profileCreatedTime));
    return static_cast<int32_t>(std::min<int64_t>(days, INT32_MAX));
}

std::string AnalConsts::PlayerLevel() {
    return App::Player ? std::to_string(App::Player->playerExperience.level) : std::string("0");
}

std::string AnalConsts::AdPlatform() {
    const char* name = std::getenv("ARCHIPEL_AD_PLATFORM");
    return name && *name ? std::string(name) : std::string(DEFAULT_AD_PLATFORM);
}

void AnalConsts::Attribute(const std::string& name,
                           const std::vector<std::pair<std::string, std::string>>& values) {
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine) return;
    if (auto& attribution = engine->Services().attribution) attribution->LogEvent(name, values);
}

void AnalConsts::MapUnlocked(uint64_t mapID) {
    Analytics::Log(MAP_UNLOCKED, AnalMapParameters(mapID));
}

void AnalConsts::LevelSlotBought(int32_t index, uint64_t mapID) {
    if (!App::Player || !AnalFindMap(mapID)) return;
    auto p = AnalMapParameters(mapID);
    p[PARAM_LEVEL_SLOT_INDEX] = std::to_string(index);
    Analytics::Log(LEVEL_SLOT_BOUGHT, p);
}

void AnalConsts::GeneratorPurchased(const std::string& name, uint64_t mapID) {
    if (!App::Player) return;
    const LevelTemplate* map = AnalFindMap(mapID);
    if (!map) return;
    AnalParams p = AnalParams::object();
    p[PARAM_MAP_NAME] = StringExtensions::Sanitaze(map->Title);
    p[PARAM_PLAYER_LEVEL] = PlayerLevel();
    p[PARAM_NAME] = StringExtensions::Sanitaze(name);
    Analytics::Log(GENERATOR_PURCHASED, p);
}

void AnalConsts::BuildingUnlocked(const std::string& name) {
    if (!App::Player) return;
    auto* current = App::Player->levels.CurrentLevelTemplate();
    if (!current) return;
    auto p = AnalMapParameters(current->id);
    p[PARAM_NAME] = StringExtensions::Sanitaze(name);
    Analytics::Log(BUILDING_UNLOCKED, p);
}

void AnalConsts::LandUnlocked(const std::string& landName) {
    auto p = AnalProgressParameters();
    p[PARAM_NAME] = StringExtensions::Sanitaze(landName);
    Analytics::Log(LAND_UNLOCKED, p);
}

void AnalConsts::StackUpgraded(int32_t level) {
    auto p = AnalProgressParameters();
    p[PARAM_LEVEL] = std::to_string(level);
    Analytics::Log(STACK_UPGRADED, p);
}

void AnalConsts::WorkerMerged() {
    Analytics::Log(WORKER_MERGED, AnalProgressParameters());
}

void AnalConsts::ExpeditionCompleted(const std::string& name) {
    AnalParams p = AnalParams::object();
    p[PARAM_PLAYER_LEVEL] = PlayerLevel();
    p[PARAM_NAME] = name;
    Analytics::Log(EXPEDITION_COMPLETED, p);
}

void AnalConsts::ExpeditionSkipped(const std::string& name, const std::string& skipType) {
    AnalParams p = AnalParams::object();
    p[PARAM_NAME] = name;
    p[PARAM_PLAYER_LEVEL] = PlayerLevel();
    p[PARAM_PLACE] = skipType;
    Analytics::Log(EXPEDITION_SKIPPED, p);
}

void AnalConsts::ResearchComplete(const std::string& name, int32_t level,
                                  int32_t completedBuildingResearches) {
    AnalParams p = AnalParams::object();
    p[PARAM_NAME] = name;
    p[PARAM_PLAYER_LEVEL] = PlayerLevel();
    p[PARAM_LEVEL] = level;
    Analytics::Log(RESEARCH_COMPLETE, p);
    Attribute(ATTR_PROGRESS, {{"level_count", std::to_string(completedBuildingResearches)}});
}

void AnalConsts::QuestCompleted(const std::string& questLine, int32_t index) {
    auto p = AnalProgressParameters();
    p[PARAM_NAME] = StringExtensions::Sanitaze(questLine);
    p[PARAM_INDEX] = std::to_string(index);
    Analytics::Log(QUEST_COMPLETED, p);
}

void AnalConsts::TutorialStepCompleted(const std::string& tutorialName, int32_t step) {
    auto p = AnalNameParameter(tutorialName);
    p[PARAM_STEP] = std::to_string(step);
    Analytics::Log(TUTORIAL_STEP_COMPLETED, p);
}

void AnalConsts::TutorialCompleted() {
    Attribute(ATTR_TUTORIAL, {{"", ""}});
}

void AnalConsts::ChestOpened(const std::string& chestTitle) {
    auto p = AnalProgressParameters();
    p[PARAM_NAME] = StringExtensions::Sanitaze(chestTitle);
    Analytics::Log(CHEST_OPENED, p);
}

void AnalConsts::OfferPurchased(const std::string& offerTitle, const std::string& storeID,
                                const StorePurchase& purchase) {
    auto p = AnalProgressParameters();
    p[PARAM_NAME] = StringExtensions::Sanitaze(offerTitle);
    Analytics::Log(OFFER_PURCHASED, p);
    if (App::Player && App::Player->offersPurchased == 1) Attribute(ATTR_UNIQUE_PU, {});
    // The shortest text that reads back as the same price: 4.99 stays "4.99".
    Attribute(ATTR_PURCHASE, {{"af_currency", purchase.isoCurrencyCode},
                              {"af_revenue", fmt::format("{}", purchase.localizedPrice)},
                              {"af_quantity", "1"},
                              {"PLACEMENT", "shop"},
                              {"SKU", storeID},
                              {"TRANSACTION_ID", purchase.transactionID},
                              {"af_content_type", "category_a"}});
}

void AnalConsts::RewardedAd(const std::string& place) {
    // The count is a property of the player, set whether or not the events may be sent yet.
    auto* engine = engine::Engine::CurrentOrNull();
    if (engine && engine->Services().analytics)
        engine->Services().analytics->SetUserProperty(
            USER_ADS_WATCHED, std::to_string(App::Player ? App::Player->adsWatched : 0));
    AnalParams p = AnalParams::object();
    p[PARAM_PLAYER_LEVEL] = PlayerLevel();
    p[PARAM_PLACE] = place;
    Analytics::Log(REWARDED_AD, p);
    Attribute(ATTR_RV_FINISH, {{"Placement", place}});
}

void AnalConsts::AdImpression(const AdInfo* adInfo) {
    if (!adInfo || AnalContainsAdmob(adInfo->networkName)) return;
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine || !engine->Services().analytics) return;
    // Revenue is reported from the first impression on, before the analytics are initialised.
    engine->Services().analytics->LogAdImpression(
        {AdPlatform(), adInfo->networkName, AD_REVENUE_CURRENCY, adInfo->revenue});
}

void AnalConsts::FightCompleted() {
    AnalParams p = AnalParams::object();
    p[PARAM_INDEX] = std::to_string(App::Player ? App::Player->battleScenarioIndex : 0);
    p[PARAM_COUNT] = std::to_string(App::Player ? App::Player->battleSquadFightCount : 0);
    Analytics::Log(FIGHT_COMPLETED, p);
}

void AnalConsts::UnitUpgraded(const std::string& unitTitle, int32_t newLevel) {
    auto p = AnalNameParameter(unitTitle);
    p[PARAM_LEVEL] = std::to_string(newLevel);
    Analytics::Log(UNIT_UPGRADED, p);
}

void AnalConsts::UnitResurrected(const std::string& unitTitle) {
    Analytics::Log(UNIT_RESURRECTED, AnalNameParameter(unitTitle));
}

void AnalConsts::UnitTrained(const std::string& unitTitle) {
    Analytics::Log(UNIT_TRAINED, AnalNameParameter(unitTitle));
}

int32_t AnalConsts::TimerMinutes(double secondsSinceStart) {
    if (!(secondsSinceStart > 0)) return 1;
    const double seconds = NumberUtils::RoundHalfEven(std::min(secondsSinceStart, 1e9));
    return std::clamp(static_cast<int32_t>(NumberUtils::RoundHalfEven(seconds / 60.0)), 1, 60);
}

void AnalConsts::LogTimeInMinutes() {
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine) return;
    Attribute(ATTR_TIMER, {{"timer", std::to_string(TimerMinutes(engine->Time().time))}});
}

}  // namespace archipel
