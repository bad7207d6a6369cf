// Tweens of the tween engine: values over time, delays, loops, game and real time, ending, handles,
// links, and callbacks that change the engine while it updates.

#include "engine/TransformTweens.h"
#include "engine/TweenEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace archipel::engine {
namespace tween_tests_file {

// Steps single tweens through an engine by hand and checks the values they write and the callbacks
// they fire. Tests create tweens through engine, configure them by chained setters, advance time
// with Step and then look at captured locals and at the TweenCalls counters. A tween starts at its
// first update or when it is jumped, and a completed one is killed unless auto-kill is off, so
// many checks pair a value with the state of the handle. Locals captured by a callback have to
// live as long as the tween may still call it. A last test does the same with scene objects of a
// whole Engine.
class TweenTest : public ::testing::Test {
protected:
    // The log is shared by the whole process; without clearing it, a message from an earlier test
    // could make Logged succeed.
    void SetUp() override { EngineLog::Clear(); }

    // Game time and real time advance together.
    void Step(double seconds, int times = 1) {
        // Each pass is one frame, so times decides how often setters and OnUpdate run, not only
        // how much time passes.
        for (int i = 0; i < times; ++i) engine.Update(seconds, seconds);
    }

    static bool Logged(LogLevel level, const std::string& part) {
        // Looks for a part of the text at the given level, which leaves the rest of the message
        // free to change.
        for (const LogLine& line : EngineLog::Last(EngineLog::kKeptLines)) {
            if (line.level == level && line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    TweenEngine engine;
};

// Counts the callbacks of one tween.
struct TweenCalls {
    // step counts finished loops, and kill also rises when a completed tween is removed by
    // auto-kill.
    int start = 0, update = 0, step = 0, complete = 0, kill = 0;

    // The callbacks capture this, so the counter object has to outlive the tween and must not be
    // moved or copied in the meantime. The handle is taken by reference and returned, which allows
    // further chaining.
    template <class Handle>
    Handle& Watch(Handle& tween) {
        return tween.OnStart([this] { ++start; })
            .OnUpdate([this] { ++update; })
            .OnStepComplete([this] { ++step; })
            .OnComplete([this] { ++complete; })
            .OnKill([this] { ++kill; });
    }
};

// ---------------------------------------------------------------- values over time

TEST_F(TweenTest, ValueFollowsItsEaseStepByStep) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InCubic, Ease::OutBack}) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        float value = -1.f;
        TweenCalls calls;
        Tween tween = engine.Value(0.f, 10.f, 1.0, [&](float v) { value = v; }).SetEase(ease);
        calls.Watch(tween);
        for (int k = 1; k <= 4; ++k) {
            Step(0.25);
            // Compares with the same ease function that the tween is given, so this checks how
            // time is turned into progress, not the curve itself. OutBack passes beyond 10 on the
            // way, which the tween must not clamp.
            EXPECT_NEAR(value, 10.f * Evaluate(ease, 0.25f * static_cast<float>(k)), 1e-5f) << k;
            EXPECT_EQ(calls.complete, k == 4 ? 1 : 0);
        }
        EXPECT_EQ(value, 10.f);
        EXPECT_EQ(calls.start, 1);
        EXPECT_EQ(calls.update, 4);
        // Auto-kill fires OnKill after a normal completion too, once.
        EXPECT_EQ(calls.kill, 1);
        EXPECT_FALSE(tween.IsActive());
    }
    EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0.f;
    engine.Value(0.f, 1.f, 1.0, [&](float v) { value = v; });
    Step(0.5);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, StartsAtTheFirstUpdateNotAtCreation) {
    int sets = 0;
    float value = -1.f;
    TweenCalls calls;
    Tween tween = engine.Value(3.f, 5.f, 1.0, [&](float v) {
        ++sets;
        value = v;
    });
    calls.Watch(tween);
    // Creating the tween touches nothing, although it already counts as playing.
    EXPECT_EQ(sets, 0);
    EXPECT_TRUE(tween.IsPlaying());
    engine.Update(0.0, 0.0);  // a paused frame still starts it at its start value
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(value, 3.f);
    EXPECT_EQ(calls.start, 1);
    engine.Update(0.0, 0.0);  // but does not touch it again
    EXPECT_EQ(sets, 1);
}

TEST_F(TweenTest, BigStepLandsExactlyOnTheEndAndCompletesOnce) {
    float value = 0.f;
    TweenCalls calls;
    Tween tween = engine.Value(0.1f, 0.7f, 1.0, [&](float v) { value = v; }).SetEase(Ease::OutElastic);
    calls.Watch(tween);
    Step(5.0);
    // Compared exactly: the end has to be the given 0.7f and not the result of start plus
    // difference, which may be off by a rounding error.
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(calls.update, 1);
    EXPECT_EQ(calls.complete, 1);
    // The tween is gone by now, so another frame must not raise any counter.
    Step(1.0);
    EXPECT_EQ(calls.update, 1);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, TenStepsOfATenthCompleteOneSecond) {
    // 10 x 0.1 sums to a hair below 1; the tween must not need an eleventh frame.
    float value = 0.f;
    TweenCalls calls;
    Tween tween = engine.Value(0.f, 1.f, 1.0, [&](float v) { value = v; }).SetEase(Ease::Linear);
    calls.Watch(tween);
    // Nine steps stop clearly before the end, which shows that the tolerance at the end is small
    // and does not complete the tween a frame early.
    Step(0.1, 9);
    EXPECT_EQ(calls.complete, 0);
    Step(0.1);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate) {
    float value = 0.f;
    TweenCalls calls;
    Tween tween = engine.Value(3.f, 5.f, 0.0, [&](float v) { value = v; });
    calls.Watch(tween);
    // Even a frame without time is enough, because a tween of zero length is at its end as soon as
    // it starts. It writes 5 and not its start value 3.
    engine.Update(0.0, 0.0);
    EXPECT_EQ(value, 5.f);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, DelayHoldsTheStartAndCarriesTheRemainder) {
    std::vector<float> values;
    TweenCalls calls;
    Tween tween = engine.Value(0.f, 1.f, 1.0, [&](float v) { values.push_back(v); })
                      .SetEase(Ease::Linear)
                      .SetDelay(0.5);
    calls.Watch(tween);
    Step(0.25);
    // The setter is not called during the delay, not even with the start value.
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(calls.start, 0);
    Step(0.5);  // 0.25 s past the delay
    EXPECT_EQ(calls.start, 1);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values.back(), 0.25f);
    // Time past the delay was kept: 0.25 + 0.75 makes the full second, so the tween completes in
    // this frame.
    Step(0.75);
    EXPECT_FLOAT_EQ(values.back(), 1.f);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, GetterTweenReadsItsStartWhenItStarts) {
    float x = 0.f;
    engine.To([&] { return x; }, [&](float v) { x = v; }, 10.f, 1.0).SetEase(Ease::Linear).SetDelay(0.5);
    x = 4.f;  // changed after creation, before the start
    // Uses up the delay exactly. The tween starts here and reads 4, so the halfway point below is
    // 4 + (10 - 4) / 2 = 7 and not 5.
    Step(0.5);
    EXPECT_FLOAT_EQ(x, 4.f);
    Step(0.5);
    EXPECT_FLOAT_EQ(x, 7.f);
    Step(0.5);
    EXPECT_FLOAT_EQ(x, 10.f);
}

struct Transform {
    Vec3 position{1.f, 2.f, 3.f};
    Vec3 scale{1.f, 1.f, 1.f};
};

TEST_F(TweenTest, MoveAndScaleDriveATransformThroughGetterAndSetter) {
    Transform t;
    engine.Move([&] { return t.position; }, [&](Vec3 p) { t.position = p; }, {5.f, 2.f, -1.f}, 1.0)
        .SetEase(Ease::Linear);
    engine.Scale([&] { return t.scale; }, [&](Vec3 s) { t.scale = s; }, 3.f, 0.5).SetEase(Ease::InQuad);
    Step(0.25);
    // A quarter of the way from 1 to 5 is 2, and z goes from 3 towards -1 and is also at 2. y has
    // equal ends and must not drift.
    EXPECT_FLOAT_EQ(t.position.x, 2.f);
    EXPECT_FLOAT_EQ(t.position.y, 2.f);
    EXPECT_FLOAT_EQ(t.position.z, 2.f);
    EXPECT_FLOAT_EQ(t.scale.x, 1.5f);  // 1 + 2 * InQuad(0.5)
    EXPECT_FLOAT_EQ(t.scale.z, 1.5f);
    // The scale tween has half the duration and ends here, while the move goes on for another half
    // second.
    Step(0.25);
    EXPECT_EQ(t.scale, (Vec3{3.f, 3.f, 3.f}));
    Step(0.5);
    EXPECT_EQ(t.position, (Vec3{5.f, 2.f, -1.f}));
}

TEST_F(TweenTest, Vec3ValueTweenInterpolatesEachAxis) {
    Vec3 value;
    engine.Value(Vec3{0.f, 10.f, -4.f}, Vec3{2.f, 0.f, 4.f}, 2.0, [&](Vec3 v) { value = v; })
        .SetEase(Ease::Linear);
    // 0.5 s of 2 s is a quarter: 0.5 on the way to 2, 7.5 on the way from 10 to 0, and -4 + 8 / 4
    // = -2.
    Step(0.5);
    EXPECT_FLOAT_EQ(value.x, 0.5f);
    EXPECT_FLOAT_EQ(value.y, 7.5f);
    EXPECT_FLOAT_EQ(value.z, -2.f);
}

// ---------------------------------------------------------------- loops

struct LoopCase {
    LoopType type;
    // -1 stands for endless, as in the last two rows of the table.
    int loops;
    double time;
    float expected;
    // Compared only while the tween is still running; after completion the handle is dead.
    int completedLoops;
    bool complete;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << LoopTypeName(c.type) << " x" << c.loops << " at " << c.time << " s";
}

class TweenLoops : public ::testing::TestWithParam<LoopCase> {};

// Linear 0 -> 1 over 1 s; one big step and many small steps must agree.
TEST_P(TweenLoops, ValueAndLoopCountAtATime) {
    const LoopCase& c = GetParam();
    // First the whole time in one frame, then steps of 0.125. The times in the table are multiples
    // of 0.125, which floating point holds exactly, so the small steps add up without error.
    for (double step : {c.time, 0.125}) {
        TweenEngine engine;
        float value = -1.f;
        int completes = 0;
        Tween tween = engine.Value(0.f, 1.f, 1.0, [&](float v) { value = v; })
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnComplete([&] { ++completes; });
        // The small margin keeps a rounding error in t from adding a frame. For the single big
        // step the loop runs once.
        for (double t = 0.0; t < c.time - 1e-9; t += step) engine.Update(step, step);
        SCOPED_TRACE(step);
        EXPECT_NEAR(value, c.expected, 1e-6f);
        EXPECT_EQ(completes, c.complete ? 1 : 0);
        if (!c.complete) {
            EXPECT_EQ(tween.CompletedLoops(), c.completedLoops);
        }
    }
}

// Odd loops of a yoyo, counted from 0, run backwards, so 1.25 s gives 1 - 0.25 = 0.75, as does
// 101.25 s. Three yoyo loops therefore end at 1 and two at 0. The row at 7.0 goes far past the end
// and has to stay at the end value.
INSTANTIATE_TEST_SUITE_P(Table, TweenLoops,
                         ::testing::Values(LoopCase{LoopType::Restart, 3, 0.25, 0.25f, 0, false},
                                           LoopCase{LoopType::Restart, 3, 1.25, 0.25f, 1, false},
                                           LoopCase{LoopType::Restart, 3, 2.5, 0.5f, 2, false},
                                           LoopCase{LoopType::Restart, 3, 3.0, 1.f, 3, true},
                                           LoopCase{LoopType::Restart, 3, 7.0, 1.f, 3, true},
                                           LoopCase{LoopType::Yoyo, 3, 1.25, 0.75f, 1, false},
                                           LoopCase{LoopType::Yoyo, 3, 2.25, 0.25f, 2, false},
                                           LoopCase{LoopType::Yoyo, 3, 3.0, 1.f, 3, true},
                                           LoopCase{LoopType::Yoyo, 2, 1.5, 0.5f, 1, false},
                                           LoopCase{LoopType::Yoyo, 2, 2.0, 0.f, 2, true},
                                           LoopCase{LoopType::Restart, -1, 100.25, 0.25f, 100, false},
                                           LoopCase{LoopType::Yoyo, -1, 101.25, 0.75f, 101, false}));

TEST_F(TweenTest, EveryLoopCompletionIsCountedInOneBigStep) {
    TweenCalls calls;
    Tween tween = engine.Value(0.f, 1.f, 0.2, [](float) {}).SetLoops(5);
    calls.Watch(tween);
    // 0.7 s holds three whole loops of 0.2 s and half of the fourth, so OnStepComplete has to run
    // three times within this one frame.
    Step(0.7);
    EXPECT_EQ(calls.step, 3);
    EXPECT_EQ(tween.CompletedLoops(), 3);
    EXPECT_EQ(calls.complete, 0);
    // Far more time than the remaining loops need, yet only the two missing loop ends are added,
    // and then a single completion.
    Step(10.0);
    EXPECT_EQ(calls.step, 5);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, InfiniteLoopsRunUntilCompletedAtTheEndOfTheCurrentLoop) {
    float value = 0.f;
    TweenCalls calls;
    Tween tween = engine.Value(0.f, 1.f, 1.0, [&](float v) { value = v; }).SetEase(Ease::Linear).SetLoops(-1);
    calls.Watch(tween);
    EXPECT_EQ(tween.Duration(), std::numeric_limits<double>::infinity());
    Step(100.25);
    EXPECT_TRUE(tween.IsPlaying());
    // An endless tween has no final end to jump to, so Complete takes the end of the loop it is
    // in.
    tween.Complete();
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_FALSE(tween.IsActive());
}

// ---------------------------------------------------------------- game time and real time

TEST_F(TweenTest, RealTimeTweensAdvanceWhileTheGameIsPaused) {
    float game = -1.f, real = -1.f;
    bool gameCall = false, realCall = false;
    engine.Value(0.f, 1.f, 1.0, [&](float v) { game = v; }).SetEase(Ease::Linear);
    engine.Value(0.f, 1.f, 1.0, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUpdate(true);
    engine.DelayedCall(0.05, [&] { gameCall = true; });
    engine.DelayedCall(
        0.05, [&] { realCall = true; }, true);

    engine.Update(0.0, 0.5);  // paused: no game time
    // The paused frame still starts the game tween and writes its start value 0 over the initial
    // -1.
    EXPECT_FLOAT_EQ(game, 0.f);
    // Real time alone moved this tween, by 0.5 s.
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_FALSE(gameCall);
    EXPECT_TRUE(realCall);

    engine.Update(0.125, 0.25);  // slowed down to half speed
    EXPECT_FLOAT_EQ(game, 0.125f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    // 0.125 s of game time is past the 0.05 s that the call was waiting for.
    EXPECT_TRUE(gameCall);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
    int calls = 0;
    Tween call = engine.DelayedCall(0.05, [&] { ++calls; });
    // Two steps of 0.03 put the due time between frames, so the call runs in the first frame that
    // passes 0.05.
    Step(0.03);
    EXPECT_EQ(calls, 0);
    Step(0.03);
    EXPECT_EQ(calls, 1);
    Step(1.0, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(call.IsActive());

    int cancelled = 0, hurried = 0;
    Tween a = engine.DelayedCall(1.0, [&] { ++cancelled; });
    Tween b = engine.DelayedCall(1.0, [&] { ++hurried; });
    a.Kill();
    // Killing with completion runs the pending call at once, while the plain kill above drops it.
    b.Kill(true);
    EXPECT_EQ(hurried, 1);
    // Passes the original due time of both, so a call that was left scheduled would be counted
    // here.
    Step(2.0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(hurried, 1);
}

// ---------------------------------------------------------------- ending

TEST_F(TweenTest, KillStopsWithoutCompleting) {
    float value = 0.f;
    TweenCalls calls;
    Tween tween = engine.Value(0.f, 1.f, 1.0, [&](float v) { value = v; }).SetEase(Ease::Linear);
    calls.Watch(tween);
    Step(0.25);
    tween.Kill();
    // The handle is already dead, so the second kill must not fire OnKill again.
    tween.Kill();
    Step(1.0);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(calls.kill, 1);
    EXPECT_EQ(calls.complete, 0);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillWithCompleteAndCompleteJumpToTheEndOnce) {
    // Both ways have to behave alike. Complete leads to a kill through auto-kill, and Kill(true)
    // completes first, so either one gives a single completion and a single kill.
    for (bool viaKill : {true, false}) {
        SCOPED_TRACE(viaKill);
        float value = 0.f;
        TweenCalls calls;
        Tween tween = engine.Value(0.f, 2.f, 1.0, [&](float v) { value = v; });
        calls.Watch(tween);
        Step(0.25);
        if (viaKill) {
            tween.Kill(true);
        } else {
            tween.Complete();
            tween.Complete();
        }
        EXPECT_EQ(value, 2.f);
        EXPECT_EQ(calls.complete, 1);
        EXPECT_EQ(calls.kill, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, CompletingATweenThatNeverStartedStillReadsItsStart) {
    float x = 5.f;
    TweenCalls calls;
    Tween tween = engine.To([&] { return x; }, [&](float v) { x = v; }, 9.f, 1.0).SetDelay(3.0);
    calls.Watch(tween);
    // Skips the delay of 3 s and starts the tween on the spot, so OnStart and the reading of the
    // start value are not left out on the way to the end.
    tween.Complete();
    EXPECT_EQ(x, 9.f);
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenStaysForARestart) {
    float value = -1.f;
    TweenCalls calls;
    Tween tween =
        engine.Value(0.f, 1.f, 0.5, [&](float v) { value = v; }).SetEase(Ease::Linear).SetAutoKill(false);
    calls.Watch(tween);
    Step(1.0);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(calls.complete, 1);
    // Without this rule Play would make the finished tween write its end value again, and the
    // update count would rise.
    tween.Play();  // a completed tween does not play on
    Step(0.25);
    EXPECT_EQ(calls.update, 1);

    tween.Restart();
    // The start value is written by Restart itself, before the next frame.
    EXPECT_EQ(value, 0.f);
    EXPECT_TRUE(tween.IsPlaying());
    Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // A restarted tween counts as a new run: OnStart and OnComplete fire again, while OnKill stays
    // silent because the record was kept.
    EXPECT_EQ(calls.start, 2);
    Step(0.25);
    EXPECT_EQ(calls.complete, 2);
    EXPECT_EQ(calls.kill, 0);
}

TEST_F(TweenTest, PausedTweensHoldUntilPlayed) {
    float value = 0.f;
    Tween tween = engine.Value(0.f, 1.f, 1.0, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Step(0.25);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    // Time that passes while paused is not made up later: after Play the value goes on from 0.25
    // to 0.75.
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Play();
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, GotoAndRewindJumpWithoutPlaying) {
    float value = 0.f;
    TweenCalls calls;
    Tween tween =
        engine.Value(0.f, 1.f, 1.0, [&](float v) { value = v; }).SetEase(Ease::Linear).SetDelay(1.0);
    calls.Watch(tween);
    // The position does not include the delay: 0.5 gives half the value although the tween has a
    // delay of 1 s, and the tween stays paused there.
    tween.Goto(0.5);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(tween.IsPlaying());
    Step(1.0);
    EXPECT_FLOAT_EQ(value, 0.5f);
    tween.Rewind();
    EXPECT_FLOAT_EQ(value, 0.f);
    EXPECT_EQ(calls.complete, 0);
    // The second argument lets it play on. The delay is not waited for again, so the next 0.25 s
    // leads straight to 0.5.
    tween.Goto(0.25, true);
    Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // Jumping to the end counts as completing, with callback and auto-kill.
    tween.Goto(1.0);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillAllKillsEveryTweenOnce) {
    TweenCalls a, b;
    Tween ta = engine.Value(0.f, 1.f, 1.0, [](float) {});
    Tween tb = engine.Value(0.f, 1.f, 1.0, [](float) {});
    a.Watch(ta);
    b.Watch(tb);
    EXPECT_EQ(engine.ActiveCount(), 2);
    // Neither tween has had a frame yet, so kills are reported for tweens that did not start, and
    // nothing is completed.
    engine.KillAll();
    EXPECT_EQ(engine.ActiveCount(), 0);
    EXPECT_EQ(a.kill + b.kill, 2);
    EXPECT_EQ(a.complete + b.complete, 0);
}

// ---------------------------------------------------------------- handles and links

TEST_F(TweenTest, DeadHandlesDoNothing) {
    // A default handle belongs to no engine. Its calls have to do nothing and still return the
    // handle, so that a chain of setters works.
    Tween none;
    none.Kill(true);
    none.Complete();
    none.Restart();
    none.SetEase(Ease::InBack).SetLoops(3).OnComplete([] { FAIL(); });
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Duration(), 0.0);

    Tween finished = engine.Value(0.f, 1.f, 0.1, [](float) {});
    Step(1.0);
    ASSERT_FALSE(finished.IsActive());
    // The next tween takes the recycled record; the old handle must not reach it.
    float value = 0.f;
    Tween next = engine.Value(0.f, 1.f, 1.0, [&](float v) { value = v; }).SetEase(Ease::Linear);
    finished.Kill();
    finished.Pause();
    // If the stale handle reached the new record, the delay would hold back next and the value
    // below would stay 0.
    finished.SetLoops(-1).SetDelay(5.0);
    EXPECT_FALSE(finished == next);
    Step(0.5);
    EXPECT_TRUE(next.IsPlaying());
    EXPECT_FLOAT_EQ(value, 0.5f);

    auto owned = std::make_unique<TweenEngine>();
    Tween orphan = owned->Value(0.f, 1.f, 1.0, [](float) {});
    // The handle outlives its engine, so it has to notice that the engine is gone before it
    // follows any pointer to it.
    owned.reset();
    orphan.Kill(true);
    EXPECT_FALSE(orphan.IsActive());
}

TEST_F(TweenTest, KillByLinkTakesOnlyThatLink) {
    float a = 0.f, b = 0.f, c = 0.f, d = 0.f;
    TweenCalls ca, cc;
    Tween ta = engine.Value(0.f, 1.f, 1.0, [&](float v) { a = v; }).SetLink(7);
    engine.Value(0.f, 1.f, 1.0, [&](float v) { b = v; }).SetLink(7);
    Tween tc = engine.Value(0.f, 1.f, 1.0, [&](float v) { c = v; }).SetLink(8);
    Tween td = engine.Value(0.f, 1.f, 1.0, [&](float v) { d = v; });
    ca.Watch(ta);
    cc.Watch(tc);
    Step(0.25);
    EXPECT_TRUE(engine.IsTweening(7));
    EXPECT_EQ(engine.Kill(7), 2);
    // td was given no link, and a kill for 0 must not take it: 0 matches nothing.
    EXPECT_EQ(engine.Kill(0), 0);
    EXPECT_FALSE(engine.IsTweening(7));
    EXPECT_EQ(ca.kill, 1);
    EXPECT_EQ(ca.complete, 0);
    EXPECT_TRUE(tc.IsActive());
    EXPECT_TRUE(td.IsActive());

    // With completion the value jumps to its end first, unlike the tweens of link 7, which stay
    // where they were.
    EXPECT_EQ(engine.Kill(8, true), 1);
    EXPECT_EQ(c, 1.f);
    EXPECT_EQ(cc.complete, 1);
    const float frozen = a;
    Step(0.25);
    EXPECT_EQ(a, frozen);
    EXPECT_LT(b, 1.f);
    EXPECT_GT(d, 0.f);
    // Only the unlinked d is left: two tweens went with link 7 and one with link 8.
    EXPECT_EQ(engine.ActiveCount(), 1);
}

// ---------------------------------------------------------------- callbacks changing the engine

TEST_F(TweenTest, ATweenMayKillItselfInItsCallback) {
    float value = 0.f, other = 0.f;
    int sets = 0;
    TweenCalls calls;
    // Declared before the tween is made, because the callback captures the handle by reference and
    // reads it only when it runs. By then the assignment below has filled it.
    Tween self;
    self = engine
               .Value(0.f, 1.f, 1.0,
                      [&](float v) {
                          value = v;
                          ++sets;
                      })
               .SetEase(Ease::Linear)
               .OnUpdate([&] {
                   if (value >= 0.5f) self.Kill();
               });
    self.OnKill([&] { ++calls.kill; }).OnComplete([&] { ++calls.complete; });
    engine.Value(0.f, 1.f, 1.0, [&](float v) { other = v; });
    Step(0.25, 8);
    // The kill comes in the second frame, at 0.5. Six more frames pass without another call of the
    // setter, and the other tween completes undisturbed.
    EXPECT_EQ(sets, 2);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(calls.kill, 1);
    EXPECT_EQ(calls.complete, 0);
    EXPECT_EQ(other, 1.f);
}

TEST_F(TweenTest, ACallbackKillingALaterTweenStopsItThisFrame) {
    int laterSets = 0;
    Tween later;
    // later is still empty when this lambda is made and is filled before the first frame. Tweens
    // update in the order they were started, so the kill comes before later has its turn.
    engine.Value(0.f, 1.f, 1.0, [](float) {}).OnStart([&] { later.Kill(); });
    later = engine.Value(0.f, 1.f, 1.0, [&](float) { ++laterSets; });
    Step(0.25, 4);
    EXPECT_EQ(laterSets, 0);
    EXPECT_FALSE(later.IsActive());
}

TEST_F(TweenTest, TweensCreatedInACallbackStartAtTheNextUpdate) {
    std::vector<float> created;
    engine.Value(0.f, 1.f, 0.5, [](float) {}).OnComplete([&] {
        engine.Value(10.f, 20.f, 1.0, [&](float v) { created.push_back(v); }).SetEase(Ease::Linear);
    });
    // The new tween appears while the engine is in the middle of this frame. It must not get the
    // same 0.5 s, or it would already write a value here.
    Step(0.5);
    EXPECT_TRUE(created.empty());
    Step(0.5);
    ASSERT_EQ(created.size(), 1u);
    // Only the second step counts for it: half of the way from 10 to 20.
    EXPECT_FLOAT_EQ(created[0], 15.f);
}

TEST_F(TweenTest, CompletionsInOneUpdateFollowTheStartOrder) {
    std::vector<int> order;
    const double durations[] = {3.0, 1.0, 0.0, 2.0};
    for (int i = 0; i < 4; ++i) {
        engine.Value(0.f, 1.f, durations[i], [](float) {}).OnComplete([&order, i] { order.push_back(i); });
    }
    Step(5.0);
    // In one step of 5 s all four are finished. They report in the order of creation, not by the
    // moment each duration ran out, which would give 2, 1, 3, 0.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheOthersRun) {
    float a = 0.f, b = 0.f;
    int aCompletes = 0;
    engine.Value(0.f, 1.f, 1.0, [&](float v) { a = v; })
        .OnUpdate([] { throw std::runtime_error("boom"); })
        .OnComplete([&] { ++aCompletes; });
    engine.Value(0.f, 1.f, 1.0, [&](float v) { b = v; });
    // The OnUpdate callback throws in both frames, yet the tween reaches its end in the second.
    Step(0.5, 2);
    EXPECT_TRUE(Logged(LogLevel::Error, "boom"));
    EXPECT_EQ(a, 1.f);  // a callback failure does not stop its tween
    EXPECT_EQ(aCompletes, 1);
    EXPECT_EQ(b, 1.f);
}

TEST_F(TweenTest, AThrowingSetterKillsOnlyItsTween) {
    int failingSets = 0;
    bool killed = false;
    float other = 0.f;
    Tween failing = engine
                        .Value(0.f, 1.f, 1.0,
                               [&](float) {
                                   ++failingSets;
                                   throw std::runtime_error("target is gone");
                               })
                        .OnKill([&] { killed = true; });
    engine.Value(0.f, 1.f, 1.0, [&](float v) { other = v; });
    Step(0.5, 2);
    EXPECT_TRUE(Logged(LogLevel::Error, "target is gone"));
    // An exception from the setter ends the tween, unlike one from a callback: the second frame no
    // longer calls it. OnKill still runs, so cleanup tied to it takes place.
    EXPECT_EQ(failingSets, 1);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(failing.IsActive());
    EXPECT_EQ(other, 1.f);
}

TEST_F(TweenTest, UpdateCalledFromACallbackIsIgnored) {
    float value = 0.f;
    engine.Value(0.f, 1.f, 1.0, [&](float v) { value = v; }).SetEase(Ease::Linear).OnUpdate([&] {
        // If this nested call were carried out, it would move the value past 0.25 and call itself
        // again through OnUpdate.
        engine.Update(0.5, 0.5);
    });
    Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Update"));

    // Also from a callback of an operation made outside the frame.
    EngineLog::Clear();
    // The lock on Update has to cover callbacks fired by Complete too. The first tween's value
    // shows whether time moved, and the log was cleared so that the warning has to be a new one.
    Tween done = engine.Value(0.f, 1.f, 1.0, [](float) {}).OnComplete([&] { engine.Update(0.5, 0.5); });
    done.Complete();
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Update"));
}

TEST_F(TweenTest, ReservedCapacityServesRepeatedWaves) {
    // The reserve is filled and emptied three times, so later waves depend on finished records
    // being given back and reused.
    engine.SetCapacity(200, 150);
    for (int wave = 0; wave < 3; ++wave) {
        // The setters hold a reference to this vector, which is why it has its full size from the
        // beginning and why each wave has to finish before the loop body ends.
        std::vector<float> values(350, 0.f);
        for (int i = 0; i < 200; ++i) {
            engine.Value(0.f, static_cast<float>(i), 0.5, [&values, i](float v) { values[i] = v; });
        }
        for (int i = 0; i < 150; ++i) {
            engine.Sequence().Append(engine.Value(0.f, static_cast<float>(i), 0.5,
                                                  [&values, i](float v) { values[200 + i] = v; }));
        }
        // Counts 200 free tweens and 150 sequences. The 150 tweens inside the sequences are not
        // included.
        EXPECT_EQ(engine.ActiveCount(), 350);
        Step(1.0);
        EXPECT_EQ(engine.ActiveCount(), 0);
        // Each slot expects its own index, so a setter left over from an earlier user of a record
        // would show up as a wrong value.
        for (int i = 0; i < 200; ++i) ASSERT_EQ(values[i], static_cast<float>(i)) << wave;
        for (int i = 0; i < 150; ++i) ASSERT_EQ(values[200 + i], static_cast<float>(i)) << wave;
    }
}

}  // namespace
}  // namespace archipel::engine

namespace archipel::engine {
namespace tween_tests_file {

TEST(TransformTweens, MoveAndScaleTheObjectAndStopMatteringOnceItIsGone) {
    Engine engine;
    auto& crate = engine.CreateObject("Crate");
    auto& parent = engine.CreateObject("Cart");
    // The scale and offset of the parent make local and world position differ. To stand at world
    // (4, 0, 2) the lid needs the local position ((4 - 1) / 2, 0, (2 - 1) / 2) = (1.5, 0, 0.5).
    parent.transform().localScale = {2, 2, 2};
    parent.transform().localPosition = {1, 0, 1};
    auto& lid = engine.CreateObject("Lid", &parent);
    TweenPosition(engine.Tweens(), lid, {4, 0, 2}, 1.0);
    TweenLocalScale(engine.Tweens(), crate, {2, 2, 2}, 1.0);
    engine.Advance(0.5);
    // The exact value depends on the ease, so halfway the scale is only required to lie between
    // start and end.
    EXPECT_GT(crate.transform().localScale.x, 1.f);
    EXPECT_LT(crate.transform().localScale.x, 2.f);
    // Takes the total to 1.1 s, past the end of both tweens.
    engine.Advance(0.6);
    EXPECT_EQ(crate.transform().localScale, (Vec3{2, 2, 2}));
    // The world position is reached under a scaled, moved parent.
    EXPECT_NEAR(lid.transform().Position().x, 4.f, 1e-4);
    EXPECT_NEAR(lid.transform().Position().z, 2.f, 1e-4);

    auto& gone = engine.CreateObject("Gone");
    PunchLocalScale(engine.Tweens(), gone, {0.5f, 0.5f, 0.5f}, 1.0);
    engine.Destroy(gone);
    // Destroy alone is not enough here: the flush removes the object before the first frame of the
    // punch, so the tween runs its whole 1 s without a target.
    engine.FlushDestroyed();
    // The tween outlives its object harmlessly (the sanitizer build would catch a stale write).
    engine.Advance(1.2);
    EXPECT_FALSE(engine.FindObject("Gone"));
}

}  // namespace
}  // namespace archipel::engine
