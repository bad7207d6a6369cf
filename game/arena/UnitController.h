#pragma once

#include <cstdint>
#include <functional>

#include "core/app/MonoBase.h"
#include "engine/ClipClock.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/arena/UnitStats.h"
#include "game/arena/UnitTeam.h"

namespace archipel::engine {
class PathFollower;
}

namespace archipel {

class BaseAttackComponent;
class UnitData;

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
    engine::AnimationClip attack{"attack", 1.f, 0.5f};
    engine::AnimationClip run{"run", 0.6f, -1.f};
    engine::AnimationClip idle{"idle", 1.f, -1.f};
    engine::AnimationClip dead{"dead", 0.8f, -1.f};

    // --- run time
    engine::Ref<UnitController> target;
    UnitStats currentStats;
    UnitStats startingStats;
    // The saved record of a player unit; 0 for enemies.
    uint64_t unitDataID = 0;
    float loopTimer = 0.f;
    bool isInitialized = false;
    bool isDead = false;
    bool canAttack = false;
    bool isAttacking = false;
    // Where the body faces (for a front-end), unit length on the ground.
    engine::Vec3 forward{1.f, 0.f, 0.f};
    engine::ClipClock anim;
    // Raised after every damage.
    std::function<void()> OnHealthChanged;

    // A unit at exactly 0 health is alive; it dies below 0.
    bool IsAlive() const { return currentStats.health >= 0.f; }
    UnitData* GetUnitData() const;
    const UnitStats& Stats() const { return currentStats; }
    const UnitStats& StartingStats() const { return startingStats; }
    UnitTeam Team() const { return team; }
    void SetTeam(UnitTeam value) { team = value; }

    // Binds the body to its record (0 for an enemy) and side, and sets up its motion.
    void OnSpawn(uint64_t unitDataID, UnitTeam team);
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
    }

protected:
    void Update() override;

private:
    void Initialize();
    void ApplyMotionStats();
    void Think();
    void AttackTargetLoop();
    void OnDead();

    BaseAttackComponent* attackComponent_ = nullptr;
    engine::PathFollower* follower_ = nullptr;
};

}  // namespace archipel
