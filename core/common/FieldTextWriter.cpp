#include "core/common/FieldTextWriter.h"

#include <cmath>

#include "engine/Log.h"

namespace archipel {

void FieldTextWriter::WriteNumber(double value, double largest) {
    char digits[64];
    if (!std::isfinite(value)) {
        const char* what = std::isnan(value) ? "NaN" : (value > 0 ? "infinity" : "-infinity");
        value = std::isnan(value) ? 0.0 : std::copysign(largest, value);
        char* end = nlohmann::detail::to_chars(digits, digits + sizeof(digits), value);
        engine::EngineLog::Error(origin_ + ": at '" + Pointer() + "': " + what + " written as " +
                                 std::string(digits, end));
    }
    // The tree dump's own digit generation (shortest text that reads back exactly), so the text
    // cannot differ from it by a digit.
    char* end = nlohmann::detail::to_chars(digits, digits + sizeof(digits), value);
    out_.append(digits, end);
}

void FieldTextWriter::WriteString(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\') {
            // Escapes, UTF-8 and its invalid sequences: the tree dump's own rules. Texts of this
            // kind are few (names), so the cost does not matter.
            out_ +=
                OrderedJson(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
    }
    out_ += '"';
    out_ += text;
    out_ += '"';
}

void FieldTextWriter::WriteTree(const OrderedJson& tree) {
    const std::string text = tree.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    // A line break never occurs inside a dumped string, so each one starts a line to indent.
    for (const char c : text) {
        out_ += c;
        if (c == '\n') out_.append(depth_ * 2, ' ');
    }
}

std::string FieldTextWriter::Pointer() const {
    std::string pointer;
    for (const auto key : path_) {
        pointer += '/';
        for (const char c : key) {
            if (c == '~')
                pointer += "~0";
            else if (c == '/')
                pointer += "~1";
            else
                pointer += c;
        }
    }
    return pointer;
}

}  // namespace archipel
