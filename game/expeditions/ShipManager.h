#pragma once

#include <cstdint>
#include <vector>

#include "core/configs/DataHolder.h"
#include "game/expeditions/Ship.h"
#include "game/expeditions/ShipConfig.h"

namespace archipel {

// One ship record per ship configuration, created with no copies owned.
class ShipManager : public DataHolder<Ship, ShipConfig> {
public:
    // One more copy of the ship; false when there is no such ship.
    bool AddNewShip(uint64_t id);
    // Ships owned and in port, in record order.
    std::vector<Ship*> GetAvailable();
    // Ships bound to an expedition, owned or not.
    std::vector<Ship*> GetOnExpedition();
    // Crew busy on the ships that are out.
    int32_t GetActiveCrewCount();
};

}  // namespace archipel
