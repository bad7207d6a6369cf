/*
 * Builds the parameters of game events as JSON and passes them to the analytics log. Player level
 * and playtime come from the current player, and island details are looked up in the level content
 * by id. Some events are dropped when the player or island is unavailable, while others go out
 * with fallback values, so the guards at the top of each method decide which applies. The
 * playing-time event takes another path and goes directly to the attribution service.
 */
#include "game/rewards/AnalConsts.h"

#include <algorithm>
#include <cmath>
#include <string>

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
const LevelsConfig* Levels() {
    // Null when no registry is current, which the lookups below treat as an island that was not
    // found.
    const auto* registry = MasterConfig::Current();
    return registry ? registry->Get<LevelsConfig>() : nullptr;
}

const LevelTemplate* FindMap(uint64_t mapID) {
    if (const auto* levels = Levels())
        for (const auto& level : levels->levelTemplates)
            if (level.id == mapID) return &level;
    // The result points into the level content itself, so it is meant for immediate use and not
    // for keeping.
    return nullptr;
}

int32_t MapIndex(uint64_t mapID) {
    if (const auto* levels = Levels()) {
        const auto& list = levels->levelTemplates;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id == mapID) return static_cast<int32_t>(i);
    }
    // The index is the position in the template list, starting at 0, so -1 cannot be mistaken for
    // an island.
    return -1;
}

nlohmann::ordered_json MapParameters(uint64_t mapID) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p[AnalConsts::PARAM_PLAYTIME_DAYS] = AnalConsts::PlayTimeDays();
    p[AnalConsts::PARAM_PLAYER_LEVEL] = AnalConsts::PlayerLevel();
    // These defaults are sent when there is no player or the id is unknown: the index goes out as
    // the text "-1", with the name made from an empty title. Callers that must not report such an
    // island check for it themselves.
    int32_t index = -1;
    std::string title;
    if (App::Player) {
        index = MapIndex(mapID);
        if (auto* level = FindMap(mapID)) title = level->Title;
    }
    p[AnalConsts::PARAM_MAP_INDEX] = std::to_string(index);
    p[AnalConsts::PARAM_MAP_NAME] = StringExtensions::Sanitaze(title);
    return p;
}
}  // namespace

int32_t AnalConsts::PlayTimeDays() {
    if (!App::Player) return 0;
    // The cast cuts off the fraction, so 2.9 days count as 2.
    return static_cast<int32_t>(Epoch::SecondsToDays(Epoch::Elapsed(App::Player->profileCreatedTime)));
}

std::string AnalConsts::PlayerLevel() {
    return App::Player ? std::to_string(App::Player->playerExperience.level) : std::string("0");
}

void AnalConsts::MapUnlocked(uint64_t mapID) {
    Analytics::Log(MAP_UNLOCKED, MapParameters(mapID));
}

void AnalConsts::LevelSlotBought(int32_t index, uint64_t mapID) {
    // MapParameters would fill in fallbacks for an unknown island, so this check is what keeps
    // such a purchase from being reported.
    if (!App::Player || !FindMap(mapID)) return;
    auto p = MapParameters(mapID);
    p[PARAM_LEVEL_SLOT_INDEX] = std::to_string(index);
    Analytics::Log(LEVEL_SLOT_BOUGHT, p);
}

void AnalConsts::StackUpgraded(int32_t level) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p[PARAM_PLAYTIME_DAYS] = PlayTimeDays();
    p[PARAM_PLAYER_LEVEL] = PlayerLevel();
    // The level is sent as text here, whereas ResearchComplete sends the same parameter as a
    // number; changing either alters the type that receivers see.
    p[PARAM_LEVEL] = std::to_string(level);
    Analytics::Log(STACK_UPGRADED, p);
}

void AnalConsts::ChestOpened(const std::string& chestTitle) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p[PARAM_PLAYTIME_DAYS] = PlayTimeDays();
    p[PARAM_PLAYER_LEVEL] = PlayerLevel();
    p[PARAM_NAME] = StringExtensions::Sanitaze(chestTitle);
    Analytics::Log(CHEST_OPENED, p);
}

void AnalConsts::GeneratorPurchased(const std::string& name, uint64_t mapID) {
    if (!App::Player) return;
    const LevelTemplate* map = FindMap(mapID);
    // The title is read from the map below, so an unknown island has to end the method here.
    if (!map) return;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p[PARAM_MAP_NAME] = StringExtensions::Sanitaze(map->Title);
    p[PARAM_PLAYER_LEVEL] = PlayerLevel();
    p[PARAM_NAME] = StringExtensions::Sanitaze(name);
    Analytics::Log(GENERATOR_PURCHASED, p);
}

void AnalConsts::ExpeditionCompleted(const std::string& name) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p[PARAM_PLAYER_LEVEL] = PlayerLevel();
    // The name goes out as passed in, without the Sanitaze step that the chest, generator and
    // building events apply.
    p[PARAM_NAME] = name;
    Analytics::Log(EXPEDITION_COMPLETED, p);
}

void AnalConsts::ExpeditionSkipped(const std::string& name, const std::string& skipType) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p[PARAM_NAME] = name;
    p[PARAM_PLAYER_LEVEL] = PlayerLevel();
    p[PARAM_PLACE] = skipType;
    Analytics::Log(EXPEDITION_SKIPPED, p);
}

void AnalConsts::BuildingUnlocked(const std::string& name) {
    if (!App::Player) return;
    // The caller passes no island, so the event is attributed to the one the player is on at this
    // moment.
    auto* current = App::Player->levels.CurrentLevelTemplate();
    if (!current) return;
    auto p = MapParameters(current->id);
    p[PARAM_NAME] = StringExtensions::Sanitaze(name);
    Analytics::Log(BUILDING_UNLOCKED, p);
}

void AnalConsts::ResearchComplete(const std::string& name, int32_t level,
                                  int32_t completedBuildingResearches) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p[PARAM_NAME] = name;
    p[PARAM_PLAYER_LEVEL] = PlayerLevel();
    p[PARAM_LEVEL] = level;
    Analytics::Log(RESEARCH_COMPLETE, p);
    // A second, separate event follows with only the running count; it carries neither the
    // research name nor the player level.
    nlohmann::ordered_json progress = nlohmann::ordered_json::object();
    progress["level_count"] = completedBuildingResearches;
    Analytics::Log(PROGRESS, progress);
}

void AnalConsts::LogTimeInMinutes() {
    auto& engine = engine::Engine::Current();
    const double seconds = NumberUtils::RoundHalfEven(engine.Time().time);
    // The seconds are rounded first, then the minutes, and the clamp comes last: 20 seconds round
    // to 0 minutes and are reported as 1, while two hours give 120 and are reported as 60.
    const int minutes = std::clamp(static_cast<int>(NumberUtils::RoundHalfEven(seconds / 60.0)), 1, 60);
    // The attribution service is optional; without it the computed minutes are simply not sent.
    if (auto& attribution = engine.Services().attribution)
        attribution->LogEvent("Timer", {{"timer", std::to_string(minutes)}});
}

}  // namespace archipel
