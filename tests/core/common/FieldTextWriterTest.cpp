/*
 * Holds the direct text writer against the tree-based one: for the same object, both must give the
 * same bytes. TreeText supplies the expected text, so these tests hardly spell out any JSON
 * themselves. They go through container shapes, escaping, number formats and members with JSON
 * hooks. Numbers that are not finite are the exception: there the text is parsed, searched for
 * nulls and read back, and the log is checked as well.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "core/common/FieldTextWriter.h"
#include "engine/Log.h"
#include "tests/core/common/FieldTextSample.h"

namespace archipel::common_test {
namespace field_text_writer_test {

// SampleRecord has only number and enum keys in its maps, so text keys need a type of their own.
struct SampleTextKeys {
    std::map<std::string, int32_t> byName;
    template <class V>
    void Fields(V& v) {
        v("byName", byName);
    }
};

// Places a hooked member both directly in an object and inside a list, which puts its nested tree
// at two different depths.
struct SampleWithHooks {
    SampleHooked hooked;
    std::vector<SampleHooked> list;
    template <class V>
    void Fields(V& v) {
        v("hooked", hooked);
        v("list", list);
    }
};

// The second argument is the name that begins the writer's log lines, as in "sample: at '/ratio'".
std::string Text(const SampleRecord& r) {
    return FieldTextWriter::WriteObject(r, "sample");
}

TEST(FieldTextWriter, WritesTheTreeDumpByteForByte) {
    struct Case {
        const char* name;
        // Builds the record on demand: SampleRecord owns a unique_ptr and cannot be copied out of
        // a table.
        SampleRecord (*make)();
    };
    const Case cases[] = {
        {"defaults", [] { return SampleRecord{}; }},
        {"filled", FilledSample},
        {"empty containers and nulls",
         [] {
             SampleRecord r = FilledSample();
             r.parts.clear();
             r.byId.clear();
             r.maybeText.reset();
             r.part.reset();
             r.empties.clear();
             return r;
         }},
    };
    for (const auto& c : cases) {
        const SampleRecord r = c.make();
        EXPECT_EQ(Text(r), TreeText(r)) << c.name;
    }
}

TEST(FieldTextWriter, EscapesTextsAsTheTreeDumpDoes) {
    // Several texts are not valid UTF-8. The tree dump replaces such bytes instead of throwing, so
    // the direct writer must replace the same bytes in the same way.
    const std::string texts[] = {
        "",
        "quote \" and backslash \\ and slash /",
        "tab\tnew line\ncarriage\rback\bfeed\f",
        std::string("control \x01 \x1f nul ") + '\0' + " del \x7f",
        "Île aux Oiseaux – 島 🏝 ÷",
        "broken \xff\xfe bytes",
        "cut short \xe2\x82",
        "overlong \xc0\xaf and surrogate \xed\xa0\x80",
        "<color=green>New rest time</color>",
    };
    for (const auto& text : texts) {
        SampleRecord r;
        r.text = text;
        // The same text goes through a plain string and an optional one.
        r.maybeText = text;
        r.byKind = {{SampleKind::Big, 1.0}};
        EXPECT_EQ(Text(r), TreeText(r)) << text;
    }
    // Text keys of maps go through the same escaping.
    SampleTextKeys keyed;
    keyed.byName = {{"a\"b", 1}, {"ü", 2}, {"line\nbreak", 3}, {"", 4}};
    EXPECT_EQ(FieldTextWriter::WriteObject(keyed, "sample"), TreeText(keyed));
}

TEST(FieldTextWriter, WritesExtremeNumbersAsTheTreeDumpDoes) {
    // Includes both zeros, the ends of the range and values around the switch to exponents.
    // 9007199254740993 is 2^53 + 1, which no double can hold, so it is stored as 9007199254740992.
    const double doubles[] = {0.0,
                              -0.0,
                              0.1,
                              1.0 / 3.0,
                              1e-7,
                              123456789012345680.0,
                              9007199254740993.0,
                              1e15,
                              1e16,
                              1e21,
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::denorm_min()};
    // 16777217 is 2^24 + 1 and is stored as 16777216. A float has its own shortest digits, so 0.1f
    // tests something that 0.1 does not.
    const float floats[] = {0.1f, 16777217.0f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), -3.4e-20f};
    SampleRecord r;
    for (const double d : doubles) r.numbers.push_back(d);
    for (const float f : floats) {
        r.ratio = f;
        EXPECT_EQ(Text(r), TreeText(r)) << f;
    }

    // Random bit patterns cover every exponent and digit count.
    std::mt19937_64 rng(20261224);
    r.numbers.clear();
    while (r.numbers.size() < 20000) {
        const double d = std::bit_cast<double>(rng());
        // About one pattern in 2048 is an infinity or a NaN. These are left out because the tree
        // dump writes them as null and the direct writer does not, so the loop goes on until 20000
        // finite values are found.
        if (std::isfinite(d)) r.numbers.push_back(d);
    }
    EXPECT_EQ(Text(r), TreeText(r));
}

TEST(FieldTextWriter, IndentsMembersWithTheirOwnJsonHook) {
    SampleWithHooks h;
    h.hooked.values = {1, 2};
    // The first element keeps its empty values, so an empty list inside a hooked tree is covered
    // too.
    h.list.resize(2);
    h.list[1].values = {3};
    EXPECT_EQ(FieldTextWriter::WriteObject(h, "sample"), TreeText(h));
}

// A number that is not finite never becomes null (the file would then be refused at the next
// start): it is logged with its place and written as the nearest finite value of its type, which
// reads back.
TEST(FieldTextWriter, ClampsNonFiniteNumbersAndLogsWhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double maxDouble = std::numeric_limits<double>::max();
    const float maxFloat = std::numeric_limits<float>::max();
    struct Case {
        double value;
        const char* word;
        // The nearest finite value depends on the type: infinity becomes the largest double in one
        // member and the largest float in another. NaN has no nearest value and becomes 0.
        double expectedDouble;
        float expectedFloat;
    };
    const Case cases[] = {
        {nan, "NaN", 0.0, 0.0f},
        {inf, "infinity", maxDouble, maxFloat},
        {-inf, "-infinity", -maxDouble, -maxFloat},
    };
    for (const auto& c : cases) {
        SampleRecord r;
        r.byId[100001].amount = c.value;
        r.ratio = static_cast<float>(c.value);
        // The bad number sits in the second element, so the logged place must carry the index 1.
        r.parts = {{}, {1, c.value}};
        // Drops earlier lines, so the errors counted below come from this one write.
        engine::EngineLog::Clear();
        const std::string text = Text(r);
        std::vector<std::string> nulls;
        // Collects the path of every null. It is a std::function because the lambda has to call
        // itself; for arrays, items() gives the index as the key.
        std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const auto& j,
                                                                                  const auto& at) {
            if (j.is_null()) nulls.push_back(at);
            if (j.is_structured())
                for (const auto& [key, value] : j.items()) walk(value, at + "/" + key);
        };
        walk(nlohmann::json::parse(text), "");
        // These two members are empty in the record, so their nulls are right; any further path
        // would be a number lost.
        EXPECT_EQ(nulls, (std::vector<std::string>{"/maybeText", "/part"})) << "only the absent members";

        std::vector<std::string> errors;
        for (const auto& line : engine::EngineLog::Last(20))
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        // One error for each bad number, in the order in which SampleRecord describes its members:
        // ratio, then parts, then byId.
        ASSERT_EQ(errors.size(), 3u) << c.word;
        // Finding the text at position 0 means that the line begins with it; the value after
        // "written as" is left open.
        EXPECT_EQ(errors[0].rfind(std::string("sample: at '/ratio': ") + c.word + " written as ", 0), 0u)
            << errors[0];
        EXPECT_EQ(errors[1].rfind(std::string("sample: at '/parts/1/amount': ") + c.word, 0), 0u)
            << errors[1];
        EXPECT_EQ(errors[2].rfind(std::string("sample: at '/byId/100001/amount': ") + c.word, 0), 0u)
            << errors[2];

        SampleRecord back;
        FieldReader reader("sample", FieldReader::Lists::Replace);
        // The text must be accepted by the tree reader, or the saved data could not be loaded
        // again.
        ASSERT_NO_THROW(reader.ReadObject(nlohmann::json::parse(text), back)) << text;
        EXPECT_EQ(back.byId.at(100001).amount, c.expectedDouble);
        EXPECT_EQ(back.parts.at(1).amount, c.expectedDouble);
        EXPECT_EQ(back.ratio, c.expectedFloat);
        // Zero and minus zero compare equal, so the sign is checked separately: NaN must become
        // plain 0.
        EXPECT_FALSE(std::signbit(back.byId.at(100001).amount) && c.expectedDouble == 0.0);
    }
}

}  // namespace
}  // namespace archipel::common_test
