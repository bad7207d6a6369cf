#pragma once

#include "core/configs/DataHolder.h"
#include "game/expeditions/Ship.h"
#include "game/expeditions/ShipConfig.h"

namespace archipel {

// One ship record per ship configuration, created with no copies owned.
class ShipManager : public DataHolder<Ship, ShipConfig> {};

}  // namespace archipel
