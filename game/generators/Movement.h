#pragma once

#include <functional>

#include "core/app/MonoBase.h"
#include "engine/Math.h"

namespace archipel {

// Eases its object toward a target, covering twice the remaining distance per second, and calls
// back once it is close.
class Movement : public engine::ComponentOf<Movement, MonoBase> {
public:
    void Move(const engine::Vec3& target, std::function<void()> onComplete);
    bool HasTarget() const { return hasTarget_; }

protected:
    void Update() override;

private:
    engine::Vec3 target_;
    bool hasTarget_ = false;
    std::function<void()> onComplete_;
};

}  // namespace archipel
