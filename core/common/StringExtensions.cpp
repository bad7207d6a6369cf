/*
 * Filters text byte by byte, so multi-byte UTF-8 characters vanish entirely and different inputs
 * can give the same result.
 */
#include "core/common/StringExtensions.h"

namespace archipel {

std::string StringExtensions::Sanitaze(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') {
            result.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
            result.push_back(c);
        }
    }
    return result;
}

std::string StringExtensions::Sanitaze(const char* text) {
    // Null is caught first because building a string_view from it is undefined.
    return text == nullptr ? std::string() : Sanitaze(std::string_view(text));
}

}  // namespace archipel
