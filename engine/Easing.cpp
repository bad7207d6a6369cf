/*
 * Turns linear progress into eased progress and converts eases to and from their names. Evaluate
 * settles the ends and hands the open range between them to the curve formulas. Out curves are
 * mostly in curves turned around, and in-out curves join two half-size pieces at the middle. The
 * name table and the list of eases both rely on the enum counting up from zero without gaps.
 */
#include "engine/Easing.h"

#include <cmath>
#include <numbers>

#include "engine/Text.h"

namespace archipel::engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the back curves (about 10 %), the usual value.
constexpr float kBack = 1.70158f;
// About 2.595. The in-out curve is drawn at half height, so the stronger constant makes it dip by
// 0.2 before halving, which is again about 10 %.
constexpr float kBackInOut = kBack * 1.525f;
// Period of the elastic curves: 0.3 of the duration, 0.45 for the in-out curve.
constexpr float kElastic = 2.f * kPi / 3.f;
constexpr float kElasticInOut = 2.f * kPi / 4.5f;

// The order must match the enum, since the index is the ease. A name left out at the end would
// compile and leave an empty entry.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

// Four parabolas that meet at height 1. As n is d squared, the first reaches 1 at t = 1/d. The
// next has its low point at 0.75 and is back at 1 at t = 2/d, because n * (0.5/d)^2 is 0.25.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Expects a power of at least 1; anything lower returns t unchanged.
float PowIn(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i) r *= t;
    return r;
}

// The in curve turned by half a circle: t = 0.5 with power 2 gives 1 - 0.25 = 0.75.
float PowOut(float t, int power) {
    return 1.f - PowIn(1.f - t, power);
}

// Both halves meet at 0.5. With power 3, t = 0.25 gives 0.125 * 0.5 = 0.0625 and t = 0.75 gives
// 0.9375.
float PowInOut(float t, int power) {
    if (t < 0.5f) return PowIn(2.f * t, power) * 0.5f;
    return 1.f - PowIn(2.f - 2.f * t, power) * 0.5f;
}

// Expects t strictly between 0 and 1. The exponential curves miss their ends slightly (InExpo at 0
// is 2^-10, about 0.001), and Evaluate covers that.
float EvaluateInside(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.f) * 0.5f;
        case Ease::InQuad:
            return PowIn(t, 2);
        case Ease::OutQuad:
            return PowOut(t, 2);
        case Ease::InOutQuad:
            return PowInOut(t, 2);
        case Ease::InCubic:
            return PowIn(t, 3);
        case Ease::OutCubic:
            return PowOut(t, 3);
        case Ease::InOutCubic:
            return PowInOut(t, 3);
        case Ease::InQuart:
            return PowIn(t, 4);
        case Ease::OutQuart:
            return PowOut(t, 4);
        case Ease::InOutQuart:
            return PowInOut(t, 4);
        case Ease::InQuint:
            return PowIn(t, 5);
        case Ease::OutQuint:
            return PowOut(t, 5);
        case Ease::InOutQuint:
            return PowInOut(t, 5);
        case Ease::InExpo:
            return std::exp2(10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.f * t - 10.f) * 0.5f : (2.f - std::exp2(-20.f * t + 10.f)) * 0.5f;
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) * 0.5f
                            : (std::sqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)) + 1.f) * 0.5f;
        case Ease::InBack:
            return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.f * t;
                return u * u * ((kBackInOut + 1.f) * u - kBackInOut) * 0.5f;
            }
            const float u = 2.f * t - 2.f;
            return (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f) * 0.5f;
        }
        case Ease::InElastic:
            // The sine is shifted so that a crest falls on the end: at t = 1 its angle is -0.75 *
            // kElastic, a quarter turn back, which gives exactly the end value 1.
            return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElastic);
        case Ease::OutElastic:
            return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * kElastic) + 1.f;
        case Ease::InOutElastic: {
            // At t = 0.5 the angle is a quarter turn back and s is -1, so both branches give 0.5
            // and join without a jump.
            const float s = std::sin((20.f * t - 11.125f) * kElasticInOut);
            return t < 0.5f ? -std::exp2(20.f * t - 10.f) * s * 0.5f
                            : std::exp2(-20.f * t + 10.f) * s * 0.5f + 1.f;
        }
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f
                            : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
    }
    // Reached by a value outside the enum, which then behaves as linear.
    return t;
}

}  // namespace

const std::array<Ease, kEaseCount>& AllEases() {
    static const std::array<Ease, kEaseCount> all = [] {
        std::array<Ease, kEaseCount> list{};
        for (int i = 0; i < kEaseCount; ++i) list[i] = static_cast<Ease>(i);
        return list;
    }();
    return all;
}

float Evaluate(Ease ease, float t) {
    // The comparisons also send NaN to the start.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    return EvaluateInside(ease, t);
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<size_t>(ease);
    // A value outside the enum gives an empty name.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (EqualsIgnoreCase(name, kNames[i])) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace archipel::engine
