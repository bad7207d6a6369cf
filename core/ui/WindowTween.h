#pragma once

#include <cstdint>
#include <functional>

#include "core/app/MonoBase.h"
#include "engine/Easing.h"
#include "engine/TweenSequence.h"

namespace archipel {

class CanvasGroup;

// The show and hide animation of a window, on the window's object. Subclasses build the two
// timelines; this base plays them, caches them when asked, and reports the end. The animations
// run on real time, so windows open and close at the same pace whatever the game speed.
class WindowTween : public engine::ComponentOf<WindowTween, MonoBase> {
public:
    // Keep the built timelines and replay them instead of building new ones.
    bool autoCache = false;
    float durationIn = 0.3f;
    float durationOut = 0.3f;
    engine::Ease easeIn = engine::Ease::OutQuad;
    engine::Ease easeOut = engine::Ease::OutQuad;

    engine::TweenSequence inSquence;
    engine::TweenSequence outSequence;
    engine::TweenSequence currentSequence;
    bool isPlaying = false;

    bool IsPlaying() const { return isPlaying; }

    // Plays the show (in) or hide animation from its start; `onComplete` runs when it has played
    // to its end. A play interrupts the one running, whose completion is then never called.
    void Play(bool in, std::function<void()> onComplete = {});
    void PlayIn(std::function<void()> onComplete = {}) { Play(true, std::move(onComplete)); }
    void PlayOut(std::function<void()> onComplete = {}) { Play(false, std::move(onComplete)); }

    template <class V>
    void Fields(V& v) {
        v("autoCache", autoCache);
        v("durationIn", durationIn);
        v("durationOut", durationOut);
        v("easeIn", easeIn);
        v("easeOut", easeOut);
    }
    void Load(const nlohmann::json& fields) override;

protected:
    virtual engine::TweenSequence GetInSequence() = 0;
    virtual engine::TweenSequence GetOutSequence() = 0;
    // Puts the window in the starting state of a direction, before every play (also of a cached
    // timeline, which is not built again).
    virtual void Prepare(bool /*in*/) {}

    // The window's own canvas group, added when the object has none.
    CanvasGroup& Group();

    void OnDestroy() override;

private:
    void Ended(uint64_t sequenceId);

    std::function<void()> completion_;
};

}  // namespace archipel
