/*
 * Forwards finger taps as Events::OnInputTap while the UI event system is enabled, and lets
 * BlockInput switch that system, so one flag governs both.
 */
#include "core/app/InputManager.h"

#include "core/app/Events.h"
#include "engine/Gestures.h"

namespace archipel {

engine::UIEventSystem* InputManager::System() {
    if (!system_) system_ = engine().EventSystem();
    return system_;
}

void InputManager::Awake() {
    tapListener_ = engine().Gestures().OnFingerTap([this](const engine::Finger& finger) { OnTap(finger); });
}

void InputManager::OnDestroy() {
    // The listener captures this, so it must be removed before the object goes.
    engine().Gestures().Remove(tapListener_);
}

void InputManager::OnTap(const engine::Finger& finger) {
    auto* system = System();
    if (!system || !system->enabled) return;
    Events::OnInputTap.Raise(finger);
}

void InputManager::BlockInput(bool block) {
    auto* system = System();
    if (!system) return;
    system->enabled = !block;
    // Raised on every call that finds an event system, even when the state does not change.
    Events::OnInputBlocked.Raise(block);
}

}  // namespace archipel
