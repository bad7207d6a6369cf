/*
 * Passes a tap's position on to the current arena; with no arena the tap is dropped.
 */
#include "game/arena/ArenaSpawnAreaComponent.h"

#include "game/arena/ArenaComponent.h"

namespace archipel {

void ArenaSpawnAreaComponent::OnTap(const engine::Vec3& position) {
    if (auto* arena = ArenaComponent::Instance) arena->SpawnPlayerUnit(position);
}

}  // namespace archipel
