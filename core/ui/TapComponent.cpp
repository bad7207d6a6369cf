/*
 * Runs the listeners of taps and of completed holds. OnHoldStarted arms a hold, OnIsHoldingNow
 * adds frame time until it fires once, and Reset disarms it.
 */
#include "core/ui/TapComponent.h"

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
    // A zero or negative duration counts as complete, which also avoids dividing by zero.
    if (!(minHoldDuration > 0.f)) return 1.f;
    return std::clamp(timer / minHoldDuration, 0.f, 1.f);
}

void InputHoldComponent::OnHoldStarted() {
    if (!IsEnabled) return;
    isHolding = true;
    wasFired = false;
    timer = 0.f;
}

void InputHoldComponent::OnIsHoldingNow(float deltaTime) {
    if (wasFired || !isHolding) return;
    timer += deltaTime;
    if (timer >= minHoldDuration) {
        // Set before the listeners run, so a Reset called by one of them is not overwritten.
        wasFired = true;
        const auto listeners = OnHoldingActivated;
        for (const auto& listener : listeners)
            if (listener) listener();
    }
}

void InputHoldComponent::Reset() {
    timer = 0.f;
    isHolding = false;
    wasFired = false;
}

}  // namespace archipel
