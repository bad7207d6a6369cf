/*
 * Plays a list of authored steps as a single timeline of the tween engine. The activation hooks,
 * tag triggers and direct callers meet in StartSeq(), which has Cache() resolve targets and record
 * their start state, then replays an existing timeline or has Build() make one. Within Build(),
 * Prepare() sets the opening state, DoSequence() adds tweens and AddCallbacks() adds what is
 * placed at a computed time. The starting_ flag is raised around the sequence's own SetActive()
 * calls, so OnEnable() does not start it again. Timeline callbacks use copies and engine::Ref
 * handles, since objects can die before they fire.
 */
#include "core/ui/UIAnimSequence.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/ui/Button.h"
#include "core/ui/CanvasGroup.h"
#include "core/ui/UIAnimationClip.h"
#include "core/ui/UIEnumText.h"
#include "core/ui/UIFields.h"
#include "core/ui/UIGraphic.h"
#include "core/ui/UIParticles.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

// ---------------------------------------------------------------- content

void ReadField(engine::FieldReader& reader, const nlohmann::json& value, ActivationStyles& out) {
    reader.ReadNamed(value, out, kActivationStyleNames, "an activation style");
}

void UIAnimSequence::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    if (Delay < 0) throw engine::FieldError::AtKey("Delay", "expected a delay that is not negative");
    for (size_t i = 0; i < Steps.size(); ++i) {
        try {
            Steps[i].Check();
        } catch (const engine::FieldError& e) {
            // Check() knows only its own step, so the step's place is put in front of the pointer:
            // a fault in the third step is reported under /Steps/2.
            throw engine::FieldError({}, "/Steps/" + std::to_string(i) + e.Pointer(), e.What());
        }
    }
}

// ---------------------------------------------------------------- activation

void UIAnimSequence::Awake() {
    // Only click activation needs wiring here; Start() and OnEnable() handle the two other styles
    // that start by themselves.
    if (ActivationStyle != ActivationStyles::OnClick) return;
    auto* button = gameObject().GetComponent<Button>();
    if (!button) button = &gameObject().AddComponent<Button>();
    clickButton_ = button;
    // The listener captures this as a plain pointer, so its id is kept for OnDestroy() to remove
    // it. A button that outlives this component would otherwise call into a dead object.
    clickListener_ = button->AddListener([this] { StartSeq(); });
}

void UIAnimSequence::Start() {
    if (ActivationStyle == ActivationStyles::OnStart) StartSeq();
}

void UIAnimSequence::OnEnable() {
    // Enabled by its own start or by its own timeline: that is not a new start.
    if (ActivationStyle == ActivationStyles::OnEnable && !starting_) StartSeq();
}

void UIAnimSequence::OnDestroy() {
    // The reference is empty for the other activation styles and once the button is gone; there is
    // then nothing to remove.
    if (auto* button = clickButton_.Get()) button->RemoveListener(clickListener_);
    Sequence.Kill();
}

bool UIAnimSequence::OnTriggerSequence(const std::string& tag) {
    // The comparison is exact: an empty tag starts a sequence only if its own tag is empty too,
    // unlike in PlaySequence(), where an empty tag matches every sequence.
    if (SequenceTag != tag) return false;
    StartSeq();
    return true;
}

std::vector<UIAnimSequence*> UIAnimSequence::OnTriggerSequence(engine::GameObject& object,
                                                               const std::string& tag) {
    std::vector<UIAnimSequence*> started;
    // References are collected before anything starts, because a start can activate objects and
    // run callbacks that add or destroy components while the list is still being walked.
    std::vector<engine::Ref<UIAnimSequence>> sequences;
    for (const auto& component : object.Components())
        if (auto* sequence = dynamic_cast<UIAnimSequence*>(component.get())) sequences.emplace_back(sequence);
    for (auto& ref : sequences)
        if (auto* sequence = ref.Get(); sequence && sequence->OnTriggerSequence(tag))
            started.push_back(sequence);
    return started;
}

std::vector<UIAnimSequence*> UIAnimSequence::PlaySequence(engine::GameObject& object,
                                                          const std::string& tag) {
    std::vector<UIAnimSequence*> found;
    object.GetComponentsInChildren<UIAnimSequence>(found, true);
    std::vector<engine::Ref<UIAnimSequence>> sequences(found.begin(), found.end());
    std::vector<UIAnimSequence*> started;
    // A sequence destroyed by the start of an earlier one yields null here and is skipped.
    for (auto& ref : sequences) {
        auto* sequence = ref.Get();
        if (!sequence || (!tag.empty() && sequence->SequenceTag != tag)) continue;
        sequence->StartSeq();
        started.push_back(sequence);
    }
    return started;
}

// ---------------------------------------------------------------- playing

void UIAnimSequence::Cache() {
    // Recording again during or after a play would take animated values for start values, so this
    // runs once until Reset() or a changed step count clears the flag.
    if (isCached) return;
    for (auto& step : Steps) {
        // An object already set from code wins over the authored path.
        if (!step.TargetObject && !step.targetPath.empty())
            step.TargetObject = UIFields::Resolve(*this, step.targetPath);
        if (!step.MoveTarget && !step.moveTargetPath.empty())
            step.MoveTarget = UIFields::Resolve(*this, step.moveTargetPath);
        auto* target = step.TargetObject.Get();
        // All steps are recorded before any of them plays, so two steps on the same object hold
        // the same start values, not the values the first one leaves behind.
        if (target) {
            step.TargetTransform = TransformHelper(target);
            step.StartPosition = step.TargetTransform.LocalPosition();
            step.StartRotation = step.TargetTransform.LocalRotation();
            step.StartScale = step.TargetTransform.LocalScale();
        }
        if (auto* move = step.MoveTarget.Get()) step.MoveTransform = TransformHelper(move);
        step.StartAlphas.clear();
        if (target && step.Has(SequenceTypes::Fade)) {
            // A canvas group on the target takes precedence over graphics, and then
            // IncludeChildren plays no part. Each entry fills either the group or the graphic,
            // never both.
            if (auto* group = target->GetComponent<CanvasGroup>()) {
                step.StartAlphas.push_back({group, {}, group->alpha});
            } else {
                std::vector<UIGraphic*> graphics;
                if (step.IncludeChildren)
                    target->GetComponentsInChildren<UIGraphic>(graphics, true);
                else if (auto* own = target->GetComponent<UIGraphic>())
                    graphics.push_back(own);
                for (auto* graphic : graphics) step.StartAlphas.push_back({{}, graphic, graphic->color.a});
            }
        }
    }
    isCached = true;
}

bool UIAnimSequence::Built() const {
    return built_ && Sequence.IsActive();
}

bool UIAnimSequence::IsPlaying() const {
    return Sequence.IsPlaying();
}

engine::TweenSequence UIAnimSequence::StartSeq() {
    // Steps given after a first start (a sequence made in code starts when it is added): the
    // timeline and the records of the old steps no longer fit.
    if (built_ && Steps.size() != builtStepCount_) {
        // Unlike Reset(), this leaves the targets where they are, so Cache() below records their
        // present state as the new start. Only the number of steps is compared: a step edited in
        // place keeps the old timeline until Reset() is called.
        Sequence.Kill();
        Sequence = {};
        built_ = false;
        isCached = false;
        preparedMap.clear();
    }
    Cache();
    if (!engine().IsAlive(InstanceId()) || gameObject().IsDestroyed()) return {};
    // A refused retrigger still returns the running timeline, so the caller can wait for the play
    // already under way.
    if (!AllowPlaybackRetrigger && IsPlaying()) return Sequence;
    if (ActivateOnBegin && !gameObject().ActiveSelf()) {
        // With the OnEnable style, activation would call StartSeq() again from inside this call;
        // the flag stops that.
        starting_ = true;
        gameObject().SetActive(true);
        starting_ = false;
    }
    // Built() also asks the engine whether the timeline is still active, so one that was killed
    // elsewhere is built anew instead of being restarted.
    if (Built()) {
        // A play still under way is brought to its end with its callbacks first, so its completion
        // handler is not lost when the timeline rewinds.
        if (IsPlaying()) Sequence.Complete(true);
        Sequence.Restart(true);
        return Sequence;
    }
    Build();
    return Sequence;
}

engine::While UIAnimSequence::PlayYieldable() {
    engine::TweenSequence timeline = StartSeq();
    // The condition holds the timeline handle and not this component, so a waiting routine does
    // not reach into the component after it is gone.
    return engine::While{[timeline] { return timeline.IsPlaying(); }};
}

void UIAnimSequence::PreloadSequence(bool deactivateAfter) {
    // This builds the timeline ahead of time, so a later StartSeq() only has to replay it.
    StartSeq();
    Sequence.Complete(false);
    // The flag matters when the object is set active here: with the OnEnable style that would
    // start the sequence just completed.
    starting_ = true;
    gameObject().SetActive(!deactivateAfter);
    starting_ = false;
}

void UIAnimSequence::SetPosition(float position) {
    // This does not build anything, so a StartSeq() or PreloadSequence() must have come before for
    // there to be a timeline to move.
    Sequence.Goto(position);
}

void UIAnimSequence::Skip(bool withCallbacks) {
    Sequence.Complete(withCallbacks);
}

void UIAnimSequence::Reset() {
    if (!built_) return;
    // The timeline goes first, so that no tween writes over the values restored below.
    Sequence.Kill();
    Sequence = {};
    built_ = false;
    preparedMap.clear();
    for (auto& step : Steps) {
        // Transforms and faded alphas are written back. Whether an object was active is not
        // recorded by Cache(), so shown or hidden objects stay as they are.
        if (step.TargetTransform) {
            step.TargetTransform.SetLocalPosition(step.StartPosition);
            step.TargetTransform.SetLocalRotation(step.StartRotation);
            step.TargetTransform.SetLocalScale(step.StartScale);
        }
        for (auto& start : step.StartAlphas) {
            if (auto* group = start.group.Get()) group->alpha = start.alpha;
            if (auto* graphic = start.graphic.Get()) graphic->color.a = start.alpha;
        }
    }
    // The next start records afresh, which also picks up any change made to the targets in the
    // meantime.
    isCached = false;
}

// ---------------------------------------------------------------- building

namespace {

// Writes one alpha to whichever of the group or graphic each entry refers to; entries whose object
// is gone are passed over. Prepare() uses it for all entries of a step, the fade tweens for one
// entry each.
void SetAlphas(const std::vector<UIAnimSequenceStep::StartAlpha>& alphas, float alpha) {
    for (const auto& start : alphas) {
        if (auto* group = start.group.Get()) group->alpha = alpha;
        if (auto* graphic = start.graphic.Get()) graphic->color.a = alpha;
    }
}

}  // namespace

void UIAnimSequence::Build() {
    auto& tweens = engine().Tweens();
    preparedMap.clear();
    Sequence = tweens.Sequence();
    // Without auto-kill the finished timeline stays active, which is what lets Built() hold and
    // StartSeq() replay it.
    Sequence.SetAutoKill(false).SetLink(InstanceId());
    Prepare();
    // Steps are laid out in list order because Append and Join both depend on what was added just
    // before.
    for (auto& step : Steps) DoSequence(step);
    AddCallbacks();
    // A loop count of 0 is played as 1; other values are passed on unchanged.
    Sequence.SetLoops(Loops == 0 ? 1 : Loops, LoopType).SetDelay(Delay).SetUpdate(IsIndependentUpdate);
    engine::Ref<UIAnimSequence> self(this);
    Sequence.OnStart([self] {
        auto* sequence = self.Get();
        if (sequence && sequence->Events.OnSequenceStart) sequence->Events.OnSequenceStart();
    });
    Sequence.OnComplete([self] {
        auto* sequence = self.Get();
        if (!sequence) return;
        // The handler is copied before the call, since it may replace the event or destroy this
        // component while it runs. For the same reason the component is looked up again before it
        // is deactivated.
        if (auto done = sequence->Events.OnSequenceComplete) done();
        if (auto* still = self.Get(); still && still->DisableOnComplete) {
            still->starting_ = true;
            still->gameObject().SetActive(false);
            still->starting_ = false;
        }
    });
    built_ = true;
    builtStepCount_ = Steps.size();
}

// Sets the opening state of each target, so that an object whose step comes late already stands
// ready while earlier steps play: one that fades in from 0 at second 2 is at 0 from the beginning.
// For each target and property the first step that touches it decides. The work is stored in the
// timeline, because StartSeq() replays without calling this again.
void UIAnimSequence::Prepare() {
    std::vector<std::function<void()>> actions;
    engine::Ref<UIAnimSequence> self(this);
    for (auto& step : Steps) {
        auto* target = step.TargetObject.Get();
        if (!target) continue;
        PreparedFlags& flags = preparedMap[target->InstanceId()];
        const TransformHelper helper = step.TargetTransform;
        // Returns true once per flag and target. The reference into the map stays valid because
        // inserting into a std::map does not move its other entries.
        auto first = [&flags](PreparedFlags flag) {
            if (HasFlag(flags, flag)) return false;
            flags = flags | flag;
            return true;
        };
        if ((step.Has(SequenceTypes::Show) || step.Has(SequenceTypes::Hide)) &&
            first(PreparedFlags::Active)) {
            // The opening state is the opposite of what the step will do: an object to be shown
            // starts inactive, one to be hidden starts active.
            const bool startActive = !step.Has(SequenceTypes::Show);
            engine::Ref<engine::GameObject> object(target);
            actions.push_back([self, object, startActive] {
                auto* o = object.Get();
                auto* sequence = self.Get();
                if (!o || !sequence) return;
                sequence->starting_ = true;
                o->SetActive(startActive);
                sequence->starting_ = false;
            });
        }
        // The order of the conditions matters: a To fade also claims the flag, so a later From
        // fade on the same target cannot change the alpha before that first fade has run.
        if (step.Has(SequenceTypes::Fade) && first(PreparedFlags::Alpha) &&
            step.MotionType == MotionTypes::From) {
            const auto alphas = step.StartAlphas;
            const float alpha = step.Alpha;
            actions.push_back([alphas, alpha] { SetAlphas(alphas, alpha); });
        }
        const engine::Vec3 current = helper.LocalPosition();
        if (step.Has(SequenceTypes::Fly) && first(PreparedFlags::Position)) {
            // A From flight opens at its far end. With a direction of (-1, 0, 0), a distance of
            // 2000 and a current x of 100, the object is put at x -1900.
            const engine::Vec3 start =
                step.MotionType == MotionTypes::To
                    ? current
                    : current + TravelDirections[static_cast<size_t>(step.FlyTarget)] * step.TravelDistance;
            actions.push_back([helper, start] { helper.SetLocalPosition(start); });
        }
        // Move shares the Position flag with Fly, so in a step that has both, the flight sets the
        // opening position.
        if (step.Has(SequenceTypes::Move) && first(PreparedFlags::Position)) {
            // Without a move target the object stays put, in line with DoSequence(), which then
            // adds no move tween.
            const engine::Vec3 start = step.MotionType == MotionTypes::To || !step.MoveTransform
                                           ? current
                                           : step.MoveTransform.LocalPosition();
            actions.push_back([helper, start] { helper.SetLocalPosition(start); });
        }
        if (step.Has(SequenceTypes::Scale) && first(PreparedFlags::Scale)) {
            const engine::Vec3 start = step.MotionType == MotionTypes::To ? helper.LocalScale() : step.Scale;
            actions.push_back([helper, start] { helper.SetLocalScale(start); });
        }
        if (step.Has(SequenceTypes::Rotate) && first(PreparedFlags::Rotation)) {
            const engine::Vec3 start =
                step.MotionType == MotionTypes::To ? helper.LocalRotation() : step.Rotation;
            actions.push_back([helper, start] { helper.SetLocalRotation(start); });
        }
    }
    if (actions.empty()) return;
    Sequence.PrependCallback([actions = std::move(actions)] {
        for (const auto& action : actions) action();
    });
}

// Places one tween of a step. TweenSubcount tells whether it is the step's first: that one carries
// the delay and may be appended, and the others join it. A fade over three graphics in an Append
// step thus gives one Append and two Joins, and the count ends at 3.
void UIAnimSequence::AddTween(UIAnimSequenceStep& step, engine::Tween tween, bool isWait) {
    if (step.TweenSubcount == 0 && step.Delay > 0) tween.SetDelay(step.Delay);
    if (!isWait) {
        if (step.CustomEase && step.EaseCurve)
            tween.SetEase(step.EaseCurve);
        else
            tween.SetEase(step.Ease);
    }
    // A count of 1 or less needs no looping; LoopsOnTimeline() applies the same lower bound when
    // Length() works out the time.
    if (step.Loop && step.LoopSettings.LoopCount > 1)
        tween.SetLoops(step.LoopSettings.LoopCount, step.LoopSettings.LoopType);
    if (step.TweenSubcount == 0 && step.Flow == FlowTypes::Append)
        Sequence.Append(tween);
    else
        Sequence.Join(tween);
    ++step.TweenSubcount;
}

void UIAnimSequence::DoSequence(UIAnimSequenceStep& step) {
    // The count must start from 0 on every build, or the first tween would be joined to the step
    // before and lose its delay.
    step.TweenSubcount = 0;
    step.ActiveDelay = step.Delay;
    auto* target = step.TargetObject.Get();
    if (NeedsTarget(step.SequenceType) && !target) return;
    auto& tweens = engine().Tweens();
    const TransformHelper helper = step.TargetTransform;
    const double duration = step.Duration;
    const bool to = step.MotionType == MotionTypes::To;

    if (step.Has(SequenceTypes::Fade)) {
        // Each entry gets its own tween because its recorded alpha may differ: a To fade to 0
        // takes one graphic from 1 to 0 and another from 0.5 to 0.
        for (const auto& start : step.StartAlphas) {
            const float from = to ? start.alpha : step.Alpha;
            const float end = to ? step.Alpha : start.alpha;
            const auto one = std::vector<UIAnimSequenceStep::StartAlpha>{start};
            AddTween(step, tweens.Value(from, end, duration, [one](float a) { SetAlphas(one, a); }), false);
        }
    }
    // The first argument is the recorded place, the second the other end: To travels from first to
    // second, From the other way, back to where the object was recorded.
    auto moveBetween = [&](engine::Vec3 a, engine::Vec3 b) {
        const engine::Vec3 from = to ? a : b;
        const engine::Vec3 end = to ? b : a;
        AddTween(step, tweens.Value(from, end, duration, helper.Setter(ControlTypes::Position)), false);
    };
    if (step.Has(SequenceTypes::Fly))
        moveBetween(
            step.StartPosition,
            step.StartPosition + TravelDirections[static_cast<size_t>(step.FlyTarget)] * step.TravelDistance);
    if (step.Has(SequenceTypes::Move) && step.MoveTransform)
        moveBetween(step.StartPosition, step.MoveTransform.LocalPosition());
    if (step.Has(SequenceTypes::Scale)) {
        const engine::Vec3 from = to ? step.StartScale : step.Scale;
        const engine::Vec3 end = to ? step.Scale : step.StartScale;
        AddTween(step, tweens.Value(from, end, duration, helper.Setter(ControlTypes::Scale)), false);
    }
    if (step.Has(SequenceTypes::Rotate)) {
        const engine::Vec3 from = to ? step.StartRotation : step.Rotation;
        const engine::Vec3 end = to ? step.Rotation : step.StartRotation;
        AddTween(step, tweens.Value(from, end, duration, helper.Setter(ControlTypes::Rotation)), false);
    }
    // Shake and Punch get a getter and not a recorded value, and they act on the property named by
    // ControlType; MotionType has no effect on them.
    if (step.Has(SequenceTypes::Shake)) {
        const bool flat = step.ControlType == ControlTypes::Position;
        AddTween(step,
                 tweens.Shake(helper.Getter(step.ControlType), helper.Setter(step.ControlType), duration,
                              step.Strength, step.Vibrato, step.Randomness, true, flat),
                 false);
    }
    if (step.Has(SequenceTypes::Punch)) {
        AddTween(step,
                 tweens.Punch(helper.Getter(step.ControlType), helper.Setter(step.ControlType), step.Punch,
                              duration, step.Vibrato, static_cast<float>(step.Elasticity)),
                 false);
    }
    if (step.Has(SequenceTypes::Color)) {
        if (auto* graphic = target->GetComponent<UIGraphic>()) {
            engine::Ref<UIGraphic> ref(graphic);
            // Colour is not part of what Cache() records; it is read here, when the timeline is
            // built.
            const UIColor current = graphic->color;
            const UIColor from = to ? current : step.Color;
            const UIColor end = to ? step.Color : current;
            // The tween runs from 0 to 1 and the colours are mixed by that amount, so the step's
            // ease shapes the mix as a whole.
            AddTween(step,
                     tweens.Value(0.f, 1.f, duration,
                                  [ref, from, end](float t) {
                                      if (auto* g = ref.Get()) g->color = UIColor::Lerp(from, end, t);
                                  }),
                     false);
        }
    }
    if (step.Has(SequenceTypes::Wait)) AddTween(step, tweens.Empty(duration), true);
}

// Adds what fires at a moment, at absolute times worked out here because such actions have no
// tween of their own to follow. An Append step closes the group before it and moves the position
// on by the longest Length() in that group. If the first group has lengths 1 and 1.5, an appended
// step with a delay of 0.2 fires at 1.7.
void UIAnimSequence::AddCallbacks() {
    auto& tweens = engine().Tweens();
    engine::Ref<UIAnimSequence> self(this);
    double position = 0.0;
    size_t groupStart = 0;
    for (size_t i = 0; i < Steps.size(); ++i) {
        UIAnimSequenceStep& step = Steps[i];
        // The first step opens the first group whatever its Flow, since there is nothing before it
        // to follow.
        if (i > 0 && step.Flow == FlowTypes::Append) {
            double longest = 0.0;
            for (size_t j = groupStart; j < i; ++j) longest = std::max(longest, Steps[j].Length());
            position += longest;
            groupStart = i;
        }
        auto* target = step.TargetObject.Get();
        if (NeedsTarget(step.SequenceType) && !target) continue;
        const double at = position + step.Delay;
        engine::Ref<engine::GameObject> object(target);
        const TransformHelper helper = step.TargetTransform;

        auto setActive = [self, object](bool active) {
            return [self, object, active] {
                auto* o = object.Get();
                auto* sequence = self.Get();
                if (!o) return;
                // Toggling its own object from its timeline is no new start of this sequence.
                if (sequence) sequence->starting_ = true;
                o->SetActive(active);
                // Looked up again because SetActive() can run code that destroys this component.
                if (auto* still = self.Get()) still->starting_ = false;
            };
        };
        if (step.Has(SequenceTypes::Show)) Sequence.InsertCallback(at, setActive(true));
        if (step.Has(SequenceTypes::Hide)) Sequence.InsertCallback(at, setActive(false));
        if (step.Has(SequenceTypes::ResetPosition)) {
            const engine::Vec3 start = step.StartPosition;
            Sequence.InsertCallback(at, [helper, start] { helper.SetLocalPosition(start); });
        }
        if (step.Has(SequenceTypes::ResetRotation)) {
            const engine::Vec3 start = step.StartRotation;
            Sequence.InsertCallback(at, [helper, start] { helper.SetLocalRotation(start); });
        }
        if (step.Has(SequenceTypes::ResetScale)) {
            const engine::Vec3 start = step.StartScale;
            Sequence.InsertCallback(at, [helper, start] { helper.SetLocalScale(start); });
        }
        if (step.Has(SequenceTypes::Sequence)) {
            const std::string tag = step.SequenceTag;
            // Only sequences on the target object itself are triggered, not those below it.
            Sequence.InsertCallback(at, [object, tag] {
                if (auto* o = object.Get()) OnTriggerSequence(*o, tag);
            });
        }
        if (step.Has(SequenceTypes::Event)) {
            // Read when it fires, so that code may give the event after the timeline is built.
            Sequence.InsertCallback(at, [self, i] {
                auto* sequence = self.Get();
                if (!sequence || i >= sequence->Steps.size()) return;
                if (auto call = sequence->Steps[i].Event.Event) call();
            });
        }
        if (step.Has(SequenceTypes::Particle)) {
            const bool children = step.IncludeChildren;
            // The particle systems are looked up when the callback fires, so ones added after the
            // build are played too.
            Sequence.InsertCallback(at, [object, children] {
                auto* o = object.Get();
                if (!o) return;
                std::vector<UIParticles*> systems;
                if (children)
                    o->GetComponentsInChildren<UIParticles>(systems, true);
                else if (auto* own = o->GetComponent<UIParticles>())
                    systems.push_back(own);
                for (auto* system : systems) system->Play();
            });
        }
        if (step.Has(SequenceTypes::Animation)) {
            // A clip needs a span of time, so this is a tween and not a callback. It is linear
            // regardless of the step's Ease, so the clip is sampled at an even pace.
            Sequence.Insert(at,
                            tweens
                                .Value(0.f, 1.f, step.Duration,
                                       [object](float t) {
                                           auto* o = object.Get();
                                           if (auto* clip = o ? o->GetComponent<UIAnimationClip>() : nullptr)
                                               clip->Sample(t);
                                       })
                                .SetEase(engine::Ease::Linear));
        }
    }
}

}  // namespace archipel
