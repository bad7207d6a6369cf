/*
 * Gives the in and out slides separate start and end positions, so a window can leave by another
 * side than it came in.
 */
#pragma once

#include "core/ui/WindowTween.h"
#include "engine/Math.h"

namespace archipel {

// Shows and hides a window by sliding it between authored local positions.
class WindowMoveTween : public engine::ComponentOf<WindowMoveTween, WindowTween> {
public:
    engine::Vec3 startPositionIn;
    engine::Vec3 endPositionIn;
    engine::Vec3 startPositionOut;
    engine::Vec3 endPositionOut;

    template <class V>
    void Fields(V& v) {
        // Visits the inherited durations, easings and autoCache too; without this call they would
        // not be read for this type.
        WindowTween::Fields(v);
        v("startPositionIn", startPositionIn);
        v("endPositionIn", endPositionIn);
        v("startPositionOut", startPositionOut);
        v("endPositionOut", endPositionOut);
    }

protected:
    engine::TweenSequence GetInSequence() override;
    engine::TweenSequence GetOutSequence() override;
    void Prepare(bool in) override;
};

}  // namespace archipel
