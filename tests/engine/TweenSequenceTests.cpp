// Sequences of the tween engine: where elements land on the timeline, when callbacks fire, loops,
// ending, and changes made while the timeline plays.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/TweenEngine.h"

namespace archipel::engine {
namespace tween_sequence_tests_file {

using Events = std::vector<std::pair<std::string, double>>;

// Plays sequences on a hand-driven engine and writes down which callback fired in which frame.
// Step advances now and the engine by the same amount, Record and Marked make callbacks that
// append a name and now to events, and ExpectEvents compares that list with the expected one.
// Times are therefore frame times: an element placed at 0 shows up at 0.25 when the first frame is
// 0.25 s long.
class TweenSequenceTest : public ::testing::Test {
protected:
    // The log is static and outlives a test, so lines left by an earlier test could otherwise
    // satisfy Logged.
    void SetUp() override { EngineLog::Clear(); }

    // `now` is the time the frame reaches, so a callback records the frame that fired it.
    void Step(double seconds, int times = 1) {
        for (int i = 0; i < times; ++i) {
            now += seconds;
            engine.Update(seconds, seconds);
        }
    }
    void RunFor(double seconds, double step) {
        // Rounding matters because a quotient such as 4.0 / 0.1 may come out slightly below the
        // whole number, and a plain cast would then drop the last frame.
        const int frames = static_cast<int>(std::lround(seconds / step));
        Step(step, frames);
    }

    // Reads now when the callback fires, not when it is made. A callback fired by a direct call
    // such as Complete gets the time of the last frame, because now moves only in Step.
    TweenCallback Record(std::string name) {
        return [this, name = std::move(name)] { events.emplace_back(name, now); };
    }
    // The setter keeps a reference, so target has to outlive the tween. With the linear ease a
    // value can be read as time: 0 to 1 over 1 s gives 0.25 after 0.25 s.
    Tween Linear(float from, float to, double duration, float& target) {
        return engine.Value(from, to, duration, [&target](float v) { target = v; }).SetEase(Ease::Linear);
    }
    // Records only its start, which is enough to show where the sequence placed it; the animated
    // value is thrown away.
    Tween Marked(std::string name, double duration) {
        return engine.Value(0.f, 1.f, duration, [](float) {}).OnStart(Record(std::move(name)));
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.first == name ? 1 : 0;
        return n;
    }
    static bool Logged(LogLevel level, const std::string& part) {
        // Searches the kept lines for the level and a part of the text, so the tests do not depend
        // on the full wording of a message.
        for (const LogLine& line : EngineLog::Last(EngineLog::kKeptLines)) {
            if (line.level == level && line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    TweenEngine engine;
    double now = 0.0;
    Events events;
};

void ExpectEvents(const Events& actual, const Events& expected) {
    // ASSERT leaves only this helper, not the calling test, and keeps the loop from reading past
    // the end of the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].first, expected[i].first) << i;
        // The recorded times are sums of steps, and ten steps of 0.1 are not exactly 1, so times
        // get a tolerance while names and order have to match exactly.
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-6) << actual[i].first;
    }
}

// ---------------------------------------------------------------- layout

TEST_F(TweenSequenceTest, AppendedTweensRunOneAfterAnother) {
    TweenSequence seq = engine.Sequence();
    seq.Append(Marked("a", 1.0)).Append(Marked("b", 2.0)).Append(Marked("c", 1.0)).OnComplete(Record("done"));
    EXPECT_DOUBLE_EQ(seq.Duration(), 4.0);
    // One second more than the timeline needs, so that a callback repeated after the end would add
    // an event and fail the comparison.
    RunFor(5.0, 0.25);
    // Starts at 0, 1 and 3; the first frame (0.25) is the one that starts the timeline.
    ExpectEvents(events, {{"a", 0.25}, {"b", 1.0}, {"c", 3.0}, {"done", 4.0}});
}

TEST_F(TweenSequenceTest, JoinStartsWithThePreviousElementAndTheNextAppendWaitsForTheLongest) {
    TweenSequence seq = engine.Sequence();
    seq.Append(Marked("a", 1.0))
        .Append(Marked("b", 0.5))
        .Join(Marked("c", 1.0))  // with b, longer than b
        .Append(Marked("d", 1.0))
        .Join(Marked("e", 0.5).SetDelay(0.25));
    // a takes 0 to 1, b 1 to 1.5 and c 1 to 2. d waits for c, the longer of the two, and takes 2
    // to 3; the delay of e puts it at 2.25 to 2.75.
    EXPECT_DOUBLE_EQ(seq.Duration(), 3.0);
    RunFor(3.0, 0.25);
    ExpectEvents(events, {{"a", 0.25}, {"b", 1.0}, {"c", 1.0}, {"d", 2.0}, {"e", 2.25}});
}

TEST_F(TweenSequenceTest, InsertPrependAndDelaysPlaceElementsInTime) {
    TweenSequence seq = engine.Sequence();
    seq.Append(Marked("a", 1.0))
        .Insert(0.5, Marked("b", 1.0))            // overlaps a
        .Append(Marked("c", 0.5).SetDelay(0.25))  // a delay becomes the offset
        .Prepend(Marked("p", 0.5))                // everything moves 0.5 later
        .PrependInterval(0.25);
    // Before the prepends a is at 0, b at 0.5 and c at 1.5 + 0.25 = 1.75. Prepending p moves them
    // to 0.5, 1 and 2.25, and the interval moves everything by another 0.25, so c runs from 2.5 to
    // 3.
    EXPECT_DOUBLE_EQ(seq.Duration(), 3.0);
    RunFor(3.0, 0.25);
    ExpectEvents(events, {{"p", 0.25}, {"a", 0.75}, {"b", 1.25}, {"c", 2.5}});
}

struct CallbackTimesCase {
    double step;
    // Sorted by firing order, which is timeline order and not the order in which the callbacks
    // were added.
    Events expected;
};

void PrintTo(const CallbackTimesCase& c, std::ostream* os) {
    *os << "steps of " << c.step << " s";
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one of the fixture.
class TweenSequenceCallbackTimes : public TweenSequenceTest,
                                   public ::testing::WithParamInterface<CallbackTimesCase> {};

// Callbacks at 0, 0.75, 1 (after a 1 s tween), 1.5 (after an interval) and 2.5 fire once each, in
// the first frame that reaches their time, also with steps that do not add up exactly.
TEST_P(TweenSequenceCallbackTimes, FireOnceInTheFrameThatReachesThem) {
    float value = 0.f;
    TweenSequence seq = engine.Sequence();
    seq.Append(Linear(0.f, 1.f, 1.0, value))
        .AppendCallback(Record("end of tween"))
        .AppendInterval(0.5)
        .AppendCallback(Record("after interval"))
        .InsertCallback(0.0, Record("at 0"))
        .InsertCallback(0.75, Record("at 0.75"))
        .InsertCallback(2.5, Record("at 2.5"))
        .OnComplete(Record("done"));
    // The appended elements end at 1.5; the callback inserted at 2.5 stretches the sequence, so it
    // completes only there.
    EXPECT_DOUBLE_EQ(seq.Duration(), 2.5);
    RunFor(4.0, GetParam().step);
    ExpectEvents(events, GetParam().expected);
    EXPECT_EQ(value, 1.f);
}

// With steps of 0.1 the callback at 0.75 waits for the frame at 0.8, and the one at 1.0 has to
// fire in the tenth frame although the sum is a hair short. The single 4 s step passes everything
// at once and still has to keep the timeline order.
INSTANTIATE_TEST_SUITE_P(Table, TweenSequenceCallbackTimes,
                         ::testing::Values(CallbackTimesCase{0.25,
                                                             {{"at 0", 0.25},
                                                              {"at 0.75", 0.75},
                                                              {"end of tween", 1.0},
                                                              {"after interval", 1.5},
                                                              {"at 2.5", 2.5},
                                                              {"done", 2.5}}},
                                           CallbackTimesCase{0.1,
                                                             {{"at 0", 0.1},
                                                              {"at 0.75", 0.8},
                                                              {"end of tween", 1.0},
                                                              {"after interval", 1.5},
                                                              {"at 2.5", 2.5},
                                                              {"done", 2.5}}},
                                           CallbackTimesCase{4.0,
                                                             {{"at 0", 4.0},
                                                              {"at 0.75", 4.0},
                                                              {"end of tween", 4.0},
                                                              {"after interval", 4.0},
                                                              {"at 2.5", 4.0},
                                                              {"done", 4.0}}}));

TEST_F(TweenSequenceTest, LaterTweensReadTheirStartWhenTheTimelineReachesThem) {
    float x = 0.f;
    const auto get = [&] { return x; };
    const auto set = [&](float v) { x = v; };
    engine.Sequence()
        .Append(engine.To(get, set, 1.f, 1.0).SetEase(Ease::Linear))
        .Append(engine.To(get, set, 5.f, 1.0).SetEase(Ease::Linear));
    RunFor(1.5, 0.25);
    // The second tween starts at 1 s and reads the 1 that the first one left, so halfway it is at
    // 1 + (5 - 1) / 2 = 3. Had it read its start at creation, when x was 0, it would give 2.5.
    EXPECT_FLOAT_EQ(x, 3.f);
    RunFor(0.5, 0.25);
    EXPECT_FLOAT_EQ(x, 5.f);
}

TEST_F(TweenSequenceTest, NestedSequencePlaysAtItsOffset) {
    float value = 0.f;
    TweenSequence inner = engine.Sequence();
    inner.Append(Linear(0.f, 1.f, 1.0, value)).InsertCallback(0.5, Record("inner"));
    TweenSequence outer = engine.Sequence();
    outer.AppendInterval(1.0).Append(inner).OnComplete(Record("outer done"));
    EXPECT_DOUBLE_EQ(outer.Duration(), 2.0);
    RunFor(1.5, 0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    RunFor(1.0, 0.25);
    // The callback at 0.5 of the inner sequence fires at 1.0 + 0.5 on the outer timeline.
    ExpectEvents(events, {{"inner", 1.5}, {"outer done", 2.0}});
    // The inner sequence belongs to the outer one and ends with it, without a kill of its own.
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenSequenceTest, SequenceEaseShapesTheWholeTimeline) {
    float value = 0.f;
    engine.Sequence().Append(Linear(0.f, 1.f, 1.0, value)).SetEase(Ease::InQuad);
    Step(0.5);
    // The sequence ease maps 0.5 s to the timeline position 0.5 * 0.5 = 0.25, and the linear tween
    // inside shows that position unchanged.
    EXPECT_FLOAT_EQ(value, 0.25f);
}

// ---------------------------------------------------------------- loops

TEST_F(TweenSequenceTest, RestartLoopsReplayTweensAndCallbacksEveryLoop) {
    // The second step size crosses two loop ends in one frame, and skipped loops have to fire
    // their callbacks just as small steps do.
    for (double step : {0.25, 2.5}) {
        SCOPED_TRACE(step);
        events.clear();
        float value = -1.f;
        int loopsDone = 0;
        TweenSequence seq = engine.Sequence();
        seq.Append(Linear(0.f, 1.f, 1.0, value))
            .InsertCallback(0.0, Record("loop start"))
            .AppendCallback(Record("loop end"))
            .SetLoops(3)
            .OnStepComplete([&] { ++loopsDone; });
        RunFor(2.5, step);
        EXPECT_FLOAT_EQ(value, 0.5f);
        // Loops one and two are finished and the third has begun, which gives three starts but two
        // ends at 2.5 s.
        EXPECT_EQ(Count("loop start"), 3);
        EXPECT_EQ(Count("loop end"), 2);
        EXPECT_EQ(loopsDone, 2);
        EXPECT_EQ(seq.CompletedLoops(), 2);
        // Runs far past the remaining half second, so the counts below also show that nothing
        // fires after the last loop. It also ends the tween before the captured locals go out of
        // scope.
        RunFor(5.0, step);
        EXPECT_EQ(Count("loop start"), 3);
        EXPECT_EQ(Count("loop end"), 3);
        EXPECT_EQ(loopsDone, 3);
        EXPECT_EQ(value, 1.f);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(TweenSequenceTest, EachRestartLoopRewindsEveryElementToItsStart) {
    float x = -1.f, y = -1.f;
    engine.Sequence()
        .Append(Linear(0.f, 1.f, 1.0, x).OnStart(Record("x starts")))
        .Append(Linear(0.f, 1.f, 1.0, y).OnStart(Record("y starts")))
        .SetLoops(2);
    RunFor(2.25, 0.25);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_EQ(y, 0.f);  // back at its start although the timeline has not reached it yet
    // The second loop begins at 2 s, so x starts again in that frame. The next start of y would be
    // due at 3 s, after the end of this run.
    ExpectEvents(events, {{"x starts", 0.25}, {"y starts", 1.0}, {"x starts", 2.0}});
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    float value = -1.f;
    TweenSequence seq = engine.Sequence();
    seq.Append(Linear(0.f, 1.f, 1.0, value))
        .InsertCallback(0.25, Record("quarter"))
        .SetLoops(2, LoopType::Yoyo);
    // At 1.5 s the second loop is halfway back, so the value is 0.5 again; the full 2 s bring it
    // to 0, where a yoyo with an even number of loops ends.
    RunFor(1.5, 0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    RunFor(0.5, 0.25);
    EXPECT_EQ(value, 0.f);
    EXPECT_FALSE(seq.IsActive());
    // Once on the way out (0.25), once on the way back (at 1.75).
    ExpectEvents(events, {{"quarter", 0.25}, {"quarter", 1.75}});
}

TEST_F(TweenSequenceTest, AnEndlessTweenCountsOnceInsideASequence) {
    float value = 0.f;
    TweenSequence seq = engine.Sequence();
    seq.Append(Linear(0.f, 1.f, 1.0, value).SetLoops(-1)).AppendCallback(Record("after"));
    // An endless tween would make the timeline infinite and the callback behind it unreachable, so
    // it takes only the time of a single loop here.
    EXPECT_DOUBLE_EQ(seq.Duration(), 1.0);
    RunFor(1.0, 0.5);
    ExpectEvents(events, {{"after", 1.0}});
}

// ---------------------------------------------------------------- ending

TEST_F(TweenSequenceTest, CompleteJumpsEveryElementToItsEnd) {
    for (bool withCallbacks : {true, false}) {
        SCOPED_TRACE(withCallbacks);
        events.clear();
        float a = 0.f, b = 0.f;
        TweenSequence seq = engine.Sequence();
        seq.Append(Linear(0.f, 1.f, 1.0, a).OnComplete(Record("a complete")))
            .AppendCallback(Record("between"))
            .Append(Linear(0.f, 2.f, 1.0, b))
            .OnComplete(Record("done"));
        Step(0.25);
        // Called between frames, so now stays at the last Step and the expected events carry that
        // same time. The flag decides about callbacks inside the timeline, while both values have
        // to reach their ends in either case.
        seq.Complete(withCallbacks);
        EXPECT_EQ(a, 1.f);
        EXPECT_EQ(b, 2.f);
        if (withCallbacks) {
            ExpectEvents(events, {{"a complete", now}, {"between", now}, {"done", now}});
        } else {
            ExpectEvents(events, {{"done", now}});  // only the sequence's own completion
        }
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(TweenSequenceTest, KillingTheSequenceKillsItsTweensOnce) {
    int childKills = 0, seqKills = 0, childCompletes = 0;
    float value = 0.f;
    Tween child =
        Linear(0.f, 1.f, 1.0, value).OnKill([&] { ++childKills; }).OnComplete([&] { ++childCompletes; });
    TweenSequence seq = engine.Sequence();
    seq.Append(child).OnKill([&] { ++seqKills; });
    Step(0.25);
    EXPECT_TRUE(child.IsNested());
    EXPECT_TRUE(child.IsActive());
    // The count covers only what the engine drives itself; the nested child is still active but is
    // not counted.
    EXPECT_EQ(engine.ActiveCount(), 1);

    child.Kill();  // refused: the sequence drives it
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(Logged(LogLevel::Warning, "inside a sequence"));

    // The kill is passed down to the child, whose OnKill runs once although its own Kill was
    // refused before. The value stays at 0.25 because killing does not jump to the end.
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    Step(1.0);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(childKills, 1);
    EXPECT_EQ(seqKills, 1);
    EXPECT_EQ(childCompletes, 0);
}

TEST_F(TweenSequenceTest, WithoutAutoKillTheSequenceRestartsFromItsStart) {
    float value = -1.f;
    TweenSequence seq = engine.Sequence();
    seq.Append(Linear(0.f, 1.f, 1.0, value))
        .InsertCallback(0.5, Record("middle"))
        .SetAutoKill(false)
        .OnStart(Record("start"))
        .OnComplete(Record("done"));
    RunFor(1.5, 0.25);
    EXPECT_TRUE(seq.IsActive());
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_FALSE(seq.IsPlaying());

    // Puts the value back to 0 at once, without waiting for a frame.
    seq.Restart();
    EXPECT_EQ(value, 0.f);
    RunFor(0.75, 0.25);
    EXPECT_FLOAT_EQ(value, 0.75f);
    // The restart happens at 1.5 s, so the second start is seen in the next frame at 1.75 and the
    // middle at 1.5 + 0.5 = 2.0. The run stops at 2.25, before a second completion.
    ExpectEvents(events, {{"start", 0.25}, {"middle", 0.5}, {"done", 1.0}, {"start", 1.75}, {"middle", 2.0}});
}

TEST_F(TweenSequenceTest, ASequenceMayRestartItselfFromItsCallback) {
    float value = 0.f;
    int restarts = 0;
    TweenSequence seq = engine.Sequence();
    seq.Append(Linear(0.f, 1.f, 1.0, value))
        .InsertCallback(0.5,
                        [&] {
                            // The increment counts each call, but only the first one restarts.
                            // Without that condition the sequence would rewind at 0.5 s again and
                            // again and not reach its end.
                            if (restarts++ == 0) seq.Restart();
                        })
        .OnComplete(Record("done"));
    RunFor(0.5, 0.25);
    EXPECT_EQ(value, 0.f);  // rewound by the callback
    RunFor(1.5, 0.25);
    // Rewound at 0.5 s, it needs another full second and completes at 1.5. The callback passes a
    // second time at 1.0, which makes two calls.
    ExpectEvents(events, {{"done", 1.5}});
    EXPECT_EQ(restarts, 2);
}

TEST_F(TweenSequenceTest, ASequenceThatRewindsItselfWhenCompleteCanBeReplayed) {
    // A bounce kept for reuse: it puts the scale back when done and is restarted on every collect.
    Vec3 scale{1.f, 1.f, 1.f};
    TweenSequence bounce = engine.Sequence();
    // Keeping the sequence alive after completion is what lets the handle restart it; with
    // auto-kill it would be gone.
    bounce.Append(engine.Punch([&] { return scale; }, [&](Vec3 s) { scale = s; }, {0.11f, 0.11f, 0.11f}, 0.8))
        .SetAutoKill(false);
    bounce.OnComplete([&] {
        events.emplace_back("done", now);
        // The rewind runs inside the completion itself, and its result has to last: afterwards the
        // sequence is active but neither playing nor complete.
        bounce.Rewind();
    });
    RunFor(1.0, 0.25);
    EXPECT_TRUE(bounce.IsActive());
    EXPECT_FALSE(bounce.IsPlaying());
    EXPECT_FALSE(bounce.IsComplete());
    EXPECT_EQ(scale, (Vec3{1.f, 1.f, 1.f}));
    bounce.Restart();
    Step(0.25);
    EXPECT_NE(scale, (Vec3{1.f, 1.f, 1.f}));
    RunFor(1.0, 0.25);
    // The 0.8 s bounce ends between frames and is seen at 1.0. Restarted there, it ends at 1.8 and
    // is seen at 2.0.
    ExpectEvents(events, {{"done", 1.0}, {"done", 2.0}});
    EXPECT_EQ(scale, (Vec3{1.f, 1.f, 1.f}));
}

TEST_F(TweenSequenceTest, ASequenceMayKillItselfFromItsCallback) {
    float value = 0.f;
    int kills = 0;
    TweenSequence seq = engine.Sequence();
    seq.Append(Linear(0.f, 1.f, 1.0, value))
        .InsertCallback(0.5, [&] { seq.Kill(); })
        .InsertCallback(0.5, Record("same time, later"))
        .AppendCallback(Record("end"))
        .OnKill([&] { ++kills; });
    // One step spans the whole timeline, so the kill at 0.5 has to stop callbacks that were due in
    // the same frame, even the one at the same time. The second step shows that nothing follows
    // later.
    Step(2.0);
    Step(2.0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, AThrowingSequenceCallbackIsLoggedAndTheTimelineGoesOn) {
    float value = 0.f;
    engine.Sequence()
        .Append(Linear(0.f, 1.f, 1.0, value))
        .InsertCallback(0.25, [] { throw std::runtime_error("callback failed"); })
        .InsertCallback(0.5, Record("later"))
        .OnComplete(Record("done"));
    RunFor(1.0, 0.25);
    EXPECT_TRUE(Logged(LogLevel::Error, "callback failed"));
    // The exception costs only the callback that threw; the later callback and the completion keep
    // their times.
    ExpectEvents(events, {{"later", 0.5}, {"done", 1.0}});
    EXPECT_EQ(value, 1.f);
}

TEST_F(TweenSequenceTest, KillByLinkTakesALinkedTweenOutOfTheTimeline) {
    float a = 0.f, b = 0.f;
    int aKills = 0;
    TweenSequence seq = engine.Sequence();
    seq.Append(Linear(0.f, 1.f, 1.0, a).SetLink(5).OnKill([&] { ++aKills; }))
        .Append(Linear(0.f, 1.f, 1.0, b))
        .OnComplete(Record("done"));
    RunFor(0.5, 0.25);
    // Unlike Kill on the child's handle, a kill by link reaches a tween inside a sequence.
    EXPECT_EQ(engine.Kill(5), 1);
    RunFor(2.0, 0.25);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(aKills, 1);
    // The killed tween leaves its second on the timeline, so b still runs from 1 to 2 and the
    // sequence completes at 2.0.
    ExpectEvents(events, {{"done", 2.0}});
}

TEST_F(TweenSequenceTest, EmptyAndInstantSequencesCompleteOnTheFirstUpdate) {
    engine.Sequence().OnComplete(Record("empty"));
    engine.Sequence().AppendCallback(Record("instant callback")).OnComplete(Record("instant"));
    // No time passes, yet a timeline of zero length is already at its end. now is still 0, and the
    // events follow the order in which the sequences were created.
    engine.Update(0.0, 0.0);
    ExpectEvents(events, {{"empty", 0.0}, {"instant callback", 0.0}, {"instant", 0.0}});
    EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, TheSequenceAloneDecidesGameOrRealTime) {
    float inReal = 0.f, realInGame = 0.f;
    engine.Sequence().Append(Linear(0.f, 1.f, 1.0, inReal)).SetUpdate(true);
    engine.Sequence().Append(Linear(0.f, 1.f, 1.0, realInGame).SetUpdate(true));
    engine.Update(0.0, 0.5);  // game paused
    EXPECT_FLOAT_EQ(inReal, 0.5f);
    // The tween asked for real time, but its sequence runs in game time, which did not advance, so
    // the setting of the nested tween has no effect.
    EXPECT_FLOAT_EQ(realInGame, 0.f);
}

// ---------------------------------------------------------------- building rules

TEST_F(TweenSequenceTest, ElementsAreRefusedOnceTheSequenceOrTheTweenHasStarted) {
    float value = 0.f;
    TweenSequence seq = engine.Sequence();
    seq.Append(Linear(0.f, 1.f, 1.0, value));
    // The first frame starts the sequence and closes it for further elements.
    Step(0.25);
    Tween late = engine.Value(0.f, 1.f, 1.0, [](float) {});
    seq.Append(late);
    EXPECT_DOUBLE_EQ(seq.Duration(), 1.0);
    // A refused tween stays independent, so the engine starts it by itself in the next Step.
    EXPECT_FALSE(late.IsNested());
    EXPECT_TRUE(Logged(LogLevel::Warning, "takes no more elements"));

    // The late tween has started now: another sequence cannot take it either.
    Step(0.25);
    TweenSequence other = engine.Sequence();
    other.Append(late);
    EXPECT_DOUBLE_EQ(other.Duration(), 0.0);

    // Nor twice the same tween, nor a sequence into itself, nor a dead one.
    Tween fresh = engine.Value(0.f, 1.f, 0.5, [](float) {});
    // Only the first Append counts and gives 0.5 s. The others are refused with a warning in place
    // of an exception, so the chain goes on.
    other.Append(fresh).Append(fresh).Append(other).Append(Tween{});
    EXPECT_DOUBLE_EQ(other.Duration(), 0.5);
    EXPECT_TRUE(Logged(LogLevel::Warning, "not active"));
}

}  // namespace
}  // namespace archipel::engine
