/*
 * Stateless helpers shared by the battle code: target search, ground distance, effect spawning and
 * sound. Those that need the arena or the audio manager look it up on each call and cope with its
 * absence.
 */
#include "game/arena/BattleHelper.h"

#include <cmath>

#include "core/app/Log.h"
#include "core/audio/AudioManager.h"
#include "engine/Engine.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/UnitController.h"

namespace archipel {

UnitController* BattleHelper::GetClosest(const engine::Vec3& fromPosition, UnitTeam team,
                                         const std::vector<UnitController*>& list) {
    UnitController* best = nullptr;
    float bestDistance = 0.f;
    for (UnitController* unit : list) {
        if (!unit || unit->Team() != team || !unit->IsAlive()) continue;
        // The squared length orders units as the real distance would, without a square root.
        // Height counts here, unlike in FlatDistance.
        const float distance = (unit->Position() - fromPosition).LengthSquared();
        // Strictly nearer only: the earlier unit wins a tie.
        if (!best || distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    return best;
}

float BattleHelper::FlatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

engine::GameObject* BattleHelper::SpawnEffect(engine::Engine& engine, const std::string& fx, const engine::Vec3& at) {
    if (fx.empty()) return nullptr;
    std::string error;
    auto tmpl = engine.LoadTemplate(fx, &error);
    if (!tmpl) {
        Log::Err("[Arena] Missing effect " + fx + ": " + error);
        return nullptr;
    }
    // With no arena running the effect is created without a parent.
    engine::GameObject* parent = ArenaComponent::Instance ? &ArenaComponent::Instance->gameObject() : nullptr;
    engine::GameObject& effect = engine.Instantiate(*tmpl, parent);
    // Placed after parenting, through SetPosition rather than the local fields, so that `at` is
    // not read as an offset from the arena.
    effect.transform().SetPosition(at);
    return &effect;
}

void BattleHelper::PlaySound(const AudioEntry* sound, int limit) {
    if (!sound) return;
    if (auto* audio = AudioManager::Current()) audio->PlaySFX(sound, limit);
}

}  // namespace archipel
