#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/items/ItemAmount.h"
#include "engine/Navigation.h"
#include "engine/TweenSequence.h"

namespace archipel {

class Generator;

// The worker's path follower: reports arrival through a callback.
class WorkerNavigation : public engine::ComponentOf<WorkerNavigation, engine::PathFollower> {
public:
    std::function<void()> onComplete;

    void Activate(bool on) { canMove = on; }
    void GoTo(const engine::Vec3& target, std::function<void()> callback);

protected:
    void OnTargetReached() override;
};

// A worker carrying one load from its building to the storage and walking back. It holds its
// building's record id, never a pointer, so a building sold meanwhile leaves it harmless.
class WorkerController : public engine::ComponentOf<WorkerController, MonoBase> {
public:
    enum class Phase { Idle, Appearing, ToStorage, WaitingAtStorage, ToHome, Disappearing };

    std::string fxMotivation = "FxMotivation";
    std::string fxBoost = "FxBoost";
    std::string view = "View";
    std::string resourceBox = "View/Box";

    uint64_t generatorID = 0;
    ItemAmount item;
    engine::Vec3 startingPosition;
    float targetSpeed = 0.f;
    bool isTweenActive = false;
    // The boost's speed and hop animations, built on first use and kept.
    engine::TweenSequence speedSequence;
    engine::TweenSequence positionSequence;

    void OnSpawn(const engine::Vec3& startPosition, const engine::Vec3& finalPosition,
                 const ItemAmount& carried, float speed, const Generator& originGenerator);
    void PutToStackAndGoBackHome();
    void OnArrivedAtHome();
    void Bump();

    Phase CurrentPhase() const { return phase_; }
    static const char* PhaseName(Phase phase);
    bool IsCarrying() const { return carrying_; }
    WorkerNavigation* Navigation() const;
    Generator* GetGenerator() const;
    float CurrentSpeed() const;

    // A worker that came home waits, switched off, to be sent again: workers come and go every
    // few seconds and making each anew would cost a template copy.
    static WorkerController* TakeIdle();

    template <class V>
    void Fields(V& v) {
        v("fxMotivation", fxMotivation);
        v("fxBoost", fxBoost);
        v("view", view);
        v("resourceBox", resourceBox);
    }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::GameObject* Part(const std::string& path) const;
    void SetActivePart(const std::string& path, bool active) const;
    void WaitForRoom();
    void FreePlace();

    Phase phase_ = Phase::Idle;
    bool carrying_ = false;
    bool placeFreed_ = true;
    Subscriptions waitSubscriptions_;
};

}  // namespace archipel
