/*
 * Slides clouds over the screen and away again, with static Show and Hide passing the request to
 * the overlay in `instance`. Each request takes a new transition number, and delayed or completion
 * callbacks that carry an older number do nothing. Cloud tweens are linked to the cloud objects,
 * while the caption tween and delayed calls are linked to this component, so the two groups are
 * killed separately. `clouds_`, `positions` and `targets` share one index per cloud.
 */
#include "core/ui/UIClouds.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/app/Log.h"
#include "core/ui/UIFields.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

namespace {
// The function-local static runs its initialiser once, so many overlays still add a single reset
// hook. The hook clears `instance`, which as a static would otherwise keep pointing to an overlay
// of the earlier run.
void RegisterReset() {
    static const bool registered = [] {
        engine::Engine::AddStaticReset([] { UIClouds::instance = nullptr; });
        return true;
    }();
    (void)registered;
}
}  // namespace

void UIClouds::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    // Checked after the base class has read the fields, because the cloud loops use the cloud's
    // index to read `targets`.
    if (targets.size() != cloudPaths_.size())
        throw engine::FieldError::AtKey("targets", "expected one off-screen point per cloud (" +
                                                       std::to_string(cloudPaths_.size()) + "), found " +
                                                       std::to_string(targets.size()));
}

void UIClouds::Awake() {
    RegisterReset();
    if (!contentPath_.empty()) {
        content_ = UIFields::Resolve(*this, contentPath_);
        if (!content_) Log::Err("UIClouds: no scene object '" + contentPath_ + "' for content");
    }
    if (!captionPath_.empty()) {
        caption_ = UIFields::Resolve(*this, captionPath_);
        if (!caption_) Log::Err("UIClouds: no scene object '" + captionPath_ + "' for txtMiddleText");
    }
    clouds_.clear();
    positions.clear();
    // A path that finds no object still adds an empty reference and a zero position. Skipping it
    // would shift the later clouds against their `targets`.
    for (const auto& path : cloudPaths_) {
        auto* cloud = UIFields::Resolve(*this, path);
        if (!cloud) Log::Err("UIClouds: no scene object '" + path + "' for a cloud");
        clouds_.emplace_back(cloud);
        positions.push_back(cloud ? cloud->transform().localPosition : engine::Vec3{});
    }
    // Load already demands equal counts; this keeps the indexes valid when the component was set
    // up without Load.
    targets.resize(clouds_.size());
}

void UIClouds::OnEnable() {
    RegisterReset();
    instance = this;
}

// The tween callbacks capture `this`, so both tween groups are killed here, and the raised number
// makes any callback that still arrives stale.
void UIClouds::OnDestroy() {
    ++transition_;
    onShown_ = nullptr;
    engine().Tweens().Kill(InstanceId());
    StopClouds();
    // An overlay enabled later may own `instance` by now, and must keep it.
    if (instance == this) instance = nullptr;
}

std::vector<engine::GameObject*> UIClouds::Clouds() const {
    std::vector<engine::GameObject*> out;
    for (const auto& cloud : clouds_) out.push_back(cloud.Get());
    return out;
}

// The content object's own active flag decides when there is one; the transition state is the
// fallback.
bool UIClouds::Visible() const {
    if (auto* content = content_.Get()) return content->ActiveSelf();
    return state_ != State::Hidden;
}

// Averages the clouds' progress by distance. A cloud 25 units from its covering position, with a
// target 100 units away, gives 1 - 25/100 = 0.75; together with one that has arrived the result is
// 0.875. A missing cloud, or one whose two points coincide, counts as covering.
float UIClouds::Coverage() const {
    // Without clouds there is no distance to measure, so coverage jumps to 1 when Shown begins and
    // back to 0 when Hiding ends.
    if (clouds_.empty()) return state_ == State::Shown || state_ == State::Hiding ? 1.f : 0.f;
    float sum = 0.f;
    for (size_t i = 0; i < clouds_.size(); ++i) {
        auto* cloud = clouds_[i].Get();
        const float span = engine::Vec3::Distance(targets[i], positions[i]);
        if (!cloud || span <= 0.f) {
            sum += 1.f;
            continue;
        }
        const float away = engine::Vec3::Distance(cloud->transform().localPosition, positions[i]);
        sum += std::clamp(1.f - away / span, 0.f, 1.f);
    }
    return sum / static_cast<float>(clouds_.size());
}

float UIClouds::CaptionScale() const {
    if (auto* caption = caption_.Get()) return caption->transform().localScale.x;
    return captionScale_;
}

void UIClouds::SetCaptionScale(float scale) {
    captionScale_ = scale;
    if (auto* caption = caption_.Get()) caption->transform().localScale = {scale, scale, scale};
}

void UIClouds::StopClouds() {
    auto* running = engine::Engine::CurrentOrNull();
    if (!running) return;
    for (const auto& cloud : clouds_)
        if (auto* c = cloud.Get()) running->Tweens().Kill(c->InstanceId());
}

// Call this before storing a new `onShown_`, since it clears the old one. A Show interrupted by
// Hide or by another Show therefore never reports completion to its caller.
uint64_t UIClouds::BeginTransition(State state) {
    ++transition_;
    state_ = state;
    onShown_ = nullptr;
    // The caption animation and the pending calls of an unfinished transition go with it.
    engine().Tweens().Kill(InstanceId());
    return transition_;
}

void UIClouds::Show(double duration, std::function<void()> onComplete, double pauseInMiddleDuration,
                    const std::string& customText) {
    // The callback still runs, at once, so a caller that continues its work there does not wait
    // forever.
    if (!instance) {
        Log::Wrn("UIClouds: no cloud overlay in the scene; the transition is skipped");
        if (onComplete) onComplete();
        return;
    }
    instance->DoShow(duration, std::move(onComplete), pauseInMiddleDuration, customText);
}

void UIClouds::Hide(double duration, std::function<void()> onComplete,
                    std::optional<engine::Ease> customEase) {
    if (!instance) {
        Log::Wrn("UIClouds: no cloud overlay in the scene; the transition is skipped");
        if (onComplete) onComplete();
        return;
    }
    instance->DoHide(duration, std::move(onComplete), customEase);
}

void UIClouds::DoShow(double duration, std::function<void()> onComplete, double pauseInMiddleDuration,
                      const std::string& customText) {
    const uint64_t transition = BeginTransition(State::Showing);
    duration_ = std::max(0.0, duration);
    pause_ = std::max(0.0, pauseInMiddleDuration);
    onShown_ = std::move(onComplete);
    captionText_ = customText;
    SetCaptionScale(0.f);
    StopClouds();
    arrived_ = 0;
    auto& tweens = engine().Tweens();
    size_t moving = 0;
    for (size_t i = 0; i < clouds_.size(); ++i) {
        auto* cloud = clouds_[i].Get();
        if (!cloud) continue;
        ++moving;
        // Clouds restart from their off-screen points even if an earlier transition left them
        // halfway.
        cloud->transform().localPosition = targets[i];
        tweens
            .Value(targets[i], positions[i], duration_,
                   [cloud](engine::Vec3 v) { cloud->transform().localPosition = v; })
            .SetEase(easeIn)
            .SetUpdate(true)
            .SetLink(cloud->InstanceId())
            .OnComplete([this, transition] { CloudArrived(transition); });
    }
    // Activated after the clouds were moved off-screen, so the overlay does not appear with them
    // still in covering positions.
    if (auto* content = content_.Get()) content->SetActive(true);
    // Without clouds the screen counts as covered at once.
    if (moving == 0) {
        arrived_ = clouds_.size();
        CloudArrived(transition);
    }
}

// Runs once per arriving cloud and lets the last one through: with three clouds, the first two
// calls return with `arrived_` at 1 and 2, and the third goes on. The clouds still present are
// counted afresh on each call.
void UIClouds::CloudArrived(uint64_t transition) {
    if (transition != transition_) return;
    size_t moving = 0;
    for (const auto& cloud : clouds_)
        if (cloud) ++moving;
    if (moving > 0 && ++arrived_ < moving) return;
    state_ = State::Shown;
    auto& tweens = engine().Tweens();
    // The caption takes half the slide time, so a 0.6 second Show grows it in 0.3 seconds. The
    // completion callback does not wait for it.
    tweens.Value(0.f, 1.f, duration_ * 0.5, [this](float s) { SetCaptionScale(s); })
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(true)
        .SetLink(InstanceId());
    // Taken out of the member before it runs, because the callback may start another Show that
    // stores its own `onShown_`; clearing the member afterwards would lose that one.
    auto callback = std::move(onShown_);
    onShown_ = nullptr;
    if (!callback) return;
    if (pause_ > 0.0) {
        tweens
            .DelayedCall(
                pause_,
                [this, transition, callback] {
                    if (transition == transition_) callback();
                },
                true)
            .SetLink(InstanceId());
    } else {
        callback();
    }
}

void UIClouds::DoHide(double duration, std::function<void()> onComplete,
                      std::optional<engine::Ease> customEase) {
    const uint64_t transition = BeginTransition(State::Hiding);
    duration_ = std::max(0.0, duration);
    auto& tweens = engine().Tweens();
    // Starts from the caption's current scale, so a Hide that comes while the caption is still
    // growing shrinks it without a jump.
    tweens.To([this] { return CaptionScale(); }, [this](float s) { SetCaptionScale(s); }, 0.f, duration_)
        .SetEase(engine::Ease::InBack)
        .SetUpdate(true)
        .SetLink(InstanceId());
    StopClouds();
    const engine::Ease ease = customEase.value_or(easeOut);
    for (size_t i = 0; i < clouds_.size(); ++i) {
        auto* cloud = clouds_[i].Get();
        if (!cloud) continue;
        // Hiding starts from full cover, so clouds caught in the middle of a Show jump to their
        // covering positions first.
        cloud->transform().localPosition = positions[i];
        tweens
            .Value(positions[i], targets[i], duration_,
                   [cloud](engine::Vec3 v) { cloud->transform().localPosition = v; })
            .SetEase(ease)
            .SetUpdate(true)
            .SetLink(cloud->InstanceId());
    }
    // The end is timed by one delayed call of the same length instead of by cloud arrivals, so it
    // also comes when there are no clouds.
    tweens
        .DelayedCall(
            duration_,
            [this, transition, callback = std::move(onComplete)] {
                if (transition != transition_) return;
                state_ = State::Hidden;
                // Deactivated before the callback, which may call Show again; the other order
                // would switch off the overlay that Show had just activated.
                if (auto* content = content_.Get()) content->SetActive(false);
                if (callback) callback();
            },
            true)
        .SetLink(InstanceId());
}

}  // namespace archipel
