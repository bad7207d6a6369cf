/*
 * Turns typed text into words and words into checked values. A line is split first, its word count
 * is checked, and then each word is converted by the reader for its type, which either returns a
 * value in range or throws with a message naming the argument. Splitting alone reports its failure
 * through a return value and an error text. The number readers share one strict parse that must
 * use up the whole word.
 */
#include "core/common/CommandArgs.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/JsonText.h"

namespace archipel {

namespace {

// Split and Quote must agree on what a blank is, or a quoted word would not come back whole.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

enum class Read { Ok, NotANumber, OutOfRange };

// The whole text as a number of type T.
template <class T>
Read ReadWhole(std::string_view text, T& value) {
    // from_chars takes no leading '+', which people type.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    // The sign guard above leaves "+-5" as it is, so it is refused instead of being read as -5.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // This test comes before the range test: from_chars stops at the first character that does not
    // fit, so "12abc" is not a number, while a run of twenty nines is consumed whole and is out of
    // range. Empty text also ends at the end and needs its own test.
    if (ptr != end || text.empty()) return Read::NotANumber;
    if (ec == std::errc::result_out_of_range) return Read::OutOfRange;
    return ec == std::errc() ? Read::Ok : Read::NotANumber;
}

// "between 0 and 10", or one side only where the other is the type's own limit.
template <class T>
std::string RangeText(T min, T max) {
    // With a minimum of 0 and the type's own maximum the text is "at least 0". If both sides are
    // the type's limits, both are spelled out.
    const bool noMin = min == std::numeric_limits<T>::lowest();
    const bool noMax = max == std::numeric_limits<T>::max();
    if (noMin && !noMax) return fmt::format("at most {}", max);
    if (noMax && !noMin) return fmt::format("at least {}", min);
    return fmt::format("between {} and {}", min, max);
}

}  // namespace

std::optional<CommandArgs::Words> CommandArgs::Split(std::string_view line, std::string& error) {
    Words words;
    std::string word;
    // Being in a word is tracked apart from its text, so that "" yields an empty word while a run
    // of blanks yields none.
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A backslash is special inside quotes alone; outside it is an ordinary character. As
            // the last character of the line it is kept, and the open quote is then reported.
            if (c == '\\' && i + 1 < line.size()) {
                word += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            // A quote may open in the middle of a word and does not start a new one: a"b c"d
            // becomes the single word ab cd.
            quoted = true;
            inWord = true;
        } else if (IsBlank(c)) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has unspecified content, so it is cleared before the next word.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        error = "unterminated quote";
        return std::nullopt;
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::string CommandArgs::Quote(std::string_view word) {
    // An empty word needs quotes, or Split would see nothing there. A backslash also forces
    // quotes, and inside them it is doubled; a"b is written as "a\"b".
    bool plain = !word.empty();
    for (char c : word) plain = plain && !IsBlank(c) && c != '"' && c != '\\';
    if (plain) return std::string(word);
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

int64_t CommandArgs::Integer(std::string_view text, std::string_view what, int64_t min, int64_t max) {
    int64_t value = 0;
    const Read read = ReadWhole(text, value);
    if (read == Read::NotANumber)
        throw ArgumentError(fmt::format("{} must be a whole number, not '{}'", what, engine::JsonText::Clip(text, 40)));
    // A number too big for int64_t gets the same message as one outside the caller's limits, so
    // the user sees the allowed range in both cases.
    if (read == Read::OutOfRange || value < min || value > max)
        throw ArgumentError(fmt::format("{} must be {}, not {}", what, RangeText(min, max), text));
    return value;
}

double CommandArgs::Number(std::string_view text, std::string_view what, double min, double max) {
    double value = 0.0;
    const Read read = ReadWhole(text, value);
    // "nan" and "inf" read as numbers; they are no amount, figure or coordinate.
    if (read == Read::NotANumber || (read == Read::Ok && !std::isfinite(value)))
        throw ArgumentError(fmt::format("{} must be a finite number, not '{}'", what, engine::JsonText::Clip(text, 40)));
    if (read == Read::OutOfRange || !(value >= min && value <= max))
        throw ArgumentError(fmt::format("{} must be {}, not {}", what, RangeText(min, max), text));
    return value;
}

float CommandArgs::Float(std::string_view text, std::string_view what, float min, float max) {
    // Read as a double first, so that 1e39 is out of range rather than rounded to infinity.
    const double value = Number(text, what);
    // The limits are compared as doubles before narrowing: 1e39 passes Number but exceeds the
    // largest float, about 3.4e38, and is refused here. The cast below thus cannot overflow.
    if (!(value >= static_cast<double>(min) && value <= static_cast<double>(max)))
        throw ArgumentError(fmt::format("{} must be {}, not {}", what, RangeText(min, max), text));
    return static_cast<float>(value);
}

bool CommandArgs::Switch(std::string_view text, std::string_view what) {
    // The match is exact, so "On" or "yes" is refused rather than taken as off.
    if (text == "on" || text == "true" || text == "1") return true;
    if (text == "off" || text == "false" || text == "0") return false;
    throw ArgumentError(fmt::format("{} must be on or off, not '{}'", what, engine::JsonText::Clip(text, 40)));
}

void CommandArgs::Expect(const Words& args, size_t min, size_t max, std::string_view usage) {
    // With a maximum of one word, an unquoted Berry Farm arrives as two and gets the quoting hint;
    // too few words cannot come from a missing quote, so they get the usage alone.
    if (args.size() > max) throw ArgumentError(fmt::format("usage: {}; {}", usage, quoteHint));
    if (args.size() < min) throw ArgumentError(fmt::format("usage: {}", usage));
}

}  // namespace archipel
