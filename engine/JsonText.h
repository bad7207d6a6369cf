#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace archipel::engine {

// A JSON text that is refused: too large, nested too deep, or not JSON. The message is short: it
// never carries more than a few dozen characters of the text itself.
class JsonTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses JSON from outside the program (content, saves, preferences, remote values, console
// arguments) within limits. The depth is checked before parsing, because every recursive walk of a
// parsed document (dump, comparison, the field readers) would otherwise run out of stack on a text
// of a few hundred kilobytes of brackets.
class JsonText {
public:
    // Our deepest documents (scenes) nest 13 levels.
    static constexpr size_t kMaxDepth = 128;
    // Per text: far above any content file or remote value.
    static constexpr size_t kMaxBytes = size_t{16} << 20;

    // Why the text is refused before parsing, or nothing.
    static std::optional<std::string> Check(std::string_view text, size_t maxDepth = kMaxDepth,
                                            size_t maxBytes = kMaxBytes);

    // Throws JsonTextError.
    template <class Json = nlohmann::json>
    static Json Parse(std::string_view text, size_t maxDepth = kMaxDepth, size_t maxBytes = kMaxBytes) {
        if (auto error = Check(text, maxDepth, maxBytes)) throw JsonTextError(*error);
        try {
            return Json::parse(text.begin(), text.end());
        } catch (const nlohmann::json::exception& e) {
            throw JsonTextError(Clip(e.what()));
        }
    }

    // At most `max` characters of `text`, marked when cut: for quoting outside input in messages.
    static std::string Clip(std::string_view text, size_t max = 160);
};

}  // namespace archipel::engine
