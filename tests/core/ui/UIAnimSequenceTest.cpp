/*
 * Plays short animation timelines on a small widget tree and checks when their callbacks fire and
 * what they leave on the target. The fixture builds a panel with a child target; its helpers make
 * steps, put them into a sequence on the panel and start it. Record adds a name and the time since
 * `started` to `fired`, and ExpectFired compares that list with the expected one, order included.
 * A timing test therefore builds the sequence, calls Start, steps frames with RunFor and compares.
 * Other tests read the target's alpha, position, scale or colour instead, at moments worked out
 * from the step lengths.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/ui/CanvasGroup.h"
#include "core/ui/UIAnimSequence.h"
#include "core/ui/UIGraphic.h"
#include "core/ui/UIParticles.h"
#include "core/ui/UIRect.h"
#include "tests/core/ui/WidgetFixture.h"

namespace archipel {
namespace u_i_anim_sequence_test {

using namespace uitest;
using Types = SequenceTypes;

// Frames of 1/16 s; a callback records the time since the sequence was started, at the end of the
// frame that fired it (the first frame of a timeline fires what sits at its start).
class UIAnimSequenceTest : public WidgetTest {
protected:
    // The start position is off the origin, so a position reset that wrote zeros would fail the
    // later checks for 10 and 20.
    UIAnimSequenceTest() {
        root = &Object("Panel");
        target = &engine.CreateObject("Target", root);
        rect = &target->AddComponent<UIRect>();
        rect->anchoredPosition = {10.f, 20.f};
    }

    // Set up while its object is inactive, as a scene would build it.
    UIAnimSequence& Sequence(std::vector<UIAnimSequenceStep> steps, bool retrigger = true) {
        root->SetActive(false);
        auto& sequence = root->AddComponent<UIAnimSequence>();
        // Without an activation style the SetActive(true) below does not start the timeline, so
        // time zero is the moment a test calls Start.
        sequence.ActivationStyle = ActivationStyles::None;
        sequence.AllowPlaybackRetrigger = retrigger;
        sequence.Steps = std::move(steps);
        sequence.Events.OnSequenceComplete = [this] { Record("complete"); };
        root->SetActive(true);
        return sequence;
    }
    // A step that waits `duration` and fires an event named `name` at its place on the timeline.
    UIAnimSequenceStep Marker(const std::string& name, float duration, FlowTypes flow = FlowTypes::Append,
                              float delay = 0.f) {
        UIAnimSequenceStep step;
        // The flags combine: the wait gives the step its length, and the event fires where the
        // step begins, after the step's own delay.
        step.SequenceType = Types::Wait | Types::Event;
        step.Duration = duration;
        step.Flow = flow;
        step.Delay = delay;
        step.Event.Event = [this, name] { Record(name); };
        return step;
    }
    UIAnimSequenceStep On(Types type, float duration = 1.f) {
        UIAnimSequenceStep step;
        step.SequenceType = type;
        step.TargetObject = target;
        step.Duration = duration;
        return step;
    }
    void Start(UIAnimSequence& sequence) {
        // The clock is read before StartSeq because restarting a playing sequence fires its
        // remaining callbacks inside that call, and those must be counted from the new start.
        started = engine.Time().time;
        sequence.StartSeq();
    }
    void Record(const std::string& name) { fired.emplace_back(name, engine.Time().time - started); }
    // Rounds to the nearest whole frame, so 1.5 s becomes 24 frames; adding 0.5 keeps the cast
    // from dropping a frame when the product falls just under a whole number.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds * 16 + 0.5)); }
    void ExpectFired(const std::vector<std::pair<std::string, double>>& expected) {
        // The sizes must match before the loop indexes `fired`. A fatal failure here leaves only
        // this helper; the test that called it goes on.
        ASSERT_EQ(fired.size(), expected.size()) << Fired();
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(fired[i].first, expected[i].first) << Fired();
            EXPECT_NEAR(fired[i].second, expected[i].second, 1e-9) << fired[i].first;
        }
    }
    std::string Fired() const {
        std::string out;
        for (const auto& [name, at] : fired) out += fmt::format("{}@{} ", name, at);
        return out;
    }

    // A callback at time 0 is recorded after the first frame has advanced the clock, hence at 1/16
    // s and not at 0.
    static constexpr double kFirst = 1.0 / 16;
    engine::GameObject* root = nullptr;
    engine::GameObject* target = nullptr;
    UIRect* rect = nullptr;
    double started = 0.0;
    std::vector<std::pair<std::string, double>> fired;
};

// Each step begins where the one before it ends: lengths 1, 2 and 1 put the callbacks at 0, 1 and
// 3, and completion at 4.
TEST_F(UIAnimSequenceTest, AppendedStepsPlaceTheirCallbacksOneAfterAnother) {
    auto& sequence = Sequence({Marker("a", 1), Marker("b", 2), Marker("c", 1)});
    Start(sequence);
    RunFor(5);
    ExpectFired({{"a", kFirst}, {"b", 1}, {"c", 3}, {"complete", 4}});
}

// A joined step shares the start of the step before it. Here a and b start at 0 and c at 0.25,
// ending at 1, 2 and 0.75, so d begins at 2, the latest of these ends, and completion follows at
// 3.
TEST_F(UIAnimSequenceTest, JoinedStepsRunTogetherAndTheNextWaitsForTheLongest) {
    auto& sequence = Sequence({Marker("a", 1), Marker("b", 2, FlowTypes::Join),
                               Marker("c", 0.5, FlowTypes::Join, 0.25), Marker("d", 1)});
    Start(sequence);
    RunFor(4);
    ExpectFired({{"a", kFirst}, {"b", kFirst}, {"c", 0.25}, {"d", 2}, {"complete", 3}});
}

// Three loops of 0.5 s take 1.5 s, and the delay of b adds 0.5 s, so b fires at 2 and the end
// comes at 3. The looped step still fires its event once, not once per loop.
TEST_F(UIAnimSequenceTest, DelaysAndLoopsCountTowardsTheNextStep) {
    auto looped = Marker("a", 0.5);
    looped.Loop = true;
    looped.LoopSettings.LoopCount = 3;
    auto& sequence = Sequence({looped, Marker("b", 1, FlowTypes::Append, 0.5)});
    Start(sequence);
    RunFor(4);
    ExpectFired({{"a", kFirst}, {"b", 2}, {"complete", 3}});
}

TEST_F(UIAnimSequenceTest, StartingAPlayingSequenceCompletesAndRestartsIt) {
    auto& sequence = Sequence({Marker("a", 1), Marker("b", 2), Marker("c", 1)});
    Start(sequence);
    RunFor(1.5);
    ASSERT_TRUE(sequence.IsPlaying());
    // At 1.5 s only a and b have fired. The second start first runs the old timeline to its end,
    // so c and the completion are recorded at 0, and then the new run begins.
    Start(sequence);
    ExpectFired({{"a", kFirst}, {"b", 1}, {"c", 0}, {"complete", 0}});
    fired.clear();
    RunFor(5);
    ExpectFired({{"a", kFirst}, {"b", 1}, {"c", 3}, {"complete", 4}});
}

TEST_F(UIAnimSequenceTest, WithoutRetriggerStartingAPlayingSequenceDoesNothing) {
    auto& sequence = Sequence({Marker("a", 1), Marker("b", 2)}, false);
    Start(sequence);
    RunFor(1.5);
    const double first = started;
    // StartSeq is called directly, not through Start, so that the recorded times still count from
    // the first start. An ignored call leaves completion at 3 s; a restart would have added a
    // second a and b.
    sequence.StartSeq();
    started = first;
    RunFor(3);
    ExpectFired({{"a", kFirst}, {"b", 1}, {"complete", 3}});
    // Once it has ended it starts again.
    fired.clear();
    Start(sequence);
    RunFor(0.5);
    ExpectFired({{"a", kFirst}});
}

// The target must wait in the state of the first step that touches it. If the second fade also
// prepared the object, its 0.7 would overwrite the 0.2 that has to show during the one-second
// delay.
TEST_F(UIAnimSequenceTest, OnlyTheFirstStepOnAnObjectPreparesIt) {
    auto& group = target->AddComponent<CanvasGroup>();
    group.alpha = 1.f;
    auto later = On(Types::Fade, 1);
    later.MotionType = MotionTypes::From;
    later.Alpha = 0.2f;
    later.Delay = 1;
    later.Ease = engine::Ease::Linear;
    auto last = On(Types::Fade, 1);
    last.MotionType = MotionTypes::From;
    last.Alpha = 0.7f;
    last.Ease = engine::Ease::Linear;
    auto& sequence = Sequence({later, last});
    Start(sequence);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(group.alpha, 0.2f) << "waits at the first fade's alpha, not the second's";
    RunFor(1);
    // At 1.5 s the first fade is halfway between 0.2 and the original alpha of 1: 0.2 + 0.8 * 0.5
    // = 0.6.
    EXPECT_NEAR(group.alpha, 0.6f, 1e-4);
    RunFor(1);
    // At 2.5 s the second fade is halfway too: 0.7 + 0.3 * 0.5 = 0.85.
    EXPECT_NEAR(group.alpha, 0.85f, 1e-4) << "the second fade starts from its own alpha";
    RunFor(1);
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
}

TEST_F(UIAnimSequenceTest, ShowFlyAndResetPutTheTargetWhereTheStepsSay) {
    auto show = On(Types::Show, 0);
    auto fly = On(Types::Fly, 1);
    fly.MotionType = MotionTypes::From;
    fly.FlyTarget = FlyDirections::Left;
    fly.TravelDistance = 100;
    fly.Ease = engine::Ease::Linear;
    // Joined to the show step of zero length, the flight starts at 0, so the target is switched on
    // and moving in the same frame.
    fly.Flow = FlowTypes::Join;
    auto hide = On(Types::Hide | Types::ResetPosition, 0);
    auto& sequence = Sequence({show, fly, hide});
    Start(sequence);
    Frames(1);
    EXPECT_TRUE(target->ActiveSelf());
    // One linear frame of sixteen has passed, which puts x at 10 - 100 + 6.25 = -83.75.
    EXPECT_NEAR(rect->anchoredPosition.x, 10.f - 100.f + 100.f / 16, 1e-3) << "flies in from the left";
    RunFor(0.5);
    EXPECT_NEAR(rect->anchoredPosition.x, 10.f - 100.f * (1 - 9.0 / 16), 1e-3);
    // This passes the end of the flight at 1 s, where the appended step hides the target and puts
    // back the position it had before the sequence ran.
    RunFor(1);
    EXPECT_FALSE(target->ActiveSelf());
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 10.f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 20.f);

    // Replaying starts hidden again and shows the target at its start.
    target->SetActive(true);
    Start(sequence);
    Frames(1);
    EXPECT_TRUE(target->ActiveSelf());
    EXPECT_LT(rect->anchoredPosition.x, 0.f);
}

// Steps of motion type To end on the value they are given, and both have finished after 1 s. The
// particle flag shares the step with the scale and plays the particles once.
TEST_F(UIAnimSequenceTest, ScaleColourAndParticles) {
    auto& graphic = target->AddComponent<UIGraphic>();
    auto& particles = target->AddComponent<UIParticles>();
    auto scale = On(Types::Scale | Types::Particle, 0.5);
    scale.MotionType = MotionTypes::To;
    scale.Scale = {2.f, 2.f, 2.f};
    auto colour = On(Types::Color, 0.5);
    colour.MotionType = MotionTypes::To;
    colour.Color = *UIColor::Parse("#FF0000");
    auto& sequence = Sequence({scale, colour});
    Start(sequence);
    RunFor(2);
    EXPECT_EQ(target->transform().localScale, (engine::Vec3{2.f, 2.f, 2.f}));
    EXPECT_EQ(graphic.color.ToHex(), "#FF0000");
    EXPECT_EQ(particles.playCount, 1);

    // Reset brings back the scale from before the sequence and clears `isCached`, so captured
    // start values do not outlive it.
    sequence.Reset();
    EXPECT_EQ(target->transform().localScale, (engine::Vec3{1.f, 1.f, 1.f}));
    EXPECT_FALSE(sequence.isCached);
}

TEST_F(UIAnimSequenceTest, TriggerStepStartsTheTaggedSequencesOfItsTarget) {
    // The two sequences are added and given their steps while the target is off, as the Sequence
    // helper does for the panel.
    target->SetActive(false);
    auto& tagged = target->AddComponent<UIAnimSequence>();
    tagged.ActivationStyle = ActivationStyles::None;
    tagged.SequenceTag = "pop";
    tagged.Steps = {Marker("tagged", 1)};
    auto& other = target->AddComponent<UIAnimSequence>();
    other.ActivationStyle = ActivationStyles::None;
    other.SequenceTag = "other";
    other.Steps = {Marker("other", 1)};
    target->SetActive(true);
    auto trigger = On(Types::Sequence, 0);
    trigger.SequenceTag = "pop";
    auto& sequence = Sequence({Marker("first", 1), trigger});
    Start(sequence);
    RunFor(3);
    // The trigger has no length, so the outer sequence completes at 1 s without waiting for the
    // one it started, whose first callback comes one frame later. The sequence tagged "other"
    // stays silent, and the tagged one adds no second "complete" because it has no completion
    // callback.
    ExpectFired({{"first", kFirst}, {"complete", 1}, {"tagged", 1 + kFirst}});
    // The return value holds the sequences that matched the tag, here one of the two on the
    // target.
    EXPECT_EQ(UIAnimSequence::PlaySequence(*target, "other").size(), 1u);
}

TEST_F(UIAnimSequenceTest, OnEnableStartsEachTimeAndDisableOnCompleteHidesTheObject) {
    auto& object = Object("Toast");
    object.SetActive(false);
    auto& sequence = object.AddComponent<UIAnimSequence>();
    // The activation style keeps its default, under which the sequence starts whenever its object
    // is switched on. Hiding the object at the end is what lets the next SetActive(true) count as
    // a new activation.
    sequence.DisableOnComplete = true;
    sequence.Steps = {Marker("shown", 0.5)};
    started = engine.Time().time;
    object.SetActive(true);
    RunFor(1);
    EXPECT_FALSE(object.ActiveSelf());
    ASSERT_EQ(fired.size(), 1u);
    started = engine.Time().time;
    object.SetActive(true);
    RunFor(1);
    EXPECT_EQ(fired.size(), 2u);
}

// The start with an empty step list must not fix an empty timeline for good; the next start has to
// build from the current steps.
TEST_F(UIAnimSequenceTest, StepsGivenAfterTheFirstStartAreUsedOnTheNext) {
    // Added to an active object, a sequence starts at once, before code gives it its steps.
    auto& sequence = Object("Made").AddComponent<UIAnimSequence>();
    sequence.Steps = {Marker("late", 1)};
    Start(sequence);
    RunFor(0.5);
    ExpectFired({{"late", kFirst}});
}

TEST_F(UIAnimSequenceTest, StepsAreReadFromContent) {
    auto step = UIAnimSequenceStep::Read(json{{"SequenceType", "Fade|Wait"},
                                              {"TargetObject", "Target"},
                                              {"Flow", "Join"},
                                              {"Duration", 0.5},
                                              {"Ease", "OutBack"},
                                              {"MotionType", "To"},
                                              {"Color", "#00FF00"},
                                              {"LoopSettings", {{"LoopCount", 2}, {"LoopType", "Yoyo"}}}});
    EXPECT_EQ(step.SequenceType, Types::Fade | Types::Wait);
    // Reading keeps the target as a path string; no scene is needed to read a step.
    EXPECT_EQ(step.targetPath, "Target");
    EXPECT_EQ(step.Flow, FlowTypes::Join);
    EXPECT_EQ(step.Ease, engine::Ease::OutBack);
    EXPECT_EQ(step.LoopSettings.LoopType, engine::LoopType::Yoyo);
    // The flags may also be given as a number, and the fields left out here are optional.
    EXPECT_EQ(UIAnimSequenceStep::Read(json{{"SequenceType", 1024 | 2048}}).SequenceType,
              Types::Wait | Types::Event);
    // An unknown flag fails the whole step even beside a valid one, so a misspelt name in content
    // is not silently dropped.
    EXPECT_THROW(UIAnimSequenceStep::Read(json{{"SequenceType", "Fade|Spin"}}), engine::ContentError);
    EXPECT_THROW(UIAnimSequenceStep::Read(json{{"Ease", "Custom"}}), engine::ContentError);
}

}  // namespace
}  // namespace archipel
