#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/arena/UnitTeam.h"

namespace archipel::engine {
class Engine;
class GameObject;
}  // namespace archipel::engine

namespace archipel {

class AudioEntry;
class UnitController;

class BattleHelper {
public:
    // The nearest living unit of `team` in the list (no distance limit); on a tie the earlier
    // one in the list. None when no such unit lives.
    static UnitController* GetClosest(const engine::Vec3& fromPosition, UnitTeam team,
                                      const std::vector<UnitController*>& list);
    // Distance on the ground, height left out.
    static float FlatDistance(const engine::Vec3& a, const engine::Vec3& b);
    // Creates the effect template `fx` at `at`, under the running arena (it outlives the unit or
    // shot that made it); none for an empty name, and a logged error for a missing template.
    static engine::GameObject* SpawnEffect(engine::Engine& engine, const std::string& fx, const engine::Vec3& at);
    // Plays a battle sound unless `limit` effect players are busy; nothing without a sound.
    static void PlaySound(const AudioEntry* sound, int limit);
};

}  // namespace archipel
