#include "core/ui/WindowTween.h"

#include <nlohmann/json.hpp>

#include "core/ui/CanvasGroup.h"
#include "core/ui/UIFields.h"
#include "engine/Engine.h"

namespace archipel {

void WindowTween::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    if (durationIn < 0)
        throw engine::FieldError::AtKey("durationIn", "expected a duration that is not negative");
    if (durationOut < 0)
        throw engine::FieldError::AtKey("durationOut", "expected a duration that is not negative");
}

CanvasGroup& WindowTween::Group() {
    if (auto* group = gameObject().GetComponent<CanvasGroup>()) return *group;
    return gameObject().AddComponent<CanvasGroup>();
}

void WindowTween::Play(bool in, std::function<void()> onComplete) {
    // The interrupted play is dropped with its completion, before its timeline may be killed below.
    if (currentSequence.IsActive()) currentSequence.Pause();
    currentSequence = {};
    completion_ = nullptr;
    isPlaying = true;
    Prepare(in);

    engine::TweenSequence& slot = in ? inSquence : outSequence;
    if (!autoCache || !slot.IsActive()) {
        // A timeline that is not reused is dropped before its successor is built.
        if (slot.IsActive()) slot.Kill();
        slot = in ? GetInSequence() : GetOutSequence();
        const bool disposeWhenDone = !in && !autoCache;
        const uint64_t id = slot.Id();
        slot.SetAutoKill(disposeWhenDone)
            .SetUpdate(true)
            .SetLink(InstanceId())
            .OnComplete([this, id] { Ended(id); })
            // A timeline killed from outside still ends the animation, so the window is not left
            // half open or half closed for good.
            .OnKill([this, id] { Ended(id); });
    }
    completion_ = std::move(onComplete);
    currentSequence = slot;
    currentSequence.Restart();
}

void WindowTween::OnDestroy() {
    // The timelines call back into this component; they go with it, without their completions.
    completion_ = nullptr;
    isPlaying = false;
    currentSequence = {};
    inSquence.Kill();
    outSequence.Kill();
}

void WindowTween::Ended(uint64_t sequenceId) {
    if (!isPlaying || currentSequence.Id() != sequenceId) return;
    isPlaying = false;
    currentSequence = {};
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion();
}

}  // namespace archipel
