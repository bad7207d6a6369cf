/*
 * Checks how a command line becomes words and how those words become typed arguments. Split and
 * Quote are held against each other, so that any quoted word comes back unchanged. The readers of
 * numbers and switches, and the check of the argument count, refuse by throwing ArgumentError,
 * whose text is compared in full because it is what tells the user what to correct.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/common/CommandArgs.h"

namespace archipel {
namespace command_args_test {

using Words = CommandArgs::Words;

TEST(CommandArgsSplit, WordsAndQuotes) {
    struct Case {
        const char* line;
        Words words;
    };
    // Quotes may open in the middle of a word and then join it: Slot" "1 is the single word Slot
    // 1. An empty pair of quotes still counts as a word, while an empty line has none and is not
    // an error.
    const Case cases[] = {
        {"run 10", {"run", "10"}},
        {"  run\t10  60 ", {"run", "10", "60"}},
        {R"(grant "Gold Mine" 5)", {"grant", "Gold Mine", "5"}},
        {R"(say "a \"b\"")", {"say", "a \"b\""}},
        {R"(say "back\\slash")", {"say", "back\\slash"}},
        {R"(x "")", {"x", ""}},
        {R"(tap Slot" "1)", {"tap", "Slot 1"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::string error;
        auto words = CommandArgs::Split(c.line, error);
        ASSERT_TRUE(words.has_value()) << c.line;
        EXPECT_EQ(*words, c.words) << c.line;
    }
    std::string error;
    // A quote left open gives no words at all, not the part read so far, and the reason goes into
    // the error text.
    EXPECT_FALSE(CommandArgs::Split("say \"open", error).has_value());
    EXPECT_EQ(error, "unterminated quote");
}

// Covers the words that a plain join would damage: a space or tab would split them, an empty word
// would vanish, and quotes or backslashes would be read as syntax.
TEST(CommandArgsSplit, QuoteGivesEveryWordBackWhole) {
    for (const std::string word :
         {"plain", "Slot 1", "", "say \"hi\"", "back\\slash", "tab\there", "#hash"}) {
        std::string error;
        const auto words = CommandArgs::Split("cmd " + CommandArgs::Quote(word), error);
        ASSERT_TRUE(words.has_value()) << word;
        EXPECT_EQ(*words, (Words{"cmd", word})) << word;
    }
    EXPECT_EQ(CommandArgs::Quote("Slot 1"), "\"Slot 1\"");
    // A word that needs no protection stays bare.
    EXPECT_EQ(CommandArgs::Quote("wood"), "wood");
}

TEST(CommandArgsNumbers, AcceptedTexts) {
    EXPECT_EQ(CommandArgs::Integer("42", "N"), 42);
    EXPECT_EQ(CommandArgs::Integer("+7", "N"), 7);
    // The optional last arguments are the lowest and highest values allowed.
    EXPECT_EQ(CommandArgs::Integer("-3", "N", -5, 5), -3);
    EXPECT_EQ(CommandArgs::Number("2.5", "AMOUNT"), 2.5);
    EXPECT_EQ(CommandArgs::Number("1e308", "AMOUNT"), 1e308);
    EXPECT_EQ(CommandArgs::Number("0", "AMOUNT", 0.0), 0.0);
    EXPECT_EQ(CommandArgs::Float("-1.5", "X"), -1.5f);
    // Just below the largest float, about 3.4e38, so it must not be refused as out of range.
    EXPECT_EQ(CommandArgs::Float("3e38", "X"), 3e38f);
    EXPECT_TRUE(CommandArgs::Switch("on", "S"));
    EXPECT_FALSE(CommandArgs::Switch("0", "S"));
}

TEST(CommandArgsNumbers, RefusalsNameTheArgumentAndTheRule) {
    struct Case {
        const char* name;
        std::function<void()> read;
        const char* message;
    };
    // Text that is not a number is shown in quotes, while a number outside its limits is shown
    // bare and as typed. A number too large for its type counts as out of range, so 1e400 is
    // answered with the limit and not with "must be a finite number". The limits named are those
    // the caller gave, or those of float when it gave none.
    const Case cases[] = {
        {"word", [] { CommandArgs::Integer("ten", "N"); }, "N must be a whole number, not 'ten'"},
        {"fraction", [] { CommandArgs::Integer("1.5", "N"); }, "N must be a whole number, not '1.5'"},
        {"empty", [] { CommandArgs::Integer("", "N"); }, "N must be a whole number, not ''"},
        {"below", [] { CommandArgs::Integer("-1", "N", 0); }, "N must be at least 0, not -1"},
        {"above", [] { CommandArgs::Integer("11", "N", 0, 10); }, "N must be between 0 and 10, not 11"},
        {"beyond 64 bits", [] { CommandArgs::Integer("99999999999999999999", "N", 0); },
         "N must be at least 0, not 99999999999999999999"},
        {"nan", [] { CommandArgs::Number("nan", "AMOUNT"); }, "AMOUNT must be a finite number, not 'nan'"},
        {"inf", [] { CommandArgs::Number("inf", "AMOUNT"); }, "AMOUNT must be a finite number, not 'inf'"},
        {"-inf", [] { CommandArgs::Number("-inf", "AMOUNT"); }, "AMOUNT must be a finite number, not '-inf'"},
        {"beyond doubles", [] { CommandArgs::Number("1e400", "AMOUNT", 0.0); },
         "AMOUNT must be at least 0, not 1e400"},
        {"trailing text", [] { CommandArgs::Number("5coins", "AMOUNT"); },
         "AMOUNT must be a finite number, not '5coins'"},
        {"negative", [] { CommandArgs::Number("-2", "AMOUNT", 0.0); }, "AMOUNT must be at least 0, not -2"},
        {"beyond floats", [] { CommandArgs::Float("1e39", "X"); },
         "X must be between -3.4028235e+38 and 3.4028235e+38, not 1e39"},
        {"below floats", [] { CommandArgs::Float("-1e39", "X"); },
         "X must be between -3.4028235e+38 and 3.4028235e+38, not -1e39"},
        {"float nan", [] { CommandArgs::Float("NaN", "X"); }, "X must be a finite number, not 'NaN'"},
        {"share", [] { CommandArgs::Float("1.5", "VALUE", 0.f, 1.f); },
         "VALUE must be between 0 and 1, not 1.5"},
        {"switch", [] { CommandArgs::Switch("maybe", "S"); }, "S must be on or off, not 'maybe'"},
        {"too few", [] { CommandArgs::Expect({}, 1, 2, "run SECONDS [FPS]"); }, "usage: run SECONDS [FPS]"},
        {"too many",
         [] {
             // Too many words often means a name with spaces was left unquoted, so this message
             // adds a hint that the one for too few does not have.
             CommandArgs::Expect({"a", "b", "c"}, 1, 2, "build INDEX KIND");
         },
         "usage: build INDEX KIND; a name with spaces goes in double quotes, as in \"Berry Farm\""},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            // Reached only when the reader did not throw. An exception of another type is not
            // caught here and fails the test.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
}

}  // namespace
}  // namespace archipel
