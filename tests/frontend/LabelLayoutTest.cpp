#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/model/LabelLayout.h"

namespace archipel::frontend {
namespace label_layout_test {

// 10 pixels a letter at size 10, so the cases read in whole letters.
float TenPerLetter(std::string_view text, float size) {
    return static_cast<float>(text.size()) * size;
}

TEST(LabelLayout, ANameKeepsToTheRoomItHas) {
    struct Case {
        std::string text;
        float room;
        std::string shown;
    } cases[] = {
        {"Berry Farm", 200.f, "Berry Farm"},  // fits
        {"Berry Farm", 100.f, "Berry Farm"},  // exactly
        {"Berry Farm", 99.f, "Berry"},        // its first word
        {"Lumberyard", 80.f, "Lumbery."},     // one word: cut with a dot
        {"Lumberyard", 40.f, "Lum."},
        {"Lumberyard", 39.f, ""},        // fewer than three letters: hidden
        {"Fishing Hut", 50.f, "Fish."},  // the first word is too long as well
        {"Hut", 20.f, ""},
        {"", 100.f, ""},
    };
    for (const auto& c : cases) {
        const auto fitted = LabelLayout::Fit(c.text, 10.f, c.room, TenPerLetter);
        EXPECT_EQ(fitted.text, c.shown) << c.text << " in " << c.room;
        EXPECT_LE(fitted.width, c.room) << c.text;
    }
}

TEST(LabelLayout, NeighboursOnOneLineShareTheSpaceBetweenThem) {
    // Three names in a row 80 pixels apart, a fourth one line below, and one far away.
    const std::vector<LabelLayout::Label> labels = {
        {"Berry Farm", 100.f, 300.f, 10.f}, {"Lumberyard", 180.f, 300.f, 10.f},
        {"Quarry", 260.f, 304.f, 10.f},     {"Sawmill", 180.f, 330.f, 10.f},
        {"Storage", 900.f, 300.f, 10.f},
    };
    const auto room = LabelLayout::Room(labels);
    EXPECT_FLOAT_EQ(room[0], 80.f - LabelLayout::kGap);
    EXPECT_FLOAT_EQ(room[1], 80.f - LabelLayout::kGap);
    EXPECT_TRUE(std::isinf(room[3])) << "the line below does not count";
    EXPECT_FLOAT_EQ(room[4], 900.f - 260.f - LabelLayout::kGap);

    const auto fitted = LabelLayout::Layout(labels, TenPerLetter);
    EXPECT_EQ(fitted[0].text, "Berry");
    EXPECT_EQ(fitted[1].text, "Lumber.");
    EXPECT_EQ(fitted[2].text, "Quarry");
    EXPECT_EQ(fitted[3].text, "Sawmill");
    EXPECT_EQ(fitted[4].text, "Storage");
    // Whatever is shown on one line leaves a gap to its neighbour.
    for (size_t i = 0; i + 1 < 3; ++i)
        EXPECT_LE(labels[i].x + fitted[i].width * 0.5f + LabelLayout::kGap,
                  labels[i + 1].x - fitted[i + 1].width * 0.5f + 0.01f);
}

}  // namespace
}  // namespace archipel::frontend
