/*
 * Checks the size and nesting of a JSON text in one linear scan before it is parsed, and shortens
 * text for messages.
 */
#include "engine/JsonText.h"

#include <fmt/format.h>

namespace archipel::engine {

// Closers are not matched by kind; that is left to the parser. With maxDepth 2, "[[[" is refused
// at byte 2.
std::optional<std::string> JsonText::Check(std::string_view text, size_t maxDepth, size_t maxBytes) {
    if (text.size() > maxBytes)
        return fmt::format("the text holds {} bytes, more than the {} allowed", text.size(), maxBytes);
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return fmt::format("the text nests deeper than {} levels (at byte {})", maxDepth, i);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Surplus closers never get here, which keeps the unsigned count from wrapping below
            // zero.
            --depth;
        }
    }
    return std::nullopt;
}

std::string JsonText::Clip(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    // Not in the middle of a UTF-8 sequence.
    size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format("{}... ({} bytes)", text.substr(0, cut), text.size());
}

}  // namespace archipel::engine
