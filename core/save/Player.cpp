#include "core/save/Player.h"

#include <limits>

#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/common/IntExtensions.h"
#include "core/common/MRnd.h"
#include "core/configs/GameConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/configs/PlayerConfig.h"
#include "core/configs/PlayerNamesConfig.h"
#include "core/timers/Epoch.h"
#include "game/expeditions/ShipReward.h"

#ifndef ARCHIPEL_VERSION
#define ARCHIPEL_VERSION "0.0.0"
#endif

namespace archipel {

std::string Player::AppVersion() {
    return ARCHIPEL_VERSION;
}

void Player::Initialize() {
    // Replaces the version read from the save, so the next save carries the running one.
    saveVersion = AppVersion();
    auto* registry = MasterConfig::Current();
    auto* playerConfig = registry ? registry->Get<PlayerConfig>() : nullptr;
    if (playerConfig)
        playerExperience.Initialize(playerConfig->startingExpThreshold, playerConfig->expMutliplier);
    else
        Log::Err("[Player] No PlayerConfig in the content: experience keeps its saved values");
    inventory.Initialize();
    tutorial.Initialize();
    lands.Initialize();
    levels.Initialize();
    researches.Initialize();
    expeditions.Initialize();
    quests.Initialize();
    offers.Initialize();
    generators.Initialize();
    avatars.Initialize();
    ships.Initialize();
    achievements.Initialize();
    chests.Initialize();
    units.Initialize();
    // A saved count at the top of its range stays there.
    if (sessionCount < std::numeric_limits<int32_t>::max()) ++sessionCount;
    if (profileCreatedTime == 0) profileCreatedTime = Epoch::Timestamp();
    UpdatePlayerDisplayName();
}

void Player::GrantStartingShipsIfNone() {
    // Only a ship owned counts: one out at sea without a copy owned (a broken save) comes back to
    // nobody, and the player would be left without a ship.
    for (const auto& [id, ship] : ships.datas)
        if (ship.amount > 0) return;
    auto* registry = MasterConfig::Current();
    auto* game = registry ? registry->Get<GameConfig>() : nullptr;
    if (!game) return;
    for (auto& reward : game->startingItems) {
        if (!dynamic_cast<ShipReward*>(reward.get())) continue;
        Log::Msg("[Player] the save owns no ship: the starting ship is granted");
        reward->Execute();
    }
}

int64_t Player::GlobalResetTimestamp() {
    const int64_t next = Epoch::GlobalResetTimestamp();
    // 0 is "never reset" for a clock after 1970; before it, the next midnight may be 0 itself, and
    // raising the reset again for it would never end (its listeners read this again).
    if (globalResetTime >= next && (globalResetTime != 0 || next <= 0)) return globalResetTime;
    // Stored before the event is raised, so a listener that calls this method again gets the new
    // stamp and raises nothing. With 1000 stored and 87400 as next, the stamp becomes 87400 and
    // the event is raised; the following call compares 87400 with 87400 and returns.
    globalResetTime = next;
    Log::Msg("<color=green>New rest time: " + IntExtensions::Time(Epoch::Duration(globalResetTime), false) +
             "</color>");
    Events::OnGlobalReset.Raise();
    return globalResetTime;
}

void Player::SetPopulation(int32_t value) {
    population = value;
    OnPopulationChanged.Raise(value);
}

void Player::UpdatePlayerDisplayName() {
    // An existing name is kept. An empty one counts as none and is replaced by a random pick.
    if (displayName && !displayName->empty()) return;
    auto* registry = MasterConfig::Current();
    auto* names = registry ? registry->Get<PlayerNamesConfig>() : nullptr;
    if (!names) return;
    if (const auto* picked = MRnd::RandomElement(names->Names)) displayName = *picked;
}

void Player::SetPlayerDisplayName(const std::string& newName) {
    displayName = newName;
}

}  // namespace archipel
