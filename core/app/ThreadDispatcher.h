#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "core/app/MonoBase.h"
#include "engine/Routine.h"

namespace archipel {

// The main-thread work queue. Any thread may enqueue; the queue is drained once per frame on the
// main thread, including work queued by the work it runs.
class ThreadDispatcher : public engine::ComponentOf<ThreadDispatcher, MonoBase> {
public:
    static ThreadDispatcher* Instance();
    static bool Exists();

    static void Enqueue(engine::Routine routine);
    static void Enqueue(std::function<void()> action);
    static void DelayCall(std::function<void()> action, double delay);
    static void DelayCallOneFrame(std::function<void()> action);

    // Waiting work, for tests and diagnostics.
    static size_t Pending();
    static void ResetStatic();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static std::recursive_mutex& QueueLock();
    static std::recursive_mutex& QueueLockRegistered();
    static std::deque<std::function<void()>>& _executionQueue();
    static inline ThreadDispatcher* _instance = nullptr;
};

}  // namespace archipel
