#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace archipel {

namespace engine {
class FieldReader;
}

// The colour style of a game button.
enum class ButtonType : int32_t { Blue = 0, Green = 1, Purple = 2, Red = 3, Brown = 4 };

inline constexpr std::array<std::string_view, 5> kButtonTypeNames = {"Blue", "Green", "Purple", "Red",
                                                                     "Brown"};

// Read by number or by name (engine/Fields.h).
void ReadField(engine::FieldReader& reader, const nlohmann::json& value, ButtonType& out);

}  // namespace archipel
