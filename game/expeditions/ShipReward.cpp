/*
 * Pays out a ship reward; an id without a ship record adds nothing.
 */
#include "game/expeditions/ShipReward.h"

#include "core/app/App.h"
#include "core/save/Player.h"

namespace archipel {

void ShipReward::Execute() {
    if (!App::Player) return;
    App::Player->ships.AddNewShip(config.id);
}

}  // namespace archipel
