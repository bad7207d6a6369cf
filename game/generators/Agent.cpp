/*
 * Drives an object through its tasks. A routine looks for the first valid task each frame while
 * none is current, and the task's completion callback frees the place for the next. Movement eases
 * the object to a target and reports arrival through a callback of its own.
 */
#include "game/generators/Agent.h"

#include "core/app/Log.h"
#include "engine/Engine.h"
#include "game/generators/Movement.h"
#include "game/generators/Task.h"

namespace archipel {

void Task::Run(std::function<void()> onCompleted) {
    onCompleted_ = std::move(onCompleted);
    OnStart();
}

void Task::Complete() {
    auto callback = std::move(onCompleted_);
    // Cleared before the call, so the callback may run this task again without its new callback
    // being wiped.
    onCompleted_ = nullptr;
    if (callback) callback();
}

Movement* Task::GetMovement() {
    // The flag also remembers a failed lookup, so a missing Movement is not searched for again.
    if (!movementLooked_) {
        movement_ = gameObject().GetComponent<Movement>();
        movementLooked_ = true;
    }
    return movement_;
}

void Movement::Move(const engine::Vec3& target, std::function<void()> onComplete) {
    target_ = target;
    hasTarget_ = true;
    onComplete_ = std::move(onComplete);
}

void Movement::Update() {
    if (!hasTarget_) return;
    const engine::Vec3 d = target_ - transform().Position();
    // Covers a share of the remaining way: at 0.02 seconds per frame, 4 percent, slowing near the
    // target.
    transform().SetPosition(transform().Position() +
                            d * (2.f * static_cast<float>(engine().Time().deltaTime)));
    if (d.LengthSquared() < 0.1f) {
        // State is reset first so that the callback can call Move again.
        hasTarget_ = false;
        auto callback = std::move(onComplete_);
        onComplete_ = nullptr;
        if (callback) callback();
    }
}

void Agent::Awake() {
    tasks_.clear();
    for (const auto& component : gameObject().Components())
        if (auto* task = dynamic_cast<Task*>(component.get())) tasks_.push_back(task);
}

void Agent::Start() {
    StartRoutine(Think());
}

engine::Routine Agent::Think() {
    while (true) {
        if (!current_) {
            Task* next = nullptr;
            for (auto* task : tasks_)
                if (task->IsValid()) {
                    next = task;
                    break;
                }
            if (next) {
                // Set before Run, as a task may complete inside it.
                current_ = next;
                next->Run([this] { current_ = nullptr; });
            } else {
                Log::Msg("No valid task in objective " + gameObject().Name());
            }
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace archipel
