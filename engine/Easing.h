#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace archipel::engine {

// The standard easing curves. Content names them by their text ("OutBack"), see ParseEase.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Every ease in declaration order, for lists and tests.
const std::array<Ease, kEaseCount>& AllEases();

// A custom curve (an authored animation curve): maps 0..1 progress to eased progress.
using EaseFunction = std::function<float(float)>;

// Eased progress for t in 0..1 (clamped). The ends are exact: 0 -> 0 and 1 -> 1, so a tween
// lands precisely on its end value. Back and elastic curves leave 0..1 in between.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);

// Parses an ease from its name ("OutBack"); letter case is ignored. Unknown text gives nothing.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace archipel::engine
