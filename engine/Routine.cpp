#include "engine/Routine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/RoutineScheduler.h"

namespace archipel::engine {
namespace {

// Every routine that can await runs under a scheduler, which set the context when it started the
// outermost routine (nested ones take their parent's).
void Suspend(Routine::Handle routine, detail::RoutineWait wait) {
    detail::RoutineContext& context = *routine.promise().context;
    context.wait = std::move(wait);
    context.resumePoint = routine;
}

double Deadline(double now, double seconds) {
    return now + std::max(0.0, seconds);
}

void RequirePredicate(const std::function<bool()>& predicate, const char* awaitable) {
    if (!predicate) throw std::invalid_argument(std::string(awaitable) + " needs a predicate");
}

}  // namespace

void NextFrame::await_suspend(Routine::Handle routine) const noexcept {
    Suspend(routine, {detail::RoutineWaitKind::NextFrame, 0.0, {}});
}

void Seconds::await_suspend(Routine::Handle routine) const noexcept {
    const double now = routine.promise().context->scheduler->GameTime();
    Suspend(routine, {detail::RoutineWaitKind::GameTime, Deadline(now, seconds), {}});
}

void RealSeconds::await_suspend(Routine::Handle routine) const noexcept {
    const double now = routine.promise().context->scheduler->RealTime();
    Suspend(routine, {detail::RoutineWaitKind::RealTime, Deadline(now, seconds), {}});
}

// The check happens here rather than at the first tick so the failure points at the await.
bool Until::await_ready() const {
    RequirePredicate(predicate, "Until");
    return false;
}

void Until::await_suspend(Routine::Handle routine) const {
    Suspend(routine, {detail::RoutineWaitKind::Until, 0.0, predicate});
}

bool While::await_ready() const {
    RequirePredicate(predicate, "While");
    return false;
}

void While::await_suspend(Routine::Handle routine) const {
    Suspend(routine, {detail::RoutineWaitKind::While, 0.0, predicate});
}

}  // namespace archipel::engine
