#pragma once

#include <string>

#include <fmt/format.h>

#include "core/app/Log.h"
#include "core/language/Lang.h"

namespace archipel {

// The building windows' texts: a localisation key formatted with its arguments. A translation
// whose placeholders do not fit the arguments shows the untranslated key instead of failing.
struct BuildingText {
    template <class... Args>
    static std::string Format(const std::string& key, const Args&... args) {
        const std::string text = Lang::GetText(key);
        try {
            return fmt::format(fmt::runtime(text), args...);
        } catch (const fmt::format_error&) {
            Log::Wrn("[BuildingText] The text of '" + key + "' does not fit its arguments");
        }
        try {
            return fmt::format(fmt::runtime(key), args...);
        } catch (const fmt::format_error&) {
            return key;
        }
    }
};

}  // namespace archipel
