#include <gtest/gtest.h>

#include <limits>

#include "core/common/FieldTextReader.h"
#include "core/common/FieldTextWriter.h"
#include "tests/core/common/FieldTextSample.h"

namespace archipel::common_test {
namespace field_text_reader_test {

// What FieldReader makes of a text: the record's text, or nothing when it refuses the text.
std::optional<std::string> ThroughTree(const std::string& text, FieldReader::Lists lists) {
    SampleRecord r;
    r.parts = {{42, 4.2}};
    try {
        FieldReader reader("sample", lists);
        reader.ReadObject(nlohmann::json::parse(text), r);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return TreeText(r);
}

std::optional<std::string> Direct(const std::string& text, FieldReader::Lists lists) {
    SampleRecord r;
    r.parts = {{42, 4.2}};
    if (!FieldTextReader::ReadObject(text, r, lists)) return std::nullopt;
    return TreeText(r);
}

const std::string kFilled = FieldTextWriter::WriteObject(FilledSample(), "sample");

// The direct reader takes what the writer gives and what differs from it only in form; the result
// is FieldReader's, in both list modes.
TEST(FieldTextReader, TakesWrittenAndEquivalentTextsWithTheTreeReadersResult) {
    const std::string cases[] = {
        kFilled,
        FieldTextWriter::WriteObject(SampleRecord{}, "sample"),
        nlohmann::ordered_json::parse(kFilled).dump(),  // compact
        // members in another order (map keys stay ascending, as written)
        R"({"last":{"amount":1,"level":2},"flag":true,"byId":{"1":{"amount":3,"level":4},"20":{}},"small":9})",
        " \r\n\t{ \"small\" :\t-5 , \"flag\":false } \n",
        R"({"unknown":{"deep":[1,-2.5e-3,true,null,"x\"y/",{"a":[]}]},"small":1,"also":"ü"})",
        R"({"text":"tab\t quote\" slash\/ back\\ nl\n \b\f\r","maybeText":null,"part":null})",
        R"({"text":"Île – 島 🏝","maybeText":"ok"})",
        R"({"text":"caf\u00e9 \u0000 \u0007 \u00FF \u20ac \ud83c\udfdd","maybeText":"\u005c"})",
        R"({"amount":12,"ratio":-3,"numbers":[1E5,1e+5,-0,0.000001,2.5E-308,1.7976931348623157e308]})",
        R"({"ids":[],"byId":{},"slots":{"-7":1,"-1":2,"0":3,"12":4},"byKind":{"-3":1}})",
        R"({"byId":{"5":{"amount":2}},"parts":[{"level":1}],"empty":{"x":1},"empties":[{},{}]})",
        R"({"wide":9223372036854775807,"id":18446744073709551615,"small":2147483647,"kind":7})",
    };
    for (const auto& text : cases) {
        for (const auto lists : {FieldReader::Lists::Append, FieldReader::Lists::Replace}) {
            const auto expected = ThroughTree(text, lists);
            ASSERT_TRUE(expected.has_value()) << "the case itself is not valid: " << text;
            EXPECT_EQ(Direct(text, lists), expected) << text;
        }
    }
}

// Anything the direct reader cannot promise to read as FieldReader does is left to it: every text
// that FieldReader refuses, and a few that it reads by rules of its own.
TEST(FieldTextReader, LeavesEveryOtherTextToTheTreeReader) {
    const std::string cases[] = {
        // broken JSON
        "",
        "null",
        "[]",
        "{",
        R"({"small":1,})",
        R"({"small":1} x)",
        R"({"small":01})",
        R"({"small":1.})",
        R"({"small":-})",
        R"({"small":.5})",
        R"({"flag":tru})",
        R"({"text":"open)",
        "{\"text\":\"raw\ttab\"}",
        "{\"text\":\"bad \xff byte\"}",
        "{\"text\":\"overlong \xc0\xaf\"}",
        "{\"text\":\"surrogate \xed\xa0\x80\"}",
        "{\"text\":\"cut \xe2\x82\"}",
        R"({"text":"bad \q escape"})",
        "\xef\xbb\xbf{}",
        std::string(R"({"unknown":)") + std::string(100000, '[') + std::string(100000, ']') + "}",
        // values of another type or out of range
        R"({"small":"1"})",
        R"({"small":null})",
        R"({"small":2147483648})",
        R"({"id":-1})",
        R"({"id":18446744073709551616})",
        R"({"wide":-9223372036854775809})",
        R"({"small":1.5})",
        R"({"ratio":1e39})",
        R"({"amount":1e400})",
        R"({"flag":1})",
        R"({"text":5})",
        R"({"parts":{}})",
        R"({"byId":[]})",
        R"({"part":[]})",
        R"({"byId":{"x":{}}})",
        R"({"byId":{"-1":{}}})",
        // read by FieldReader's own rules: a whole number written with a point, a key twice, map
        // keys out of order or with leading zeros; escapes it refuses
        R"({"small":3.0})",
        R"({"text":"lone \ud83c surrogate"})",
        R"({"text":"lone \udfdd low surrogate"})",
        R"({"text":"short \u12"})",
        R"({"text":"bad \u12g4 digits"})",
        R"({"small":1,"small":2})",
        R"({"byId":{"7":{},"5":{}}})",
        R"({"byId":{"5":{},"5":{"level":2}}})",
        R"({"byId":{"05":{}}})",
        R"({"slots":{"-0":1}})",
    };
    for (const auto& text : cases) {
        EXPECT_EQ(Direct(text, FieldReader::Lists::Append), std::nullopt) << text.substr(0, 80);
    }
}

// FieldReader reads the value of a key that a description gives twice into both members.
struct TwiceDescribed {
    int32_t first = 0;
    int32_t second = 0;
    template <class V>
    void Fields(V& v) {
        v("value", first);
        v("value", second);
    }
};

TEST(FieldTextReader, LeavesADescriptionWithAKeyTwiceToTheTreeReader) {
    TwiceDescribed r;
    EXPECT_FALSE(FieldTextReader::ReadObject(R"({"value":3})", r, FieldReader::Lists::Append));
    TwiceDescribed tree;
    FieldReader reader("sample", FieldReader::Lists::Append);
    reader.ReadObject(nlohmann::json::parse(R"({"value":3})"), tree);
    EXPECT_EQ(tree.first, 3);
    EXPECT_EQ(tree.second, 3);
}

TEST(FieldTextReader, ListsAreAppendedOrReplacedAsFieldReaderDoes) {
    const std::string text = R"({"parts":[{"level":1,"amount":2}]})";
    SampleRecord appended;
    appended.parts = {{42, 4.2}};
    ASSERT_TRUE(FieldTextReader::ReadObject(text, appended, FieldReader::Lists::Append));
    ASSERT_EQ(appended.parts.size(), 2u);
    EXPECT_EQ(appended.parts[0].level, 42);
    EXPECT_EQ(appended.parts[1].level, 1);

    SampleRecord replaced;
    replaced.parts = {{42, 4.2}};
    replaced.byId[9].level = 9;
    ASSERT_TRUE(FieldTextReader::ReadObject(R"({"parts":[],"byId":{"1":{}}})", replaced,
                                            FieldReader::Lists::Replace));
    EXPECT_TRUE(replaced.parts.empty());
    EXPECT_EQ(replaced.byId.count(9), 0u);
    EXPECT_EQ(replaced.byId.count(1), 1u);
}

}  // namespace
}  // namespace archipel::common_test
