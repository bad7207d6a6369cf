/*
 * Calls tap listeners and times holds on world objects. A hold runs from OnHoldStarted through
 * repeated OnIsHoldingNow calls to Reset, and wasFired_ limits it to one firing per start.
 */
#include "game/generators/TapComponent.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace archipel {

void TapComponent::Tap() {
    // A listener may add or remove listeners: call a copy.
    const auto listeners = onTap;
    for (const auto& listener : listeners)
        if (listener) listener();
}

float InputHoldComponent::Progress() const {
    // A zero, negative or NaN duration counts as complete, which also keeps the division below
    // from dividing by zero.
    if (!(minHoldDuration > 0.f)) return 1.f;
    return std::clamp(timer_ / minHoldDuration, 0.f, 1.f);
}

void InputHoldComponent::OnHoldStarted() {
    if (!IsEnabled) return;
    isHolding_ = true;
    wasFired_ = false;
    timer_ = 0.f;
}

void InputHoldComponent::OnIsHoldingNow(float deltaTime) {
    if (wasFired_ || !isHolding_) return;
    timer_ += deltaTime;
    if (timer_ >= minHoldDuration) {
        // Set before the listeners run, so one that re-enters this method cannot fire them twice.
        wasFired_ = true;
        const auto listeners = OnHoldingActivated;
        for (const auto& listener : listeners)
            if (listener) listener();
    }
}

void InputHoldComponent::Reset() {
    timer_ = 0.f;
    isHolding_ = false;
    wasFired_ = false;
}

void InputHoldComponent::Load(const nlohmann::json& fields) {
    minHoldDuration = fields.value("minHoldDuration", minHoldDuration);
    IsEnabled = fields.value("IsEnabled", IsEnabled);
}

}  // namespace archipel
