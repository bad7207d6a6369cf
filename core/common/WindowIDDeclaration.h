#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace archipel {

namespace engine {
class FieldReader;
}

// The window id (defined with its names in core/ui/WindowID.h), for the headers that only hold
// or read one. Its field reader is declared together with it: a field description that reads a
// WindowID must always see the reader of names, or the generic number reader is instantiated in
// its place — two different definitions of one template, of which the linker keeps either.
enum class WindowID : int32_t;
void ReadField(engine::FieldReader& reader, const nlohmann::json& value, WindowID& out);

}  // namespace archipel
