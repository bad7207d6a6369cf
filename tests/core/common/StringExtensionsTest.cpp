/*
 * Checks the reduction of a text to lower-case ASCII letters, digits and underscores, with
 * everything else dropped rather than replaced. Each row goes through both a C string and a
 * std::string, and a null C string is covered on its own.
 */
#include "core/common/StringExtensions.h"

#include <gtest/gtest.h>

#include <string>

namespace archipel {
namespace string_extensions_test {

struct SanitazeCase {
    const char* text;
    const char* expected;
};

class StringExtensionsSanitaze : public ::testing::TestWithParam<SanitazeCase> {};

TEST_P(StringExtensionsSanitaze, KeepsLettersDigitsAndUnderscoreLowerCased) {
    const SanitazeCase& c = GetParam();
    EXPECT_EQ(StringExtensions::Sanitaze(c.text), c.expected);
    EXPECT_EQ(StringExtensions::Sanitaze(std::string(c.text)), c.expected);
}

// The last row holds direct ASCII neighbours of the letter ranges, such as '@' before 'A' and '{'
// after 'z', so a range check that is off by one would let one through.
INSTANTIATE_TEST_SUITE_P(Table, StringExtensionsSanitaze,
                         ::testing::Values(SanitazeCase{"Gold Mine #2", "goldmine2"}, SanitazeCase{"", ""},
                                           SanitazeCase{"already_clean_42", "already_clean_42"},
                                           SanitazeCase{"Smoked-Fish (x10)!", "smokedfishx10"},
                                           SanitazeCase{"  \t\n", ""}, SanitazeCase{"ZAaz09_", "zaaz09_"},
                                           // bytes outside ASCII (UTF-8 letters) are removed, not folded
                                           SanitazeCase{"\xC3\x84pfel Kiste", "pfelkiste"},
                                           SanitazeCase{"[]{}`@^", ""}));

TEST(StringExtensionsSanitazeMissing, AMissingTextGivesTheEmptyText) {
    const char* missing = nullptr;
    EXPECT_EQ(StringExtensions::Sanitaze(missing), "");
}

}  // namespace
}  // namespace archipel
