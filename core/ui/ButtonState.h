#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace archipel {

// The state a game button is styled for.
enum class ButtonState : int32_t { Normal = 0, Pressed = 1, Disabled = 2 };

inline constexpr std::array<std::string_view, 3> kButtonStateNames = {"Normal", "Pressed", "Disabled"};

}  // namespace archipel
