#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace archipel {

// An argument word that does not fit; the message names the argument and says why.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The one reader of typed command words, shared by the console's lines and the arguments of window
// buttons, so that both accept and refuse the same texts with the same messages. Every reader
// throws ArgumentError.
struct CommandArgs {
    using Words = std::vector<std::string>;

    // Told with refusals where a name with blanks may have been split into several words.
    static constexpr std::string_view quoteHint =
        "a name with spaces goes in double quotes, as in \"Berry Farm\"";

    // Splits a line into words at blanks. Double quotes group words ("Berry Farm" is one word, ""
    // an empty one); inside quotes a backslash takes the next character as it is. Nothing, with
    // `error` set, when a quote is left open.
    static std::optional<Words> Split(std::string_view line, std::string& error);
    // The word written so that Split gives it back whole.
    static std::string Quote(std::string_view word);

    // A whole number from `min` to `max`. `what` names the argument in the message ("INDEX").
    static int64_t Integer(std::string_view text, std::string_view what,
                           int64_t min = std::numeric_limits<int64_t>::min(),
                           int64_t max = std::numeric_limits<int64_t>::max());
    // A finite number from `min` to `max`; "nan" and "inf" are refused like any other non-number.
    static double Number(std::string_view text, std::string_view what,
                         double min = std::numeric_limits<double>::lowest(),
                         double max = std::numeric_limits<double>::max());
    // A finite number that a float holds (world coordinates, levels, shares), from `min` to `max`.
    static float Float(std::string_view text, std::string_view what,
                       float min = std::numeric_limits<float>::lowest(),
                       float max = std::numeric_limits<float>::max());
    // on/true/1 or off/false/0.
    static bool Switch(std::string_view text, std::string_view what);

    // Refuses with "usage: ..." unless there are `min` to `max` words; too many words also tell
    // how to quote a name.
    static void Expect(const Words& args, size_t min, size_t max, std::string_view usage);
};

}  // namespace archipel
