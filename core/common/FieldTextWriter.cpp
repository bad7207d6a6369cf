#include "core/common/FieldTextWriter.h"

#include <cmath>

#include "engine/Log.h"

namespace archipel {

namespace {
// The bytes written as they stand inside quotes: no escape, no UTF-8. A table, because every key
// of every record passes through it.
constexpr std::array<bool, 256> kWrittenAsIs = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7f; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();
bool WrittenAsIs(char c) {
    return kWrittenAsIs[static_cast<unsigned char>(c)];
}
}  // namespace

std::string_view FieldTextWriter::KeyEntry(const char* key) {
    // Keys are the string literals of Fields descriptions, met again for every record: their
    // length and whether they need escaping are worked out once per literal, known by its address.
    KnownKey& known = knownKeys_[(reinterpret_cast<uintptr_t>(key) >> 3) % knownKeys_.size()];
    if (known.key != key) {
        known.key = key;
        known.length = std::strlen(key);
        bool plain = true;
        for (size_t i = 0; i < known.length; ++i) plain &= WrittenAsIs(key[i]);
        known.ready = plain && known.length + 4 <= known.entry.size();
        if (known.ready) {
            known.entry.fill(' ');
            known.entry[0] = '"';
            std::memcpy(known.entry.data() + 1, key, known.length);
            std::memcpy(known.entry.data() + 1 + known.length, "\": ", 3);
        }
    }
    const std::string_view name(key, known.length);
    if (!known.ready) {
        NextEntry();
        WriteString(name);
        Append(": ", 2);
        return name;
    }
    char* at = EntryStart(Room(depth_ * 2 + kSlack + known.entry.size()));
    std::memcpy(at, known.entry.data(), known.entry.size());
    used_ = static_cast<size_t>(at + known.length + 4 - out_.data());
    return name;
}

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
    char* at = Room(sizeof(digits));
    used_ += static_cast<size_t>(nlohmann::detail::to_chars(at, at + sizeof(digits), value) - at);
}

void FieldTextWriter::WriteString(std::string_view text) {
    for (const char c : text) {
        if (!WrittenAsIs(c)) {
            // Escapes, UTF-8 and its invalid sequences: the tree dump's own rules. Texts of this
            // kind are few (names), so the cost does not matter.
            const std::string escaped =
                OrderedJson(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            Append(escaped.data(), escaped.size());
            return;
        }
    }
    char* at = Grow(text.size() + 2);
    at[0] = '"';
    std::memcpy(at + 1, text.data(), text.size());
    at[text.size() + 1] = '"';
}

void FieldTextWriter::WriteTree(const OrderedJson& tree) {
    const std::string text = tree.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    // A line break never occurs inside a dumped string, so each one starts a line to indent.
    for (const char c : text) {
        *Grow(1) = c;
        if (c == '\n') std::memset(Grow(depth_ * 2), ' ', depth_ * 2);
    }
}

std::string FieldTextWriter::Pointer() const {
    std::string pointer;
    for (size_t i = 0; i < std::min(pathDepth_, path_.size()); ++i) {
        const std::string_view key = path_[i];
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
