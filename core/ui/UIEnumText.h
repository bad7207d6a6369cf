#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel {

// Names of the small interface enumerations whose values count up from 0. (Content reads them by
// number or by name through FieldReader::ReadNamed.)
class UIEnumText {
public:
    template <class E, size_t N>
    static std::string_view Name(E value, const std::array<std::string_view, N>& names) {
        const auto index = static_cast<int64_t>(value);
        return index >= 0 && index < static_cast<int64_t>(N) ? names[static_cast<size_t>(index)]
                                                             : std::string_view();
    }
};

}  // namespace archipel
