/*
 * Small scene components of a building: a scale bounce, a switch that hides another object while
 * this one is enabled, and a tint for road pieces. With caching on, the bounce builds its tween
 * sequence once and replays it while it is still active; otherwise every Play builds a new one.
 */
#include "game/generators/BuildingParts.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "engine/TransformTweens.h"
#include "engine/TweenEngine.h"

namespace archipel {

void BuildingClaimAnimation::Play(int index) {
    lastIndex_ = index;
    // Read only before the first build. A later Play may come in mid-bounce, and taking that scale
    // as the rest scale would make the part drift in size.
    if (!built_) restScale_ = transform().localScale;
    if (!built_ || !cache || !sequence_.IsActive()) {
        if (sequence_.IsActive()) sequence_.Kill();
        transform().localScale = restScale_;
        engine::Ref<BuildingClaimAnimation> self(this);
        auto& tweens = engine().Tweens();
        auto punch = engine::PunchLocalScale(tweens, gameObject(), engine::Vec3{force, force, force},
                                             jumpUpDuration, 10, 1.f)
                         .SetEase(jumpUpEase);
        sequence_ = tweens.Sequence();
        // Auto-kill is off so that the finished sequence stays and the next Play can restart it.
        sequence_.Append(punch).SetAutoKill(false).SetLink(InstanceId());
        // Rewinds itself when complete, ready for the next play.
        sequence_.OnComplete([self] {
            if (auto* me = self.Get()) {
                me->sequence_.Rewind();
                me->transform().localScale = me->restScale_;
            }
        });
        built_ = true;
    }
    sequence_.Restart();
}

void BuildingClaimAnimation::OnDestroy() {
    if (sequence_.IsActive()) sequence_.Kill();
}

void DisableOtherElement::OnEnable() {
    if (auto* other = engine().FindObject(objToDisable)) {
        wasActive_ = other->ActiveSelf();
        other->SetActive(false);
    }
}

void DisableOtherElement::OnDisable() {
    if (auto* other = engine().FindObject(objToDisable)) other->SetActive(wasActive_);
}

void RoadComponent::OnEnable() {
    if (mat.empty()) return;
    if (auto* look = gameObject().GetComponent<engine::SpriteRenderer>())
        look->color = engine::SpriteRenderer::ParseColor(mat);
}

}  // namespace archipel
