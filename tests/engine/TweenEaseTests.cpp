// Easing curves and the names content uses for them and for loop types.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/Easing.h"
#include "engine/TweenHandle.h"

namespace archipel::engine {
namespace tween_ease_tests_file {

// Checks the easing curves against fixed end points, known values and symmetry rules, then the
// parsing of ease and loop names. AllEases() feeds the end-point and name tests, so a curve added
// there is covered by both without a change here. The table and the list of families are written
// by hand and need an entry for a new curve.
TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_EQ(Evaluate(ease, 0.f), 0.f);
        EXPECT_EQ(Evaluate(ease, 1.f), 1.f);
        // Outside 0..1 the progress is clamped, so overshooting steps cannot leave the curve.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.f);
        EXPECT_EQ(Evaluate(ease, std::nanf("")), 0.f);
    }
}

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// GoogleTest finds this overload through the argument's namespace and prints a case as, for
// example, OutBack(0.5) instead of raw bytes.
void PrintTo(const EasePoint& p, std::ostream* os) {
    *os << EaseName(p.ease) << "(" << p.t << ")";
}

class TweenEaseKnownValues : public ::testing::TestWithParam<EasePoint> {};

TEST_P(TweenEaseKnownValues, MatchesTheStandardCurve) {
    const EasePoint& p = GetParam();
    // The expected values are rounded decimals, so a small tolerance replaces the exact comparison
    // used for the end points.
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f) << EaseName(p.ease) << " at " << p.t;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TweenEaseKnownValues,
    ::testing::Values(
        EasePoint{Ease::Linear, 0.3f, 0.3f}, EasePoint{Ease::InSine, 0.5f, 0.2928932f},
        EasePoint{Ease::OutSine, 0.5f, 0.7071068f}, EasePoint{Ease::InOutSine, 0.25f, 0.1464466f},
        EasePoint{Ease::InQuad, 0.5f, 0.25f}, EasePoint{Ease::OutQuad, 0.5f, 0.75f},
        EasePoint{Ease::InOutQuad, 0.25f, 0.125f}, EasePoint{Ease::InOutQuad, 0.75f, 0.875f},
        EasePoint{Ease::InCubic, 0.5f, 0.125f}, EasePoint{Ease::OutCubic, 0.5f, 0.875f},
        EasePoint{Ease::InOutCubic, 0.75f, 0.9375f}, EasePoint{Ease::InQuart, 0.5f, 0.0625f},
        EasePoint{Ease::OutQuart, 0.5f, 0.9375f}, EasePoint{Ease::InOutQuart, 0.25f, 0.03125f},
        EasePoint{Ease::InQuint, 0.5f, 0.03125f}, EasePoint{Ease::OutQuint, 0.5f, 0.96875f},
        EasePoint{Ease::InOutQuint, 0.75f, 0.984375f}, EasePoint{Ease::InExpo, 0.5f, 0.03125f},
        EasePoint{Ease::OutExpo, 0.5f, 0.96875f}, EasePoint{Ease::InOutExpo, 0.25f, 0.015625f},
        EasePoint{Ease::InCirc, 0.5f, 0.1339746f}, EasePoint{Ease::OutCirc, 0.5f, 0.8660254f},
        EasePoint{Ease::InBack, 0.5f, -0.0876975f}, EasePoint{Ease::OutBack, 0.5f, 1.0876975f},
        EasePoint{Ease::InOutBack, 0.25f, -0.0996818f}, EasePoint{Ease::InElastic, 0.5f, -0.015625f},
        EasePoint{Ease::OutElastic, 0.5f, 1.015625f}, EasePoint{Ease::OutBounce, 0.5f, 0.765625f},
        EasePoint{Ease::InBounce, 0.5f, 0.234375f}, EasePoint{Ease::InOutBounce, 0.25f, 0.1171875f},
        EasePoint{Ease::OutBounce, 1.f / 2.75f, 1.f}));

// Each In curve mirrored is its Out curve, and each InOut curve is point-symmetric about the
// middle: a wrong sign or a swapped half breaks one of the two.
TEST(TweenEase, InOutAndMirrorSymmetries) {
    // The order In, Out, InOut matters, because the loop picks the curves by index. Linear belongs
    // to no such family and is left out.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(std::string(EaseName(family[2])));
        EXPECT_NEAR(Evaluate(family[2], 0.5f), 0.5f, 1e-5f);
        // Samples run from 0.05 to about 0.95 in ten steps, falling on both sides of the middle,
        // where InOut curves switch halves.
        for (float t = 0.05f; t < 1.f; t += 0.1f) {
            // For the Quad family at t = 0.25 this asks for 1 - 0.75 * 0.75 = 0.4375 from the Out
            // curve.
            EXPECT_NEAR(Evaluate(family[1], t), 1.f - Evaluate(family[0], 1.f - t), 1e-4f) << t;
            EXPECT_NEAR(Evaluate(family[2], t), 1.f - Evaluate(family[2], 1.f - t), 1e-4f) << t;
        }
    }
}

TEST(TweenEase, ParsesEveryNameIgnoringCase) {
    for (Ease ease : AllEases()) {
        std::string name(EaseName(ease));
        EXPECT_EQ(ParseEase(name), ease) << name;
        // std::tolower is undefined for negative values other than EOF, and char may be signed,
        // hence the cast to unsigned char first.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(ParseEase(name), ease) << name;
    }
    EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
    EXPECT_FALSE(ParseEase(""));
    // The whole text has to match: one extra letter or an inner space is refused, with no fallback
    // to a similar name.
    EXPECT_FALSE(ParseEase("OutBackk"));
    EXPECT_FALSE(ParseEase("Out Back"));
    EXPECT_FALSE(ParseEase("Custom"));
}

TEST(TweenEase, ParsesLoopTypes) {
    EXPECT_EQ(ParseLoopType("Restart"), LoopType::Restart);
    EXPECT_EQ(ParseLoopType("yoyo"), LoopType::Yoyo);
    EXPECT_EQ(LoopTypeName(LoopType::Yoyo), "Yoyo");
    // An unknown loop name gives an empty result and does not fall back to Restart.
    EXPECT_FALSE(ParseLoopType("Incremental"));
}

}  // namespace
}  // namespace archipel::engine
