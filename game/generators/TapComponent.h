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

    bool WasFired() const { return wasFired_; }
    bool IsHolding() const { return isHolding_; }
    float Progress() const;
    float Timer() const { return timer_; }

    void OnHoldStarted();
    // Advances the hold by one frame of `deltaTime` seconds.
    void OnIsHoldingNow(float deltaTime);
    void OnHoldingEnded() { Reset(); }
    void Reset();

    void Load(const nlohmann::json& fields) override;

private:
    float timer_ = 0.f;
    bool isHolding_ = false;
    bool wasFired_ = false;
};

}  // namespace archipel
