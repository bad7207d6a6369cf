/*
 * Carries work to the main thread through a locked queue of closures. Enqueue wraps a routine or a
 * plain function, and Update pops each closure and runs it, which starts the work as a routine on
 * the dispatcher component. The delayed calls bypass the queue and its lock and start their
 * routine directly on the calling thread. The queue and the instance pointer are static and are
 * cleared together by the engine's static reset.
 */
#include "core/app/ThreadDispatcher.h"

#include "engine/Engine.h"
#include "engine/RoutineScheduler.h"

namespace archipel {

namespace {
engine::Routine RunThenYield(std::function<void()> action) {
    action();
    co_await engine::NextFrame{};
}

// The action is a by-value parameter, so the coroutine frame owns it while the routine is
// suspended.
engine::Routine WaitThenRun(std::function<void()> action, double delay) {
    co_await engine::Seconds{delay};
    action();
}

engine::Routine NextFrameThenRun(std::function<void()> action) {
    co_await engine::NextFrame{};
    action();
}

}  // namespace

std::recursive_mutex& ThreadDispatcher::QueueLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::deque<std::function<void()>>& ThreadDispatcher::_executionQueue() {
    static std::deque<std::function<void()>> queue;
    return queue;
}

void ThreadDispatcher::ResetStatic() {
    std::lock_guard lock(QueueLock());
    _executionQueue().clear();
    _instance = nullptr;
}

// The static initializer runs once even when several threads arrive together, so the reset is
// registered a single time.
std::recursive_mutex& ThreadDispatcher::QueueLockRegistered() {
    static const bool registered = [] {
        engine::Engine::AddStaticReset(&ThreadDispatcher::ResetStatic);
        return true;
    }();
    (void)registered;
    return QueueLock();
}

ThreadDispatcher* ThreadDispatcher::Instance() {
    QueueLockRegistered();
    if (!_instance) {
        auto& engine = engine::Engine::Current();
        auto& object = engine.CreateObject("Dispatcher");
        // Awake assigns _instance, so the return below relies on the component having woken by
        // then.
        object.AddComponent<ThreadDispatcher>();
    }
    return _instance;
}

bool ThreadDispatcher::Exists() {
    return _instance != nullptr;
}

size_t ThreadDispatcher::Pending() {
    std::lock_guard lock(QueueLock());
    return _executionQueue().size();
}

void ThreadDispatcher::Enqueue(engine::Routine routine) {
    // std::function needs a copyable closure, so the routine is held through a shared_ptr. Running
    // the closure moves the routine out, which makes it good for one run.
    auto shared = std::make_shared<engine::Routine>(std::move(routine));
    std::lock_guard lock(QueueLockRegistered());
    _executionQueue().push_back([shared] {
        if (auto* dispatcher = Instance()) dispatcher->StartRoutine(std::move(*shared));
    });
}

void ThreadDispatcher::Enqueue(std::function<void()> action) {
    auto shared = std::make_shared<std::function<void()>>(std::move(action));
    std::lock_guard lock(QueueLockRegistered());
    _executionQueue().push_back([shared] {
        if (auto* dispatcher = Instance()) dispatcher->StartRoutine(RunThenYield(std::move(*shared)));
    });
}

void ThreadDispatcher::DelayCall(std::function<void()> action, double delay) {
    if (auto* dispatcher = Instance()) dispatcher->StartRoutine(WaitThenRun(std::move(action), delay));
}

void ThreadDispatcher::DelayCallOneFrame(std::function<void()> action) {
    if (auto* dispatcher = Instance()) dispatcher->StartRoutine(NextFrameThenRun(std::move(action)));
}

void ThreadDispatcher::Awake() {
    if (_instance) return;
    _instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void ThreadDispatcher::Update() {
    // The lock is re-entrant: queued work may enqueue more without blocking, and it runs this frame.
    std::lock_guard lock(QueueLock());
    auto& queue = _executionQueue();
    while (!queue.empty()) {
        // Moved out and popped before the call, so the action may append to the queue or clear it
        // without destroying the function being run.
        auto action = std::move(queue.front());
        queue.pop_front();
        action();
    }
}

void ThreadDispatcher::OnDestroy() {
    // A duplicate that Awake turned away must not clear the registered instance when it is
    // destroyed.
    if (_instance == this) _instance = nullptr;
}

}  // namespace archipel
