#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/app/Event.h"
#include "core/items/Inventory.h"
#include "game/arena/UnitManager.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/generators/GeneratorsManager.h"
#include "game/generators/OfflineIncome.h"
#include "game/levels/LandManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/AchievementManager.h"
#include "game/player/AvatarManager.h"
#include "game/player/PlayerExperience.h"
#include "game/quests/QuestsManager.h"
#include "game/researches/ResearchManager.h"
#include "game/rewards/ChestManager.h"
#include "game/rewards/OffersManager.h"
#include "game/rewards/Shop.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

// The whole saved state of the player: every manager and the player's own counters. The save
// file is this record written by its Fields description.
class Player {
public:
    std::optional<std::string> name;
    Inventory inventory;
    LevelManager levels;
    ResearchManager researches;
    ExpeditionsManager expeditions;
    QuestsManager quests;
    OffersManager offers;
    LandManager lands;
    GeneratorsManager generators;
    OfflineIncome offlineIncome;
    Shop shop;
    TutorialManager tutorial;
    AvatarManager avatars;
    ShipManager ships;
    AchievementManager achievements;
    PlayerExperience playerExperience;
    ChestManager chests;
    UnitManager units;
    int64_t globalResetTime = 0;
    std::optional<std::string> saveVersion;
    int32_t adsWatched = 0;
    int32_t offersPurchased = 0;
    int32_t sessionCount = 0;
    std::optional<std::string> debugID;
    std::optional<std::string> displayName;
    bool rateUsShowed = false;
    int64_t profileCreatedTime = 0;
    int32_t retentionLoggedCount = 0;
    int32_t population = 1;
    int32_t battleScenarioIndex = 0;
    int32_t battleSquadFightCount = 0;
    bool firstBarrackBuilt = false;

    // Called with the new value whenever Population is set.
    Event<int32_t> OnPopulationChanged{"Player.OnPopulationChanged"};

    // The buildings stand in the islands' slots.
    Player() { generators.islands = &levels; }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Binds every manager to the configurations, in the order later managers rely on.
    void Initialize();
    // A save written before the game had ships owns none, and without a ship no expedition (the
    // only other way to a ship) can ever start: such a player gets the starting ships now. Every
    // other player holds at least the starting ship, as ships are never sold.
    void GrantStartingShipsIfNone();

    // The daily reset the player is in; a new game day is noticed by the first reader.
    int64_t GlobalResetTimestamp();

    int32_t Population() const { return population; }
    void SetPopulation(int32_t value);

    void UpdatePlayerDisplayName();
    void SetPlayerDisplayName(const std::string& newName);

    // The application's version text written into every save.
    static std::string AppVersion();

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("inventory", inventory);
        v("levels", levels);
        v("researches", researches);
        v("expeditions", expeditions);
        v("quests", quests);
        v("offers", offers);
        v("lands", lands);
        v("generators", generators);
        v("offlineIncome", offlineIncome);
        v("shop", shop);
        v("tutorial", tutorial);
        v("avatars", avatars);
        v("ships", ships);
        v("achievements", achievements);
        v("playerExperience", playerExperience);
        v("chests", chests);
        v("units", units);
        v("globalResetTime", globalResetTime);
        v("saveVersion", saveVersion);
        v("adsWatched", adsWatched);
        v("offersPurchased", offersPurchased);
        v("sessionCount", sessionCount);
        v("debugID", debugID);
        v("displayName", displayName);
        v("rateUsShowed", rateUsShowed);
        v("profileCreatedTime", profileCreatedTime);
        v("retentionLoggedCount", retentionLoggedCount);
        v("population", population);
        v("battleScenarioIndex", battleScenarioIndex);
        v("battleSquadFightCount", battleSquadFightCount);
        v("firstBarrackBuilt", firstBarrackBuilt);
        // the settable property, after the fields; it carries the same value
        v("Population", population);
    }
};

}  // namespace archipel
