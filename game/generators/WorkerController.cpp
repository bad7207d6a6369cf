/*
 * Moves a worker through one delivery: it appears at its building, walks to the storage, hands
 * over the load, walks back, shrinks away and joins a list of idle workers. Each step starts the
 * next from a tween or arrival callback, and phase_ records where the trip stands. A full storage
 * suspends the trip until a storage event triggers another try. The building is looked up by id
 * whenever it is needed, and its worker place is released once per trip.
 */
#include "game/generators/WorkerController.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/Finite.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "engine/TransformTweens.h"
#include "engine/TweenEngine.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorsManager.h"
#include "game/stack/StackComponent.h"

namespace archipel {

namespace {
// A static inside the function is built on first use, so it does not depend on the order in which
// other statics are initialised. The entries are references that may outlive their workers, which
// is why TakeIdle checks each one.
std::vector<engine::Ref<WorkerController>>& Idle() {
    static std::vector<engine::Ref<WorkerController>> idle;
    return idle;
}
const bool workerControllerRegistered = [] {
    engine::Engine::AddStaticReset([] { Idle().clear(); });
    return true;
}();
}  // namespace

// Takes the most recently returned worker first and discards dead entries on the way. The worker
// leaves the list here but stays switched off until OnSpawn activates it.
WorkerController* WorkerController::TakeIdle() {
    (void)workerControllerRegistered;
    auto& idle = Idle();
    while (!idle.empty()) {
        auto* worker = idle.back().Get();
        idle.pop_back();
        if (worker && !worker->gameObject().IsDestroyed()) return worker;
    }
    return nullptr;
}

// The callback is stored before the destination is set, so an arrival reported from within
// SetDestination would already find the new one.
void WorkerNavigation::GoTo(const engine::Vec3& target, std::function<void()> callback) {
    onComplete = std::move(callback);
    SetDestination(target);
}

// Runs a copy because a callback that calls GoTo overwrites onComplete, which would destroy the
// function object while it is still executing.
void WorkerNavigation::OnTargetReached() {
    // The callback may set the next destination and its own callback.
    auto callback = onComplete;
    if (callback) callback();
}

const char* WorkerController::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Idle:
            return "idle";
        case Phase::Appearing:
            return "appearing";
        case Phase::ToStorage:
            return "to storage";
        case Phase::WaitingAtStorage:
            return "waiting at storage";
        case Phase::ToHome:
            return "to home";
        case Phase::Disappearing:
            return "disappearing";
    }
    return "?";
}

// An empty path means the worker has no such part; callers must expect null.
engine::GameObject* WorkerController::Part(const std::string& path) const {
    return path.empty() ? nullptr : gameObject().Find(path);
}

void WorkerController::SetActivePart(const std::string& path, bool active) const {
    if (auto* part = Part(path)) part->SetActive(active);
}

WorkerNavigation* WorkerController::Navigation() const {
    return gameObject().GetComponent<WorkerNavigation>();
}

// Id 0 means no building. The result is null once the record is gone, so look it up again in each
// later callback instead of keeping the pointer.
Generator* WorkerController::GetGenerator() const {
    if (!App::Player || generatorID == 0) return nullptr;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(generatorID);
    return it == datas.end() ? nullptr : &it->second;
}

float WorkerController::CurrentSpeed() const {
    auto* navigation = Navigation();
    return navigation ? navigation->maxSpeed : 0.f;
}

// Puts back whatever an earlier trip may have left on a reused worker: the boost flag and effect,
// the view's offset, the load, the speed and the box. The boost sequences are not rebuilt here.
void WorkerController::OnSpawn(const engine::Vec3& startPosition, const engine::Vec3& finalPosition,
                               const ItemAmount& carried, float speed, const Generator& originGenerator) {
    gameObject().SetActive(true);
    isTweenActive = false;
    SetActivePart(fxBoost, false);
    if (auto* viewObject = Part(view)) viewObject->transform().localPosition = {};
    startingPosition = startPosition;
    transform().SetPosition(startPosition);
    generatorID = originGenerator.ID();
    item = carried;
    // From here the trip holds one place at the building, which FreePlace gives back. The count of
    // used workers is not raised in this method.
    placeFreed_ = false;
    carrying_ = true;
    // Motivation is read once, at the start: a speed of 3 becomes 6 and stays the target for the
    // whole trip, even if the motivation ends on the way.
    const bool motivated = originGenerator.IsMotivationActive();
    targetSpeed = motivated ? speed * 2.f : speed;
    auto* navigation = Navigation();
    if (navigation) navigation->maxSpeed = targetSpeed;
    SetActivePart(resourceBox, true);
    SetActivePart(fxMotivation, motivated);

    // The follower is held still while the tween below moves the worker, so that the two do not
    // both drive its position. It is released when the tween completes.
    if (navigation) navigation->Activate(false);
    phase_ = Phase::Appearing;
    transform().localScale = {0.f, 0.f, 0.f};
    engine::Ref<WorkerController> self(this);
    auto& tweens = engine().Tweens();
    engine::TweenLocalScale(tweens, gameObject(), engine::Vec3{1.f, 1.f, 1.f}, 0.5)
        .SetEase(engine::Ease::OutBack)
        .SetLink(InstanceId());
    engine::TweenPosition(tweens, gameObject(), finalPosition, 0.5)
        .SetEase(engine::Ease::InOutQuint)
        .SetLink(InstanceId())
        .OnComplete([self] {
            auto* me = self.Get();
            if (!me) return;
            auto* nav = me->Navigation();
            // The storage is looked up when the worker has appeared, not when it was sent. With no
            // storage it walks to its starting position, where the load is handed back to the
            // building.
            auto* stack = App::Player ? App::Player->generators.stack : nullptr;
            me->phase_ = Phase::ToStorage;
            if (!nav) return;
            nav->Activate(true);
            const engine::Vec3 target = stack ? stack->DoorRndPosition() : me->startingPosition;
            nav->GoTo(target, [self] {
                if (auto* w = self.Get()) w->PutToStackAndGoBackHome();
            });
        });
}

// Ends in one of three ways: the load enters the storage, it returns to the building's produced
// amount when there is no storage, or the worker waits. Waiting returns early, so the box stays
// visible and carrying_ stays true.
void WorkerController::PutToStackAndGoBackHome() {
    auto* stack = App::Player ? App::Player->generators.stack : nullptr;
    if (!stack) {
        // No storage on this island: the load goes back to its building.
        if (Generator* data = GetGenerator())
            data->producedAmount = Finite::Amount(data->producedAmount + item.amount);
    } else if (!stack->PutInStack(item)) {
        WaitForRoom();
        return;
    }
    // The load is settled, so later storage events must not start another try.
    waitSubscriptions_.Clear();
    carrying_ = false;
    SetActivePart(resourceBox, false);
    phase_ = Phase::ToHome;
    engine::Ref<WorkerController> self(this);
    if (auto* navigation = Navigation())
        navigation->GoTo(startingPosition, [self] {
            if (auto* w = self.Get()) w->OnArrivedAtHome();
        });
}

// A repeated call while already waiting changes nothing, which keeps the current listeners in
// place.
void WorkerController::WaitForRoom() {
    if (phase_ == Phase::WaitingAtStorage) return;
    phase_ = Phase::WaitingAtStorage;
    // A try that found the storage still full comes back here from one of these listeners: they
    // are replaced, not added to, or every exchange while the storage stays full would double them.
    waitSubscriptions_.Clear();
    // The storage frees room when goods leave it or it grows: try again then.
    auto retry = [this] {
        // The phase test ignores events that reach a worker no longer waiting. The phase is set
        // back before the try because WaitForRoom would otherwise return at once when the storage
        // is still full.
        if (phase_ == Phase::WaitingAtStorage) {
            phase_ = Phase::ToStorage;
            PutToStackAndGoBackHome();
        }
    };
    waitSubscriptions_.Add(Events::OnItemRemovedFromStack, [retry](Item&) { retry(); });
    waitSubscriptions_.Add(Events::OnItemExchanged,
                           [retry](const ItemAmount&, const ItemAmount&) { retry(); });
    waitSubscriptions_.Add(Events::OnStackUpgraded, [retry](StackData&) { retry(); });
}

// Scale and position run together for half a second, and the position tween's completion finishes
// the trip.
void WorkerController::OnArrivedAtHome() {
    phase_ = Phase::Disappearing;
    engine::Ref<WorkerController> self(this);
    auto& tweens = engine().Tweens();
    engine::TweenLocalScale(tweens, gameObject(), engine::Vec3{0.f, 0.f, 0.f}, 0.5)
        .SetEase(engine::Ease::InBack)
        .SetLink(InstanceId());
    engine::TweenPosition(tweens, gameObject(), startingPosition, 0.5)
        .SetEase(engine::Ease::InOutQuint)
        .SetLink(InstanceId())
        .OnComplete([self] {
            auto* me = self.Get();
            if (!me) return;
            // Tweens tied to this worker are stopped before the scale is restored, so a shrink
            // still running cannot overwrite it.
            me->engine().Tweens().Kill(me->InstanceId());
            me->transform().localScale = {1.f, 1.f, 1.f};
            // The place is free before anyone hears of the arrival, so a listener can send again.
            me->FreePlace();
            // The worker joins the idle list only after this event, so a listener that sends
            // another worker at once cannot be given this one while it is still finishing.
            if (Generator* data = me->GetGenerator()) Events::OnWorkerArrived.Raise(*data);
            me->phase_ = Phase::Idle;
            me->gameObject().SetActive(false);
            Idle().push_back(me);
        });
}

// Both the arrival and OnDisable call this, and the flag lets only the first call count: with 2
// used workers the arrival leaves 1, and the switch-off that follows leaves it at 1. The check
// above zero keeps the count from going negative.
void WorkerController::FreePlace() {
    if (placeFreed_) return;
    placeFreed_ = true;
    if (Generator* data = GetGenerator())
        if (data->UsedWorkers > 0) --data->UsedWorkers;
}

// Gives the worker a short burst of speed and a hop. Calls are ignored while isTweenActive is set;
// the last part of the speed sequence clears it.
void WorkerController::Bump() {
    if (isTweenActive) return;
    auto* navigation = Navigation();
    if (!navigation) return;
    isTweenActive = true;
    auto* viewObject = Part(view);
    // The view returns to its rest position before its height is read, so an interrupted hop
    // cannot raise the base of the next one.
    if (viewObject) {
        engine().Tweens().Kill(viewObject->InstanceId());
        viewObject->transform().localPosition = {};
    }
    const float h = viewObject ? viewObject->transform().localPosition.y : 0.f;
    SetActivePart(fxBoost, true);
    auto& tweens = engine().Tweens();
    engine::Ref<WorkerController> self(this);
    // The speed drops to 0 in 0.1 s, climbs to three times the target in 1 s and ends at the
    // target after another 0.2 s: a target of 4 peaks at 12. Auto-kill is off so that the finished
    // sequence can be restarted.
    if (!speedSequence.IsActive()) {
        const float buildSpeed = navigation->maxSpeed;
        auto setSpeed = [self](float v) {
            if (auto* me = self.Get())
                if (auto* nav = me->Navigation()) nav->maxSpeed = v;
        };
        speedSequence = tweens.Sequence();
        speedSequence.Append(tweens.Value(buildSpeed, 0.f, 0.1, setSpeed))
            .Append(tweens.Value(0.f, 3.f * targetSpeed, 1.0, setSpeed).SetEase(engine::Ease::OutQuint))
            .Append(tweens.Value(buildSpeed, targetSpeed, 0.2, setSpeed)
                        .SetEase(engine::Ease::OutCubic)
                        .OnUpdate([self] {
                            // Runs on each update of the last part, so the flag and the effect go
                            // off as that part begins, not when it ends.
                            if (auto* me = self.Get()) {
                                me->isTweenActive = false;
                                me->SetActivePart(me->fxBoost, false);
                            }
                        }))
            .SetAutoKill(false)
            .SetLink(InstanceId());
    }
    // The hop rises 2 units above the rest height in 0.3 s and falls back in 0.2 s.
    if (!positionSequence.IsActive() && viewObject) {
        engine::Ref<engine::GameObject> viewRef(viewObject);
        auto getY = [viewRef] { return viewRef ? viewRef->transform().localPosition.y : 0.f; };
        auto setY = [viewRef](float y) {
            if (auto* v = viewRef.Get()) v->transform().localPosition.y = y;
        };
        positionSequence = tweens.Sequence();
        positionSequence.Append(tweens.To(getY, setY, h + 2.f, 0.3).SetEase(engine::Ease::OutBack))
            .Append(tweens.To(getY, setY, h, 0.2).SetEase(engine::Ease::InQuint))
            .SetAutoKill(false)
            .SetLink(InstanceId());
    }
    // A sequence still playing is left to finish; a new or completed one starts from the
    // beginning, together with the hop.
    if (!speedSequence.IsPlaying() || speedSequence.IsComplete()) {
        speedSequence.Restart();
        if (positionSequence.IsActive()) positionSequence.Restart();
    }
}

// The sequences are paused, not killed, because the worker may be sent again. Freeing the place
// here covers a worker switched off in the middle of a trip.
void WorkerController::OnDisable() {
    if (speedSequence.IsActive()) speedSequence.Pause();
    if (positionSequence.IsActive()) positionSequence.Pause();
    waitSubscriptions_.Clear();
    FreePlace();
}

// Sequences without auto-kill do not end by themselves, so they are killed with their worker.
void WorkerController::OnDestroy() {
    if (speedSequence.IsActive()) speedSequence.Kill();
    if (positionSequence.IsActive()) positionSequence.Kill();
}

}  // namespace archipel
