#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace archipel::frontend {

// Decides how the names drawn on the world fit beside each other: each label may use the width up
// to its nearest neighbour on the same line; a name too long for that is shortened (its first
// word, then cut with a dot), and one that cannot show even a few letters is hidden. So names
// never run into each other, and they give way as the camera moves away.
class LabelLayout {
public:
    struct Label {
        std::string text;  // plain text
        float x = 0.f;     // centre, pixels
        float y = 0.f;
        float size = 15.f;  // text height, pixels
    };
    struct Fitted {
        std::string text;  // empty: hidden
        float width = 0.f;
    };
    // Width of a text at a size, in pixels.
    using Measure = std::function<float(std::string_view text, float size)>;

    // Space kept between two labels, in pixels.
    static constexpr float kGap = 6.f;
    // Fewer letters than this (before the dot) and a shortened name is hidden instead.
    static constexpr size_t kMinLetters = 3;

    // A rough measure for bold text when no font is at hand: 0.6 of the size per letter.
    static float EstimateWidth(std::string_view text, float size);

    // The room of each label: the distance to the nearest label on its line, less the gap
    // (unlimited without one).
    static std::vector<float> Room(const std::vector<Label>& labels);
    // Fits one text into `room` pixels.
    static Fitted Fit(const std::string& text, float size, float room, const Measure& measure);
    // Fits them all.
    static std::vector<Fitted> Layout(const std::vector<Label>& labels, const Measure& measure);
};

}  // namespace archipel::frontend
