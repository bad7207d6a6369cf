/*
 * Converts window types between authored JSON and the enum, with the name switch serving both
 * directions.
 */
#include "core/ui/WindowType.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel {

std::string_view WindowTypeName(WindowType type) {
    switch (type) {
        case WindowType::Widget:
            return "Widget";
        case WindowType::Popup:
            return "Popup";
        case WindowType::Panel:
            return "Panel";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "";
}

WindowType ReadWindowType(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        // The range is checked before the cast, so 3 or -1 falls through to the throw below.
        if (number >= 0 && number <= 2) return static_cast<WindowType>(number);
    } else if (value.is_string()) {
        // Names must match exactly: "popup" is rejected.
        for (auto type : {WindowType::Widget, WindowType::Popup, WindowType::Panel})
            if (WindowTypeName(type) == value.get<std::string>()) return type;
    }
    throw engine::ContentError("expected a window type: 0 or \"Widget\", 1 or \"Popup\", 2 or \"Panel\"");
}

void ReadField(engine::FieldReader& reader, const nlohmann::json& value, WindowType& out) {
    try {
        out = ReadWindowType(value);
    } catch (const engine::ContentError& e) {
        // Hands the message to the field reader, so the failure is reported as that field's.
        reader.Fail(e.what());
    }
}

}  // namespace archipel
