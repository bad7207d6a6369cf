#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel {

// Names of the small interface enumerations whose values count up from 0, and their reading from
// content by number or by name.
class UIEnumText {
public:
    template <class E, size_t N>
    static std::string_view Name(E value, const std::array<std::string_view, N>& names) {
        const auto index = static_cast<int64_t>(value);
        return index >= 0 && index < static_cast<int64_t>(N) ? names[static_cast<size_t>(index)]
                                                             : std::string_view();
    }

    // Throws engine::ContentError naming the accepted values.
    template <class E, size_t N>
    static E Read(const nlohmann::json& value, const std::array<std::string_view, N>& names,
                  const char* what) {
        if (value.is_number_integer()) {
            const auto number = value.get<int64_t>();
            if (number >= 0 && number < static_cast<int64_t>(N)) return static_cast<E>(number);
        } else if (value.is_string()) {
            const auto text = value.get<std::string>();
            for (size_t i = 0; i < N; ++i)
                if (names[i] == text) return static_cast<E>(i);
        }
        std::string accepted;
        for (size_t i = 0; i < N; ++i)
            accepted += (i ? ", " : "") + std::to_string(i) + " or \"" + std::string(names[i]) + "\"";
        throw engine::ContentError(std::string("expected ") + what + ": " + accepted);
    }

    // Reads fields[key] into `out` when present, naming the key in errors.
    template <class E, size_t N>
    static void ReadField(const nlohmann::json& fields, const char* key, E& out,
                          const std::array<std::string_view, N>& names, const char* what) {
        auto it = fields.find(key);
        if (it == fields.end()) return;
        try {
            out = Read<E>(*it, names, what);
        } catch (const engine::ContentError& e) {
            throw engine::ContentError(std::string(key) + ": " + e.what());
        }
    }
};

}  // namespace archipel
