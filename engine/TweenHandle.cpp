/*
 * Forwards every handle operation to the TweenWorld by id, after trying to turn the handle's weak
 * reference into a strong one. If the world is gone, commands do nothing and queries return false
 * or zero. The strong reference lives until the call returns, so a callback that destroys the
 * engine cannot free the world under a running operation. The file also converts loop types to and
 * from their names.
 */
#include "engine/TweenHandle.h"

#include "engine/Text.h"
#include "engine/TweenWorld.h"

namespace archipel::engine {
namespace {
// Both functions below index this array by position, so the order of the names matters.
constexpr std::string_view kLoopTypeNames[] = {"Restart", "Yoyo"};

}  // namespace

// Any value other than Yoyo is named Restart.
std::string_view LoopTypeName(LoopType type) {
    return type == LoopType::Yoyo ? kLoopTypeNames[1] : kLoopTypeNames[0];
}

// Case is ignored, so "yoyo" gives Yoyo; an unknown or empty name gives no value.
std::optional<LoopType> ParseLoopType(std::string_view name) {
    if (EqualsIgnoreCase(name, kLoopTypeNames[0])) return LoopType::Restart;
    if (EqualsIgnoreCase(name, kLoopTypeNames[1])) return LoopType::Yoyo;
    return std::nullopt;
}

bool TweenHandle::IsActive() const {
    const auto world = Lock();
    return world && world->IsActive(id_);
}

bool TweenHandle::IsPlaying() const {
    const auto world = Lock();
    return world && world->IsPlaying(id_);
}

bool TweenHandle::IsComplete() const {
    const auto world = Lock();
    return world && world->IsComplete(id_);
}

bool TweenHandle::IsNested() const {
    const auto world = Lock();
    return world && world->IsNested(id_);
}

void TweenHandle::Kill(bool complete) {
    if (const auto world = Lock()) world->Kill(id_, complete);
}

void TweenHandle::Complete(bool withCallbacks) {
    if (const auto world = Lock()) world->Complete(id_, withCallbacks);
}

void TweenHandle::Pause() {
    if (const auto world = Lock()) world->Pause(id_);
}

void TweenHandle::Play() {
    if (const auto world = Lock()) world->Play(id_);
}

void TweenHandle::Restart(bool includeDelay) {
    // Restart and Rewind share one world operation; the last argument decides whether it plays on
    // or stays paused.
    if (const auto world = Lock()) world->Rewind(id_, includeDelay, true);
}

void TweenHandle::Rewind(bool includeDelay) {
    if (const auto world = Lock()) world->Rewind(id_, includeDelay, false);
}

void TweenHandle::Goto(double position, bool andPlay) {
    if (const auto world = Lock()) world->Goto(id_, position, andPlay);
}

double TweenHandle::Duration(bool includeLoops) const {
    const auto world = Lock();
    // Zero means the engine is gone here, so it does not by itself tell of a tween without length.
    return world ? world->Duration(id_, includeLoops) : 0.0;
}

double TweenHandle::Elapsed(bool includeLoops) const {
    const auto world = Lock();
    return world ? world->Elapsed(id_, includeLoops) : 0.0;
}

int TweenHandle::CompletedLoops() const {
    const auto world = Lock();
    return world ? world->CompletedLoops(id_) : 0;
}

void TweenHandle::DoSetEase(Ease ease) {
    if (const auto world = Lock()) world->SetEase(id_, ease);
}

void TweenHandle::DoSetEase(EaseFunction curve) {
    // The curve is moved into the world; on a dead handle it is simply dropped with the parameter.
    if (const auto world = Lock()) world->SetEase(id_, std::move(curve));
}

void TweenHandle::DoSetDelay(double seconds) {
    if (const auto world = Lock()) world->SetDelay(id_, seconds);
}

void TweenHandle::DoSetLoops(int count, LoopType type) {
    if (const auto world = Lock()) world->SetLoops(id_, count, type);
}

void TweenHandle::DoSetUpdate(bool realTime) {
    if (const auto world = Lock()) world->SetUpdate(id_, realTime);
}

void TweenHandle::DoSetLink(uint64_t link) {
    if (const auto world = Lock()) world->SetLink(id_, link);
}

void TweenHandle::DoSetAutoKill(bool autoKill) {
    if (const auto world = Lock()) world->SetAutoKill(id_, autoKill);
}

// All the On... setters of TweenOptions end here and differ only in the kind they pass.
void TweenHandle::DoSetCallback(detail::TweenCallbackKind kind, TweenCallback callback) {
    if (const auto world = Lock()) world->SetCallback(id_, kind, std::move(callback));
}

}  // namespace archipel::engine
