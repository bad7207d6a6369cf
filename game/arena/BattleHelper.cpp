/*
 * Finds the nearest living unit of a team and measures ground distance, without keeping any state.
 */
#include "game/arena/BattleHelper.h"

#include <cmath>

#include "game/arena/UnitController.h"

namespace archipel {

UnitController* BattleHelper::GetClosest(const engine::Vec3& fromPosition, UnitTeam team,
                                         const std::vector<UnitController*>& list) {
    UnitController* best = nullptr;
    float bestDistance = 0.f;
    for (UnitController* unit : list) {
        if (!unit || unit->Team() != team || !unit->IsAlive()) continue;
        // Squared lengths sort the same way as lengths, so no root is needed; height counts here,
        // unlike in FlatDistance.
        const float distance = (unit->Position() - fromPosition).LengthSquared();
        // Strictly nearer only: the earlier unit wins a tie.
        if (!best || distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    return best;
}

// Points (0, 5, 0) and (3, 9, 4) give dx = -3 and dz = -4, so 5; the height gap of 4 plays no
// part.
float BattleHelper::FlatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace archipel
