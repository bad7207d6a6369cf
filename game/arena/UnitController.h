#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/app/MonoBase.h"
#include "core/audio/AudioEntry.h"
#include "core/configs/ConfigRef.h"
#include "engine/ClipClock.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/arena/UnitStats.h"
#include "game/arena/UnitTeam.h"

namespace archipel::engine {
class PathFollower;
}

namespace archipel {

class AnimationClipPlayer;
class BaseAttackComponent;
class UnitColorComponent;
class UnitData;
class UnitHealthBarComponent;

// A unit body in the arena, the player's or the enemy's. Every `refreshRate` seconds it decides:
// it picks the nearest living opponent, walks until it stands within its range, and attacks. A hit
// lands on the hit moment of its attack clip, so the clip's length is the attack rhythm.
class UnitController : public engine::ComponentOf<UnitController, MonoBase> {
public:
    // Seconds between two decisions.
    float refreshRate = 0.5f;
    UnitTeam team = UnitTeam::Player;
    // The body's own stats: used for bodies without a unit record, and as the full health of Revive.
    UnitStats stats;
    // The side colouring and the health bar of the body (its own components, looked up at spawn).
    UnitColorComponent* unitColor = nullptr;
    UnitHealthBarComponent* hpBar = nullptr;
    // Played when the unit is hit (optional).
    ConfigRef<AudioEntry> damageSfx;
    engine::AnimationClip attack{"attack", 1.f, 0.5f};
    engine::AnimationClip run{"run", 0.6f, -1.f};
    engine::AnimationClip idle{"idle", 1.f, -1.f};
    engine::AnimationClip dead{"dead", 0.8f, -1.f};
    // Effect templates created where the unit is hit and where it dies (optional).
    std::string fxHit;
    std::string fxDead;

    // --- run time
    engine::Ref<UnitController> target;
    UnitStats currentStats;
    UnitStats startingStats;
    // The id of the saved record of a player unit; 0 for enemies.
    uint64_t unitDataID = 0;
    // How a hit is delivered, and the body's animation player (looked up at spawn).
    BaseAttackComponent* attackComponent = nullptr;
    AnimationClipPlayer* anim = nullptr;
    float loopTimer = 0.f;
    bool isInitialized = false;
    bool isDead = false;
    bool canAttack = false;
    bool isAttacking = false;
    // Where the body faces (for a front-end), unit length on the ground.
    engine::Vec3 forward{1.f, 0.f, 0.f};
    // Raised after every damage.
    std::function<void()> OnHealthChanged;

    // A unit at exactly 0 health is alive; it dies below 0.
    bool IsAlive() const { return currentStats.health >= 0.f; }
    UnitData* GetUnitData() const;
    const UnitStats& Stats() const { return currentStats; }
    const UnitStats& StartingStats() const { return startingStats; }
    UnitTeam Team() const { return team; }
    // Sets the side and recolours the body.
    void SetTeam(UnitTeam value);
    // Every marked look of the body takes its side's colour.
    void UpdateBodyColor();

    // Binds the body to its record (none for an enemy) and side, and sets up its motion.
    void OnSpawn(const UnitData* unitData, UnitTeam team);
    void OverrideStats(const UnitStats& customStats);
    void ApplyDamage(float amount);
    void Revive();
    // The attack clip's hit event.
    virtual void AttackAnimationOnHit();

    // The health bar: its fill share, and whether it shows (only once the unit has been hurt).
    float HealthShare() const;
    bool HealthBarVisible() const { return currentStats.health < startingStats.health; }
    // The state a tester reads: "dead", "attacking", "running", "idle".
    const char* StateName() const;

    engine::PathFollower* Follower() const { return follower_; }

    template <class V>
    void Fields(V& v) {
        v("refreshRate", refreshRate);
        v("team", team);
        v("stats", stats);
        v("attack", attack);
        v("run", run);
        v("idle", idle);
        v("dead", dead);
        v("damageSfx", damageSfx);
        v("fxHit", fxHit);
        v("fxDead", fxDead);
    }

protected:
    void Update() override;

private:
    void Initialize();
    void ApplyMotionStats();
    void Think();
    void AttackTargetLoop();
    void OnDead();

    engine::PathFollower* follower_ = nullptr;
};

}  // namespace archipel
