/*
 * Pops a marker's content up and away with two tween sequences that are built once and replayed.
 * Content must run before Build, because it records the resting position the tweens use; Show and
 * Hide keep that order. The shown_ flag turns at the start of each move, so a repeated call does
 * not restart the animation.
 */
#include "core/ui/UIWorldSpaceIcon.h"

#include <nlohmann/json.hpp>

#include "core/app/Log.h"
#include "core/ui/UIFields.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

void UIWorldSpaceIcon::Awake() {
    Content();
}

engine::GameObject* UIWorldSpaceIcon::Content() {
    if (resolved_) return content.Get();
    // Set before the lookup, so a failed one is logged once and not tried again.
    resolved_ = true;
    if (!contentPath_.empty()) {
        content = UIFields::Resolve(*this, contentPath_);
        if (!content) Log::Err("UIWorldSpaceIcon: no scene object '" + contentPath_ + "' for content");
    } else if (!content && !gameObject().Children().empty()) {
        content = gameObject().Children().front().get();
    }
    auto* object = content.Get();
    if (object) {
        basePosition_ = object->transform().localPosition;
        // Starts hidden, as the state says.
        object->transform().localScale = {};
        object->SetActive(false);
    }
    return object;
}

void UIWorldSpaceIcon::OnDestroy() {
    engine().Tweens().Kill(InstanceId());
}

void UIWorldSpaceIcon::Build() {
    if (built_) return;
    built_ = true;
    auto& tweens = engine().Tweens();
    engine::Ref<engine::GameObject> target = content;
    auto setScale = [target](engine::Vec3 scale) {
        if (auto* object = target.Get()) object->transform().localScale = scale;
    };
    auto setPosition = [target](engine::Vec3 position) {
        if (auto* object = target.Get()) object->transform().localPosition = position;
    };
    // A base of (0, 1, 0) and a height of 3 give (0, 4, 0). The value is fixed here, so changing
    // height after the build has no effect.
    const engine::Vec3 up = basePosition_ + engine::Vec3{0.f, height, 0.f};
    const engine::Vec3 none{};
    const engine::Vec3 full{1.f, 1.f, 1.f};

    // Both are kept after they finish and replayed from their start.
    show_ = tweens.Sequence();
    show_.Append(tweens.Value(none, full, animDuration, setScale).SetEase(engine::Ease::OutBack))
        .Join(tweens.Value(basePosition_, up, animDuration, setPosition).SetEase(engine::Ease::OutBack))
        .SetAutoKill(false)
        .SetLink(InstanceId());
    show_.Pause();

    hide_ = tweens.Sequence();
    hide_.Append(tweens.Value(up, basePosition_, animDuration, setPosition).SetEase(engine::Ease::InBack))
        .Join(tweens.Value(full, none, animDuration, setScale).SetEase(engine::Ease::InBack))
        .AppendCallback([target] {
            if (auto* object = target.Get()) object->SetActive(false);
        })
        .SetAutoKill(false)
        .SetLink(InstanceId());
    hide_.Pause();
}

void UIWorldSpaceIcon::Show() {
    if (!isEnabled || shown_) return;
    auto* object = Content();
    if (!object) return;
    Build();
    shown_ = true;
    // A running hide must stop first, or both sequences would move the content and the hide's last
    // step would deactivate it.
    hide_.Pause();
    object->SetActive(true);
    show_.Restart();
}

void UIWorldSpaceIcon::Hide() {
    if (!shown_) return;
    // Cleared before the content check, so a marker whose content is gone still becomes hidden.
    shown_ = false;
    if (!Content()) return;
    Build();
    show_.Pause();
    hide_.Restart();
}

}  // namespace archipel
