#include "core/common/StatMod.h"

#include <fmt/format.h>

namespace archipel {

std::string StatMod::ToString() const {
    // 15 significant digits, so 0.1 reads "10%" rather than its binary tail; exponents as "1E+20".
    std::string text = fmt::format("{:.15g}", value * 100.0);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    text.push_back('%');
    return text;
}

}  // namespace archipel
