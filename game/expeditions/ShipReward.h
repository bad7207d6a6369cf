#pragma once

#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "core/items/Reward.h"
#include "game/expeditions/ShipConfig.h"

namespace archipel {

// Grants one more copy of a ship.
class ShipReward : public PolyOf<ShipReward, Reward> {
public:
    ConfigRef<ShipConfig> config;

    // Adds the ship to the player's ships (when there is a player).
    void Execute() override;

    template <class V>
    void Fields(V& v) {
        v("config", config);
    }
};

}  // namespace archipel
