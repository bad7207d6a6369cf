#pragma once

#include <cstdint>
#include <string>

namespace archipel {

// One operation per reported game event; each assembles its parameters and sends them.
class AnalConsts {
public:
    static constexpr const char* MAP_UNLOCKED = "map_unlocked";
    static constexpr const char* LEVEL_SLOT_BOUGHT = "level_slot_bought";
    static constexpr const char* STACK_UPGRADED = "stack_upgraded";
    static constexpr const char* GENERATOR_PURCHASED = "generator_purchased";
    static constexpr const char* EXPEDITION_COMPLETED = "expedition_completed";
    static constexpr const char* EXPEDITION_SKIPPED = "expedition_skipped";
    static constexpr const char* BUILDING_UNLOCKED = "building_unlocked";
    static constexpr const char* RESEARCH_COMPLETE = "research_completed";
    static constexpr const char* CHEST_OPENED = "chest_opened";
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* PARAM_LEVEL = "level";
    static constexpr const char* PARAM_NAME = "name";
    static constexpr const char* PARAM_PLAYER_LEVEL = "player_level";
    static constexpr const char* PARAM_MAP_INDEX = "map_index";
    static constexpr const char* PARAM_MAP_NAME = "map_name";
    static constexpr const char* PARAM_LEVEL_SLOT_INDEX = "level_slot_index";
    static constexpr const char* PARAM_PLAYTIME_DAYS = "playtime_days";
    static constexpr const char* PARAM_PLACE = "place";

    static void MapUnlocked(uint64_t mapID);
    // Slot `index` of island `mapID` (the one loaded now) was bought.
    static void LevelSlotBought(int32_t index, uint64_t mapID);
    // The storage was upgraded to `level`.
    static void StackUpgraded(int32_t level);
    // A building of the kind titled `name` was bought on island `mapID`; nothing is sent for an
    // island the content does not know (none is loaded).
    static void GeneratorPurchased(const std::string& name, uint64_t mapID);
    // An expedition's rewards were claimed; `name` is its title as authored.
    static void ExpeditionCompleted(const std::string& name);
    // An expedition was skipped; `skipType` is "hc" or "ad".
    static void ExpeditionSkipped(const std::string& name, const std::string& skipType);
    // Research unlocked the building kind titled `name`; nothing is sent while no island is current.
    static void BuildingUnlocked(const std::string& name);
    // A research completed at `level`, then the count of completed building researches.
    static void ResearchComplete(const std::string& name, int32_t level, int32_t completedBuildingResearches);
    // The chest titled `chestTitle` opened.
    static void ChestOpened(const std::string& chestTitle);
    // "Timer" with the minutes since the application started, rounded and clamped to 1..60.
    static void LogTimeInMinutes();

    // Whole days since the profile was created.
    static int32_t PlayTimeDays();
    // The player's level as decimal text.
    static std::string PlayerLevel();
};

}  // namespace archipel
