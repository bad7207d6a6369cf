#pragma once

#include "core/ui/WindowTween.h"

namespace archipel {

// Shows a window by growing it from nothing while it fades in quickly; hides it by shrinking and
// fading it out.
class WindowScaleTween : public engine::ComponentOf<WindowScaleTween, WindowTween> {
protected:
    engine::TweenSequence GetInSequence() override;
    engine::TweenSequence GetOutSequence() override;
    void Prepare(bool in) override;
};

}  // namespace archipel
