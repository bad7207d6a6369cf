/*
 * Scans JSON tokens for the record-reading templates: literals, numbers, keys, strings and the
 * values of unknown keys. The methods share one cursor, p_, which only moves forward and is
 * compared with end_ before a byte is read. Input that is not accepted ends in GiveUp, which
 * throws; ReadObject catches that and answers false, so callers need no error checks. Literal is
 * the exception: it reports a mismatch by its result and leaves the cursor in place, so that
 * another word can be tried. Numbers take two steps, with ScanNumber fixing the extent and kind
 * and the caller converting the digits.
 */
#include "core/common/FieldTextReader.h"

#include <array>
#include <cstring>

namespace archipel {

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
// Printable ASCII other than the quote and the backslash: taken as it stands inside a string.
constexpr std::array<bool, 256> kReadAsIs = [] {
    std::array<bool, 256> plain{};
    // 0x7F counts as plain too, since JSON bars only the control characters below 0x20.
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();
bool ReadAsIs(char c) {
    // Without the cast a byte such as 0xC3 could be a negative char and index before the table.
    return kReadAsIs[static_cast<unsigned char>(c)];
}
// The character of a one-letter escape; 0 for a letter that is none.
char Unescape(char letter) {
    constexpr std::string_view kLetters = "\"\\/bfnrt";
    constexpr std::string_view kChars = "\"\\/\b\f\n\r\t";
    const size_t at = kLetters.find(letter);
    // The two strings pair up by position: 'n' is at index 5 of kLetters, and kChars[5] is the
    // line feed.
    return at == std::string_view::npos ? '\0' : kChars[at];
}
}  // namespace

bool FieldTextReader::Literal(std::string_view word) {
    // The length is compared first, so memcmp never reads past end_. What follows the word is not
    // looked at: in "truex" the 'x' is left for the caller's next step to refuse.
    if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
        return false;
    p_ += word.size();
    return true;
}

FieldTextReader::Number FieldTextReader::ScanNumber() {
    // The JSON grammar, exactly: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    const char* begin = p_;
    Number::Kind kind = Number::Unsigned;
    if (p_ != end_ && *p_ == '-') {
        kind = Number::Negative;
        ++p_;
    }
    if (p_ == end_) GiveUp();
    // A leading zero ends the whole part, so "012" scans as "0" and the '1' left over is refused
    // by whatever reads next.
    if (*p_ == '0') {
        ++p_;
    } else if (IsDigit(*p_)) {
        while (p_ != end_ && IsDigit(*p_)) ++p_;
    } else {
        GiveUp();
    }
    if (p_ != end_ && *p_ == '.') {
        // The spelling decides the kind, not the value: "3.0" and "3e0" are Float, which
        // ReadInteger refuses.
        kind = Number::Float;
        ++p_;
        if (p_ == end_ || !IsDigit(*p_)) GiveUp();
        while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
        kind = Number::Float;
        ++p_;
        if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ == end_ || !IsDigit(*p_)) GiveUp();
        while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    return {kind, begin, p_};
}

double FieldTextReader::ReadDouble() {
    // Whole numbers become doubles the way the tree's get<double>() converts them.
    const Number n = ScanNumber();
    if (n.kind == Number::Unsigned) {
        uint64_t v = 0;
        // Digits beyond 64 bits, such as 18446744073709551616, fail here instead of being rounded.
        if (std::from_chars(n.begin, n.end, v).ec != std::errc()) GiveUp();
        return static_cast<double>(v);
    }
    if (n.kind == Number::Negative) {
        // Going through an integer drops the sign of zero: "-0" gives 0.0, not -0.0.
        int64_t v = 0;
        if (std::from_chars(n.begin, n.end, v).ec != std::errc()) GiveUp();
        return static_cast<double>(v);
    }
    // Correctly rounded, as strtod; a number beyond the double range is left to the tree reader.
    double v = 0;
    const auto result = std::from_chars(n.begin, n.end, v);
    if (result.ec != std::errc() || result.ptr != n.end) GiveUp();
    return v;
}

// Returns a view into the text itself, so nothing is copied and the key lives only as long as the
// text. An escape or a non-ASCII byte ends the run before the closing quote and is refused.
std::string_view FieldTextReader::ReadKey() {
    if (p_ == end_ || *p_ != '"') GiveUp();
    const char* begin = ++p_;
    while (p_ != end_ && ReadAsIs(*p_)) ++p_;
    if (p_ == end_ || *p_ != '"') GiveUp();
    const std::string_view key(begin, static_cast<size_t>(p_ - begin));
    ++p_;
    return key;
}

void FieldTextReader::ReadString(std::string* out) {
    if (p_ == end_ || *p_ != '"') GiveUp();
    ++p_;
    if (out) out->clear();
    while (true) {
        const char* run = p_;
        while (p_ != end_ && ReadAsIs(*p_)) ++p_;
        // Plain characters are appended as one run, not one by one; the run is empty when two
        // special characters meet.
        if (out) out->append(run, p_);
        if (p_ == end_) GiveUp();
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            ++p_;
            return;
        }
        if (c < 0x20) GiveUp();
        if (c == '\\') {
            if (++p_ == end_) GiveUp();
            if (*p_ == 'u') {
                ++p_;
                ReadEscapedCodePoint(out);
                continue;
            }
            const char decoded = Unescaped(*p_++);
            if (out) *out += decoded;
            continue;
        }
        // UTF-8, held to the same well-formed sequences as the tree parser (RFC 3629).
        const char* begin = p_;
        size_t more = 0;
        // Bounds for the first byte after the lead. They are narrowed below to shut out overlong
        // forms (E0, F0), surrogates (ED) and code points above U+10FFFF (F4): E0 80 80 fails
        // because 0x80 is below 0xA0.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            GiveUp();
        }
        ++p_;
        for (size_t i = 0; i < more; ++i, ++p_) {
            if (p_ == end_) GiveUp();
            const auto next = static_cast<unsigned char>(*p_);
            if (i == 0 ? (next < low || next > high) : !IsContinuation(next)) GiveUp();
        }
        if (out) out->append(begin, p_);
    }
}

char FieldTextReader::Unescaped(char letter) {
    const char c = Unescape(letter);
    if (c == '\0') GiveUp();
    return c;
}

uint32_t FieldTextReader::ReadHex4() {
    // Checked once for all four digits, so the loop needs no end test.
    if (end_ - p_ < 4) GiveUp();
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
        const char c = *p_;
        value <<= 4;
        if (IsDigit(c))
            value |= static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<uint32_t>(c - 'A' + 10);
        else
            GiveUp();
    }
    return value;
}

void FieldTextReader::ReadEscapedCodePoint(std::string* out) {
    // After "\u": four hex digits, and for a code point beyond the first plane a second escape
    // with the low surrogate. A surrogate standing alone is refused, as the tree parser does.
    uint32_t code = ReadHex4();
    if (code >= 0xDC00 && code <= 0xDFFF) GiveUp();
    if (code >= 0xD800 && code <= 0xDBFF) {
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') GiveUp();
        p_ += 2;
        const uint32_t low = ReadHex4();
        if (low < 0xDC00 || low > 0xDFFF) GiveUp();
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    // Comes after the checks, so a skipped string is held to the same rules as a stored one.
    if (!out) return;
    // One to four UTF-8 bytes by size of the code point: 0xE9 becomes C3 A9.
    if (code < 0x80) {
        *out += static_cast<char>(code);
    } else if (code < 0x800) {
        *out += static_cast<char>(0xC0 | (code >> 6));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += static_cast<char>(0xE0 | (code >> 12));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (code >> 18));
        *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void FieldTextReader::SkipValue() {
    if (p_ == end_) GiveUp();
    switch (*p_) {
        case '"':
            ReadString(nullptr);
            return;
        case '{':
            // Enter counts the depth and gives up beyond kMaxDepth, which also bounds the
            // recursion of this method.
            Enter('{');
            if (!CloseOn('}')) {
                do {
                    // Keys go through ReadString, not ReadKey, so inside a skipped object they may
                    // hold escapes and UTF-8.
                    ReadString(nullptr);
                    Colon();
                    SkipValue();
                } while (NextOr('}'));
            }
            Leave();
            return;
        case '[':
            Enter('[');
            if (!CloseOn(']')) {
                // After a comma a value must follow: in "[1,]" the ']' reaches ScanNumber and is
                // refused.
                do SkipValue();
                while (NextOr(']'));
            }
            Leave();
            return;
        case 't':
            if (!Literal("true")) GiveUp();
            return;
        case 'f':
            if (!Literal("false")) GiveUp();
            return;
        case 'n':
            if (!Literal("null")) GiveUp();
            return;
        default:
            // Also catches characters that start no value, since ScanNumber accepts only a minus
            // sign or a digit first.
            ScanNumber();
            return;
    }
}

}  // namespace archipel
