#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "engine/Random.h"

namespace archipel {

namespace detail {

// Weighted choice: r uniform in [0, 1); the first element whose running weight sum (single
// precision, as the totals are) reaches r x total. Nothing when no element does.
template <std::ranges::forward_range R, class WeightSelector>
std::optional<std::ranges::range_value_t<R>> WeightedPick(engine::Random& rng, R& sequence,
                                                          WeightSelector& weightSelector) {
    float total = 0.f;
    for (auto&& element : sequence) total += static_cast<float>(weightSelector(element));
    const double r = rng.Uniform01();
    float running = 0.f;
    for (auto&& element : sequence) {
        running += static_cast<float>(weightSelector(element));
        if (r * total <= running) return element;
    }
    return std::nullopt;
}

// Single-pass sequences are materialised first, since the weights are walked twice.
template <class R, class WeightSelector>
std::optional<std::ranges::range_value_t<R>> PickFrom(engine::Random& rng, R&& sequence,
                                                      WeightSelector& weightSelector, bool emptyShortcut) {
    if constexpr (std::ranges::forward_range<R>) {
        if (emptyShortcut && std::ranges::begin(sequence) == std::ranges::end(sequence)) return std::nullopt;
        return WeightedPick(rng, sequence, weightSelector);
    } else {
        std::vector<std::ranges::range_value_t<R>> elements;
        for (auto&& element : sequence) elements.push_back(element);
        if (emptyShortcut && elements.empty()) return std::nullopt;
        return WeightedPick(rng, elements, weightSelector);
    }
}

}  // namespace detail

// The random helpers of the game logic: chances, ranges, picks and new configuration ids. Their
// generators follow the run seed (engine::Seeds), so a seeded run replays exactly.
struct MRnd {
    static engine::Random& rng();
    // Draws of what is only seen or heard (where a walker stops at a door, which clip a sound plays
    // and at what pitch): a stream of their own, so the number of walkers sent or sounds played
    // never changes what the game's own draws give (a chest's loot, an upgrade's chance).
    static engine::Random& presentationRng();
    static engine::UniqueIdGenerator& idGenerator();

    // The next id of the unique-id generator (new configuration ids).
    static uint64_t RandomID();

    // A draw from 0 ... 99 is below `percent` clamped to 0 ... 100.
    static bool Roll(int percent);
    // `percent` clamped to 0 ... 100 is above a draw from 0 ... 99: 0.5 succeeds only on a draw of 0.
    static bool Roll(float percent);

    // Both ends included.
    static int RandomRange(int min, int max);
    // minimum + (maximum - minimum) x u, u uniform in [0, 1).
    static double RandomRange(double minimum, double maximum);

    // A uniformly chosen element; nullptr for an empty list.
    template <class T>
    static const T* RandomElement(const std::vector<T>& list) {
        if (list.empty()) return nullptr;
        return &list[static_cast<size_t>(rng().Range(0, static_cast<int>(list.size()) - 1))];
    }
    template <class T>
    static T* RandomElement(std::vector<T>& list) {
        return const_cast<T*>(RandomElement(std::as_const(list)));
    }
    // A uniformly chosen element of a fixed array, which cannot be empty.
    template <class T, size_t N>
    static const T& RandomElement(const std::array<T, N>& array) {
        static_assert(N > 0, "RandomElement needs a non-empty array");
        return array[static_cast<size_t>(rng().Range(0, static_cast<int>(N) - 1))];
    }

    // Weighted choice by weightSelector(element); nothing for an empty sequence (no draw is made
    // then) or when rounding leaves the draw above every running sum. With all weights 0 the first
    // element is chosen; a zero weight after a positive one is never chosen.
    template <std::ranges::input_range R, class WeightSelector>
    static std::optional<std::ranges::range_value_t<R>> Pick(R&& sequence, WeightSelector weightSelector) {
        return detail::PickFrom(rng(), std::forward<R>(sequence), weightSelector, true);
    }
    // The same, with a default-constructed (empty) element instead of nothing (loot table entries).
    template <std::ranges::input_range R, class WeightSelector>
    static std::ranges::range_value_t<R> PickOrEmpty(R&& sequence, WeightSelector weightSelector) {
        auto picked = Pick(std::forward<R>(sequence), std::move(weightSelector));
        if (!picked) return std::ranges::range_value_t<R>{};
        return std::move(*picked);
    }

    // `min` when below, `max` when above, else `value`.
    static double Clamp(double value, double min, double max);
    // b x t + (1 - t) x a, not clamped.
    static double Lerp(double a, double b, double t);
    // The nearest multiple of `nearest`, a midpoint going to the even multiple: 250 by 100 -> 200,
    // 350 by 100 -> 400. A step of 0 leaves `x` as it is.
    static double RoundByNearest(double x, double nearest);
    // (log of progress to base scale) + 1, clamped to 0 ... 1; 0 where the logarithm is undefined.
    static double ExponentialProgress01(double progress, double scale);
};

}  // namespace archipel
