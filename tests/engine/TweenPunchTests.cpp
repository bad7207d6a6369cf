// Punch and shake tweens: their swings, their bounds and their exact return to the start value.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/TweenEngine.h"

namespace archipel::engine {
namespace tween_punch_tests_file {

// Drives punch and shake tweens against a plain Vec3 and checks what they write to it. A tween
// reads its start through the getter and writes through the setter, so a test reads the result
// straight from value. Both lambdas capture this, so the target has to stay in place while its
// tween is used. Swing shapes are sampled at chosen times with Goto, while bounds, completion and
// shakes are followed frame by frame with Update. The return to the start is compared exactly, so
// a value that is merely close fails.
struct PunchTarget {
    Vec3 value{1.f, 1.f, 1.f};
    std::function<Vec3()> Getter() {
        return [this] { return value; };
    }
    std::function<void(Vec3)> Setter() {
        return [this](Vec3 v) { value = v; };
    }
};

struct PunchSwing {
    float elasticity;
    double time;  // the end of a swing
    // The absolute value, which is the start 1 plus the offset. With elasticity 0.5 the second
    // swing ends at 1 - 0.5 * 0.9 * 0.5 = 0.775.
    float x;
};

void PrintTo(const PunchSwing& c, std::ostream* os) {
    *os << "elasticity " << c.elasticity << " at " << c.time << " s";
}

class TweenPunchSwings : public ::testing::TestWithParam<PunchSwing> {};

// A 1 s punch by (0.5, 0, 0) with vibrato 10 has 10 swings ending at (i+1)(i+2)/110 s: out by the
// punch, back by 90 % of it times the elasticity, out by 80 %, and so on.
TEST_P(TweenPunchSwings, SwingEndsMatchTheDecayingAmplitude) {
    const PunchSwing& c = GetParam();
    TweenEngine engine;
    PunchTarget target;
    // The linear ease keeps the tween's position equal to its time; with another ease the swings
    // would end at other moments.
    Tween punch = engine.Punch(target.Getter(), target.Setter(), {0.5f, 0.f, 0.f}, 1.0, 10, c.elasticity)
                      .SetEase(Ease::Linear);
    punch.Goto(c.time);
    EXPECT_NEAR(target.value.x, c.x, 1e-5f);
    EXPECT_EQ(target.value.y, 1.f);
    EXPECT_EQ(target.value.z, 1.f);
}

// 1/110 s is the middle of the first swing, hence 1.25. Elasticity 3 expects the same 0.55 as
// elasticity 1, so larger values have to be clamped to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenPunchSwings,
    ::testing::Values(PunchSwing{1.f, 2.0 / 110, 1.5f}, PunchSwing{1.f, 6.0 / 110, 0.55f},
                      PunchSwing{1.f, 12.0 / 110, 1.4f}, PunchSwing{1.f, 1.0 / 110, 1.25f},
                      PunchSwing{0.5f, 6.0 / 110, 0.775f}, PunchSwing{0.5f, 12.0 / 110, 1.4f},
                      PunchSwing{0.f, 6.0 / 110, 1.f}, PunchSwing{3.f, 6.0 / 110, 0.55f}));

TEST(TweenPunch, StaysWithinThePunchAndEndsExactlyOnTheStart) {
    TweenEngine engine;
    PunchTarget target;
    target.value = {0.3f, -2.f, 7.f};
    int completes = 0;
    engine.Punch(target.Getter(), target.Setter(), {0.5f, 0.f, 0.25f}, 0.35, 10, 1.f).OnComplete([&] {
        ++completes;
    });
    const float limit = Vec3{0.5f, 0.f, 0.25f}.Length() + 1e-5f;
    float largest = 0.f;
    // The punch takes 140 of these frames; the last ten show that the value rests at the start and
    // that completion is not repeated.
    for (int i = 0; i < 150; ++i) {
        engine.Update(0.0025, 0.0025);
        const float offset = Vec3::Distance(target.value, {0.3f, -2.f, 7.f});
        EXPECT_LE(offset, limit) << i;
        largest = std::max(largest, offset);
    }
    EXPECT_GT(largest, 0.5f);
    EXPECT_EQ(target.value, (Vec3{0.3f, -2.f, 7.f}));
    EXPECT_EQ(completes, 1);
}

TEST(TweenPunch, AShortPunchStillSwingsOutAndBack) {
    // 0.1 s at vibrato 10 gives one swing; the punch always makes at least two.
    TweenEngine engine;
    PunchTarget target;
    Tween punch = engine.Punch(target.Getter(), target.Setter(), {0.f, 2.f, 0.f}, 0.1).SetEase(Ease::Linear);
    // Two swings end at 2/6 and 6/6 of the duration, so 0.1 / 3 is the peak and 0.2 / 3 is halfway
    // back.
    punch.Goto(0.1 / 3);
    EXPECT_NEAR(target.value.y, 3.f, 1e-5f);
    punch.Goto(0.2 / 3);
    EXPECT_NEAR(target.value.y, 2.f, 1e-5f);
    punch.Goto(0.1);
    EXPECT_EQ(target.value.y, 1.f);
}

// A new engine for each call leaves the seed and ignoreZ as the only differences between two runs.
// Sample i is taken at (i + 1) * 0.01 s, so the last one falls on the end of the shake.
std::vector<Vec3> ShakeSamples(uint64_t seed, bool ignoreZ) {
    TweenEngine engine;
    engine.SetRandomSeed(seed);
    PunchTarget target;
    target.value = {2.f, 3.f, 4.f};
    engine.Shake(target.Getter(), target.Setter(), 1.0, 0.5f, 10, 90.f, true, ignoreZ);
    std::vector<Vec3> samples;
    for (int i = 0; i < 100; ++i) {
        engine.Update(0.01, 0.01);
        samples.push_back(target.value);
    }
    return samples;
}

TEST(TweenShake, StaysWithinTheStrengthFadesOutAndEndsOnTheStart) {
    const Vec3 start{2.f, 3.f, 4.f};
    const std::vector<Vec3> samples = ShakeSamples(42, false);
    float largestEarly = 0.f;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float offset = Vec3::Distance(samples[i], start);
        EXPECT_LE(offset, 0.5f + 1e-5f) << i;
        if (i < 30) largestEarly = std::max(largestEarly, offset);
        // Past 80 % only the last, smallest shakes are left (at most 30 % of the strength).
        if (i >= 80) {
            EXPECT_LE(offset, 0.15f + 1e-5f) << i;
        }
    }
    EXPECT_GT(largestEarly, 0.3f);
    EXPECT_EQ(samples.back(), start);
}

TEST(TweenShake, ASeedReplaysTheSameShake) {
    const auto a = ShakeSamples(7, false);
    EXPECT_EQ(a, ShakeSamples(7, false));
    EXPECT_NE(a, ShakeSamples(8, false));
}

TEST(TweenShake, IgnoreZKeepsTheShakeInThePlane) {
    for (const Vec3& v : ShakeSamples(3, true)) EXPECT_EQ(v.z, 4.f);
    bool movedInDepth = false;
    // The same seed without the flag has to move z, or the check above would prove nothing.
    for (const Vec3& v : ShakeSamples(3, false)) movedInDepth = movedInDepth || v.z != 4.f;
    EXPECT_TRUE(movedInDepth);
}

}  // namespace
}  // namespace archipel::engine
