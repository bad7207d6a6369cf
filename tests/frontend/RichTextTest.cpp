/*
 * Checks how tagged text is split into runs of one style, each holding either text or a sprite.
 * The table feeds ParseRichText one string per case and compares the whole run list, so a wrong
 * split, merge or style fails. Separate tests cover the tag-free text, absolute and relative
 * sizes, and the colour parser.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/model/RichText.h"

namespace archipel::frontend {
namespace rich_text_test {

// The defaults describe unstyled text, so a case spells out only what its tags change. The
// initializer follows the field order of RichTextRun.
RichTextRun Text(std::string text, std::optional<uint32_t> color = std::nullopt, float scale = 1.f) {
    return RichTextRun{std::move(text), std::nullopt, color, scale, std::nullopt};
}

// A sprite run has empty text but still takes the surrounding colour.
RichTextRun Sprite(int32_t index, std::optional<uint32_t> color = std::nullopt) {
    return RichTextRun{std::string(), index, color, 1.f, std::nullopt};
}

struct Case {
    const char* name;
    const char* text;
    std::vector<RichTextRun> runs;
};

class RichTextParse : public ::testing::TestWithParam<Case> {};

// Needs operator== on RichTextRun over the run lists.
TEST_P(RichTextParse, SplitsIntoRuns) {
    EXPECT_EQ(ParseRichText(GetParam().text), GetParam().runs);
}

// Colours are packed as red, green, blue, alpha from the high byte down, so #FF0000 without alpha
// becomes 0xFF0000FF.
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0x00FF00FFu;
constexpr uint32_t kLime = 0xB7F52FFFu;

// Neighbouring pieces with the same style must come out as one run, as in "ab" around a stray
// closing tag. An unreadable colour still pairs with its closing tag: in a, b, c the inner
// </color> must not end the outer red, or c would lose it.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParse,
    ::testing::Values(
        Case{"Plain", "Coins and gems", {Text("Coins and gems")}}, Case{"Empty", "", {}},
        Case{"SpriteThenAmount", "<sprite=3> 100", {Sprite(3), Text(" 100")}},
        Case{"SpriteIndexForm", "<sprite index=0> 5", {Sprite(0), Text(" 5")}},
        Case{"TwoSprites", "<sprite=1><sprite=2>", {Sprite(1), Sprite(2)}},
        Case{"Colour", "<color=#B7F52F>+5</color> more", {Text("+5", kLime), Text(" more")}},
        Case{"ColourName", "<color=green>New rest time</color>", {Text("New rest time", kGreen)}},
        Case{"ColourKeepsSprite", "<color=#FF0000><sprite=4>3</color>", {Sprite(4, kRed), Text("3", kRed)}},
        Case{"NestedColours",
             "<color=#FF0000>a<color=#00FF00>b</color>c</color>",
             {Text("a", kRed), Text("b", kGreen), Text("c", kRed)}},
        Case{"Size", "x<size=70%>small</size>", {Text("x"), Text("small", std::nullopt, 0.7f)}},
        Case{"SizeInsideColour",
             "<color=#FF0000>1<size=50%>/2</size></color>",
             {Text("1", kRed), Text("/2", kRed, 0.5f)}},
        Case{"OpenTagLastsToTheEnd", "<color=#FF0000>all red", {Text("all red", kRed)}},
        Case{"StrayClosingIsIgnored", "a</color>b</size>", {Text("ab")}},
        Case{"StyleTagsAreDropped", "<b>bold</b> <i>it</i>", {Text("bold it")}},
        Case{"LineBreak", "one<br>two", {Text("one\ntwo")}},
        Case{"UpperCaseTags", "<COLOR=#FF0000>x</COLOR>", {Text("x", kRed)}},
        // Not the game's tags: what the text says stays.
        Case{"LessThanIsText", "a < b and c > d", {Text("a < b and c > d")}},
        Case{"UnknownTagIsText", "needs <int>", {Text("needs <int>")}},
        Case{"UnclosedBracketIsText", "<color=#FF0000", {Text("<color=#FF0000")}},
        // The game's tags with values that cannot be read are never shown as text.
        Case{"BadSpriteIsDropped", "<sprite=x>5", {Text("5")}},
        Case{"BadColourKeepsTheColourAround",
             "<color=#FF0000>a<color=#XYZ>b</color>c</color>",
             {Text("abc", kRed)}},
        Case{"BadSizeKeepsTheSize", "<size=big>a</size>", {Text("a")}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RichText, PlainTextDropsEveryTag) {
    // The space between the sprite and the number survives, hence the leading blank.
    EXPECT_EQ(PlainText("<sprite=1> <color=#FFFFFF>5</color>/<size=70%>10</size>"), " 5/10");
    EXPECT_EQ(PlainText("Sell <b>all</b>"), "Sell all");
}

TEST(RichText, SizeInPixelsAndEm) {
    const auto pixels = ParseRichText("<size=24>big</size>");
    ASSERT_EQ(pixels.size(), 1u);
    // A bare number is an absolute size and lands in pixelSize; em and percent values land in
    // scale.
    EXPECT_EQ(pixels[0].pixelSize, std::optional<float>(24.f));
    const auto em = ParseRichText("<size=1.5em>big</size>");
    ASSERT_EQ(em.size(), 1u);
    EXPECT_FLOAT_EQ(em[0].scale, 1.5f);
    EXPECT_FALSE(em[0].pixelSize.has_value());
}

TEST(RichText, TagColours) {
    const struct {
        const char* text;
        std::optional<uint32_t> color;
    } cases[] = {
        {"#FFF", 0xFFFFFFFFu},  {"#f00", 0xFF0000FFu},  {"#FF3737", 0xFF3737FFu}, {"#FF000080", 0xFF000080u},
        {"RED", 0xFF0000FFu},   {"white", 0xFFFFFFFFu}, {"#12345", std::nullopt}, {"#GGGGGG", std::nullopt},
        {"teal", std::nullopt}, {"", std::nullopt},
    };
    // Three digits are doubled (#f00 gives FF0000), six get full alpha and eight bring their own.
    // Other lengths, non-hex digits and unknown names give no colour.
    for (const auto& c : cases) EXPECT_EQ(ParseTagColor(c.text), c.color) << c.text;
}

}  // namespace
}  // namespace archipel::frontend
