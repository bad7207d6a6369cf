#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace archipel {

namespace engine {
class FieldReader;
}

// The stacking class of a window.
enum class WindowType : int32_t {
    Widget = 0,  // HUD elements that stay up
    Popup = 1,   // dialogs over the shared dimming background
    Panel = 2,   // full screens
};

std::string_view WindowTypeName(WindowType type);
// Reads an authored type: its number or its name. Throws engine::ContentError otherwise.
WindowType ReadWindowType(const nlohmann::json& value);
// The same for authored fields (engine/Fields.h).
void ReadField(engine::FieldReader& reader, const nlohmann::json& value, WindowType& out);

}  // namespace archipel
