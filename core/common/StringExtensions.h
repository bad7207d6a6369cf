#pragma once

#include <string>
#include <string_view>

namespace archipel {

struct StringExtensions {
    // Keeps a-z, A-Z, 0-9 and '_' and lower-cases them (ASCII only, whatever the locale); a missing
    // or empty text gives "". "Gold Mine #2" -> "goldmine2". Analytics names go through it.
    static std::string Sanitaze(std::string_view text);
    static std::string Sanitaze(const char* text);
};

}  // namespace archipel
