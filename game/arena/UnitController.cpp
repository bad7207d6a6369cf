/*
 * Runs one fighter from spawn to death. Update gathers time and calls Think, which keeps or
 * replaces the target, steers the path follower and hands over to AttackTargetLoop. That only
 * starts the attack clip; the blow itself goes out in AttackAnimationOnHit, through the attack
 * component. OnSpawn has to come first, since Update does nothing on an uninitialized body. Damage
 * below zero health leads to OnDead, which halts the decisions until Revive.
 */
#include "game/arena/UnitController.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "engine/Navigation.h"
#include "game/arena/AnimationClipPlayer.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/AttackEventHandlerComponent.h"
#include "game/arena/BaseAttackComponent.h"
#include "game/arena/BattleHelper.h"
#include "game/arena/UnitColorComponent.h"
#include "game/arena/UnitHealthBarComponent.h"
#include "game/arena/UnitManager.h"

namespace archipel {

// Looks the record up by id on each call, so no pointer into the player's collection is kept.
UnitData* UnitController::GetUnitData() const {
    if (unitDataID == 0 || !App::Player) return nullptr;
    auto& datas = App::Player->units.datas;
    auto it = datas.find(unitDataID);
    return it == datas.end() ? nullptr : &it->second;
}

void UnitController::Initialize() {
    if (isInitialized) return;
    attackComponent = gameObject().GetComponent<BaseAttackComponent>();
    follower_ = gameObject().GetComponent<engine::PathFollower>();
    unitColor = gameObject().GetComponent<UnitColorComponent>();
    hpBar = gameObject().GetComponent<UnitHealthBarComponent>();
    anim = gameObject().GetComponent<AnimationClipPlayer>();
    // A body put together without its player or its hit receiver still plays and strikes.
    if (!anim) anim = &gameObject().AddComponent<AnimationClipPlayer>();
    if (!gameObject().GetComponent<AttackEventHandlerComponent>())
        gameObject().AddComponent<AttackEventHandlerComponent>().unitController = this;
    isInitialized = true;
}

void UnitController::OnSpawn(const UnitData* unitData, UnitTeam side) {
    Initialize();
    unitDataID = unitData ? unitData->ID() : 0;
    // These are copies, so damage taken in battle lowers currentStats and leaves the saved record
    // alone.
    currentStats = unitData ? unitData->stats : stats;
    startingStats = currentStats;
    SetTeam(side);
    anim->Play(idle, true);
    // Binding reads the health share at once, so the stats must be set before it.
    if (hpBar) hpBar->Bind(*this);
    ApplyMotionStats();
}

void UnitController::SetTeam(UnitTeam value) {
    team = value;
    UpdateBodyColor();
}

void UnitController::UpdateBodyColor() {
    // SetTeam can be called before Initialize has looked the component up.
    if (!unitColor) unitColor = gameObject().GetComponent<UnitColorComponent>();
    if (unitColor) unitColor->Apply(team);
}

// Replacing all three sets leaves a wounded unit at full health, with its bar hidden.
void UnitController::OverrideStats(const UnitStats& customStats) {
    stats = customStats;
    currentStats = customStats;
    startingStats = customStats;
    ApplyMotionStats();
    if (hpBar) hpBar->Refresh();
}

void UnitController::ApplyMotionStats() {
    if (!follower_) return;
    follower_->maxSpeed = currentStats.moveSpeed;
    // With a range of 2 the follower counts as arrived at 2 and begins to slow at 3.
    follower_->endReachedDistance = currentStats.range;
    follower_->slowdownDistance = currentStats.range + 1.f;
}

void UnitController::Update() {
    if (!isInitialized) return;
    const float dt = static_cast<float>(engine().Time().deltaTime);
    if (isDead) return;
    loopTimer += dt;
    // A rounding short of the moment counts as the moment, as for the unit's clips: sixty frames
    // of 1/60 s add up to a little less than 1 s in single precision.
    if (loopTimer >= refreshRate - engine::ClipClock::kTimeSlack) {
        // The overshoot is dropped: at a rate of 0.5 s, a frame of 1.2 s brings one decision, not
        // two.
        loopTimer = 0.f;
        Think();
    }
    if (follower_) {
        const engine::Vec3 toward = follower_->SteeringTarget() - Position();
        const engine::Vec3 flat = engine::Vec3{toward.x, 0.f, toward.z}.Normalized();
        // Without a direction on the ground the body keeps its last facing.
        if (flat.LengthSquared() > 0.f) forward = flat;
    }
}

void UnitController::Think() {
    if (isAttacking || !IsAlive()) return;
    auto* arena = ArenaComponent::Instance;
    UnitController* current = target.Get();
    const bool outOfRange =
        current && BattleHelper::FlatDistance(Position(), current->Position()) > currentStats.range;
    // A living target within range is kept even when another opponent comes closer. One out of
    // range is chosen anew at each decision, so a walking unit can change its target.
    if (!current || !current->IsAlive() || outOfRange) {
        current =
            arena ? BattleHelper::GetClosest(Position(), Opposite(team), arena->SpawnedUnits()) : nullptr;
        target = current;
    }
    if (!current) {
        if (!anim->IsPlaying(idle)) anim->Play(idle, true);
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
    // A unit that has not arrived but stands still takes the other branch, where canAttack keeps
    // it from striking.
    if (!reached && moving) {
        if (!anim->IsPlaying(run)) anim->Play(run, true);
    } else {
        AttackTargetLoop();
    }
}

void UnitController::AttackTargetLoop() {
    UnitController* current = target.Get();
    if (!current || !current->IsAlive() || !canAttack || isAttacking) return;
    isAttacking = true;
    // The flag blocks Think until the callback clears it, so the next blow starts at the first
    // decision after that.
    anim->Play(attack, [this] { isAttacking = false; });
}

void UnitController::AttackAnimationOnHit() {
    // The target is read again because it may have gone since the swing began.
    UnitController* current = target.Get();
    if (!current || !attackComponent) return;
    attackComponent->Attack(*current);
}

void UnitController::ApplyDamage(float amount) {
    if (isDead) return;
    currentStats.health -= amount;
    BattleHelper::SpawnEffect(engine(), fxHit, Position());
    BattleHelper::PlaySound(damageSfx.Get(), 2);
    if (hpBar) hpBar->Refresh();
    if (OnHealthChanged) OnHealthChanged();
    // With 10 health, a hit of 10 leaves 0 and the unit lives. Listeners of OnHealthChanged have
    // run by now, so on a killing blow they still see isDead as false.
    if (currentStats.health < 0.f) OnDead();
}

void UnitController::OnDead() {
    if (isDead) return;
    // Set before the arena is told, so a second call arriving meanwhile returns at once.
    isDead = true;
    isAttacking = false;
    canAttack = false;
    BattleHelper::SpawnEffect(engine(), fxDead, Position());
    if (anim) anim->Play(dead, false);
    if (hpBar) hpBar->Refresh();
    if (follower_) follower_->SetEnabled(false);
    if (auto* arena = ArenaComponent::Instance) arena->OnUnitKilled(*this);
}

void UnitController::Revive() {
    isDead = false;
    canAttack = false;
    isAttacking = false;
    currentStats.health = stats.health;
    if (follower_) follower_->SetEnabled(true);
    if (anim) anim->Play(idle, true);
    if (hpBar) hpBar->Refresh();
    Events::OnUnitResurrected.Raise(*this);
}

float UnitController::HealthShare() const {
    // Avoids dividing by zero: without starting health the bar is full while the unit lives.
    if (startingStats.health <= 0.f) return currentStats.health >= 0.f ? 1.f : 0.f;
    // 30 of 120 gives 0.25; health below zero gives 0.
    return std::clamp(currentStats.health / startingStats.health, 0.f, 1.f);
}

const char* UnitController::StateName() const {
    if (isDead) return "dead";
    if (isAttacking) return "attacking";
    if (anim && anim->IsPlaying(run)) return "running";
    return "idle";
}

}  // namespace archipel
