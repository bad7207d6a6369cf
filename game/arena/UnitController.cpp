#include "game/arena/UnitController.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "engine/Navigation.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/BaseAttackComponent.h"
#include "game/arena/BattleHelper.h"
#include "game/arena/UnitManager.h"

namespace archipel {

UnitData* UnitController::GetUnitData() const {
    if (unitDataID == 0 || !App::Player) return nullptr;
    auto& datas = App::Player->units.datas;
    auto it = datas.find(unitDataID);
    return it == datas.end() ? nullptr : &it->second;
}

void UnitController::Initialize() {
    if (isInitialized) return;
    attackComponent_ = gameObject().GetComponent<BaseAttackComponent>();
    follower_ = gameObject().GetComponent<engine::PathFollower>();
    anim.onHit = [this] { AttackAnimationOnHit(); };
    isInitialized = true;
}

void UnitController::OnSpawn(uint64_t dataID, UnitTeam side) {
    Initialize();
    unitDataID = dataID;
    const UnitData* data = GetUnitData();
    currentStats = data ? data->stats : stats;
    startingStats = currentStats;
    SetTeam(side);
    anim.Play(idle, true);
    ApplyMotionStats();
}

void UnitController::OverrideStats(const UnitStats& customStats) {
    stats = customStats;
    currentStats = customStats;
    startingStats = customStats;
    ApplyMotionStats();
}

void UnitController::ApplyMotionStats() {
    if (!follower_) return;
    follower_->maxSpeed = currentStats.moveSpeed;
    follower_->endReachedDistance = currentStats.range;
    follower_->slowdownDistance = currentStats.range + 1.f;
}

void UnitController::Update() {
    if (!isInitialized) return;
    const float dt = static_cast<float>(engine().Time().deltaTime);
    anim.Tick(dt);
    if (isDead) return;
    loopTimer += dt;
    // A rounding short of the moment counts as the moment, as for the unit's clips: sixty frames
    // of 1/60 s add up to a little less than 1 s in single precision.
    if (loopTimer >= refreshRate - engine::ClipClock::kTimeSlack) {
        loopTimer = 0.f;
        Think();
    }
    if (follower_) {
        const engine::Vec3 toward = follower_->SteeringTarget() - Position();
        const engine::Vec3 flat = engine::Vec3{toward.x, 0.f, toward.z}.Normalized();
        if (flat.LengthSquared() > 0.f) forward = flat;
    }
}

void UnitController::Think() {
    if (isAttacking || !IsAlive()) return;
    auto* arena = ArenaComponent::Instance;
    UnitController* current = target.Get();
    const bool outOfRange =
        current && BattleHelper::FlatDistance(Position(), current->Position()) > currentStats.range;
    if (!current || !current->IsAlive() || outOfRange) {
        current =
            arena ? BattleHelper::GetClosest(Position(), Opposite(team), arena->SpawnedUnits()) : nullptr;
        target = current;
    }
    if (!current) {
        if (!anim.IsPlaying(idle.name)) anim.Play(idle, true);
        return;
    }
    const bool inRange = BattleHelper::FlatDistance(Position(), current->Position()) <= currentStats.range;
    bool reached = inRange;
    if (follower_) {
        follower_->SetDestination(current->Position());
        reached = follower_->ReachedDestination();
    }
    canAttack = inRange && reached;
    const bool moving = follower_ && follower_->Velocity().LengthSquared() > 0.f;
    if (!reached && moving) {
        if (!anim.IsPlaying(run.name)) anim.Play(run, true);
    } else {
        AttackTargetLoop();
    }
}

void UnitController::AttackTargetLoop() {
    UnitController* current = target.Get();
    if (!current || !current->IsAlive() || !canAttack || isAttacking) return;
    isAttacking = true;
    anim.Play(attack, [this] { isAttacking = false; });
}

void UnitController::AttackAnimationOnHit() {
    UnitController* current = target.Get();
    if (!current || !attackComponent_) return;
    attackComponent_->Attack(*current);
}

void UnitController::ApplyDamage(float amount) {
    if (isDead) return;
    currentStats.health -= amount;
    if (OnHealthChanged) OnHealthChanged();
    if (currentStats.health < 0.f) OnDead();
}

void UnitController::OnDead() {
    if (isDead) return;
    isDead = true;
    isAttacking = false;
    canAttack = false;
    anim.Play(dead, false);
    if (follower_) follower_->SetEnabled(false);
    if (auto* arena = ArenaComponent::Instance) arena->OnUnitKilled(*this);
}

void UnitController::Revive() {
    isDead = false;
    canAttack = false;
    isAttacking = false;
    currentStats.health = stats.health;
    if (follower_) follower_->SetEnabled(true);
    anim.Play(idle, true);
    Events::OnUnitResurrected.Raise(*this);
}

float UnitController::HealthShare() const {
    if (startingStats.health <= 0.f) return currentStats.health >= 0.f ? 1.f : 0.f;
    return std::clamp(currentStats.health / startingStats.health, 0.f, 1.f);
}

const char* UnitController::StateName() const {
    if (isDead) return "dead";
    if (isAttacking) return "attacking";
    if (anim.IsPlaying(run.name)) return "running";
    return "idle";
}

}  // namespace archipel
