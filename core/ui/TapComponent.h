#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/app/MonoBase.h"

namespace archipel {

// A world tap target: the tap routing invokes its listeners when a tap hits its collider.
class TapComponent : public engine::ComponentOf<TapComponent, MonoBase> {
public:
    std::vector<std::function<void()>> onTap;

    void Tap();
};

// A hold target on a world object: a finger held on it for `minHoldDuration` (after the tap
// controller's start delay) fires its listeners once per press.
class InputHoldComponent : public engine::ComponentOf<InputHoldComponent, MonoBase> {
public:
    float minHoldDuration = 1.f;
    bool IsEnabled = true;
    std::vector<std::function<void()>> OnHoldingActivated;

    bool WasFired() const { return wasFired; }
    bool IsHolding() const { return isHolding; }
    float Progress() const;
    float Timer() const { return timer; }

    void OnHoldStarted();
    // Advances the hold by one frame of `deltaTime` seconds.
    void OnIsHoldingNow(float deltaTime);
    void OnHoldingEnded() { Reset(); }
    void Reset();

    template <class V>
    void Fields(V& v) {
        v("minHoldDuration", minHoldDuration);
        v("IsEnabled", IsEnabled);
    }

    // --- run time
    float timer = 0.f;
    bool isHolding = false;
    bool wasFired = false;
};

}  // namespace archipel
