#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace archipel {

// The colour style of a game button.
enum class ButtonType : int32_t { Blue = 0, Green = 1, Purple = 2, Red = 3, Brown = 4 };

inline constexpr std::array<std::string_view, 5> kButtonTypeNames = {"Blue", "Green", "Purple", "Red",
                                                                     "Brown"};

}  // namespace archipel
