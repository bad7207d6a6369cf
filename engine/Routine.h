#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace archipel::engine {

class RoutineScheduler;

namespace detail {

enum class RoutineWaitKind { NextFrame, GameTime, RealTime, Until, While };

// What a suspended routine waits for. The scheduler checks it on each tick, never at the await,
// so every wait lasts at least until the next tick.
struct RoutineWait {
    RoutineWaitKind kind = RoutineWaitKind::NextFrame;
    double deadline = 0.0;
    std::function<bool()> predicate;
};

// One per started routine, shared with every routine nested in it: whichever frame awaited last
// is the one to resume, however deep it sits.
struct RoutineContext {
    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> resumePoint;
    RoutineWait wait;
};

}  // namespace detail

// The return type of a routine: a coroutine that runs in steps on a RoutineScheduler, one step per
// frame at most. It does nothing until it is started (RoutineScheduler::Start) or awaited by
// another routine, which then runs it as a nested step and goes on when it has finished.
//
// Parameters are copied into the frame, so pass by value what must outlive the call; a lambda
// that captures must itself outlive the routine it returns.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        // A nested routine hands control straight back to the routine that awaited it, in the
        // same step; a started one returns to the scheduler.
        std::coroutine_handle<> await_suspend(Handle finished) const noexcept {
            std::coroutine_handle<> next = finished.promise().continuation;
            if (next) return next;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineContext* context = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    // Awaiting a routine runs it as a nested step; an exception that escapes it is rethrown in
    // the awaiting routine.
    class Awaiter {
    public:
        explicit Awaiter(Handle child) noexcept : child_(child) {}
        bool await_ready() const noexcept { return !child_ || child_.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) const noexcept {
            child_.promise().context = parent.promise().context;
            child_.promise().continuation = parent;
            return child_;
        }
        void await_resume() const {
            if (child_ && child_.promise().exception) std::rethrow_exception(child_.promise().exception);
        }

    private:
        Handle child_;
    };

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // False for a moved-from or default routine.
    bool Valid() const noexcept { return static_cast<bool>(handle_); }
    explicit operator bool() const noexcept { return Valid(); }

    Awaiter operator co_await() & noexcept { return Awaiter(handle_); }
    Awaiter operator co_await() && noexcept { return Awaiter(handle_); }

private:
    friend class RoutineScheduler;

    explicit Routine(Handle handle) noexcept : handle_(handle) {}
    Handle Release() noexcept { return std::exchange(handle_, {}); }
    void Reset() noexcept {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

    Handle handle_;
};

// Resume on the next tick.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Resume on the first tick whose game time has reached the time of the await plus `seconds`.
// Game time stops while the game is paused, and so does this wait. Zero or less waits one tick.
struct Seconds {
    double seconds = 0.0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// As Seconds, in real time: it runs on while the game is paused or slowed.
struct RealSeconds {
    double seconds = 0.0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Resume on the first tick at which `predicate` returns true. It is first asked on the next tick,
// not at the await, so the routine always yields at least one frame. A predicate that throws
// fails the routine.
struct Until {
    std::function<bool()> predicate;

    bool await_ready() const;
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Resume on the first tick at which `predicate` returns false; asked on ticks only, like Until.
struct While {
    std::function<bool()> predicate;

    bool await_ready() const;
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

}  // namespace archipel::engine
