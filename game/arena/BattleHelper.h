#pragma once

#include <vector>

#include "engine/Math.h"
#include "game/arena/UnitTeam.h"

namespace archipel {

class UnitController;

class BattleHelper {
public:
    // The nearest living unit of `team` in the list (no distance limit); on a tie the earlier
    // one in the list. None when no such unit lives.
    static UnitController* GetClosest(const engine::Vec3& fromPosition, UnitTeam team,
                                      const std::vector<UnitController*>& list);
    // Distance on the ground, height left out.
    static float FlatDistance(const engine::Vec3& a, const engine::Vec3& b);
};

}  // namespace archipel
