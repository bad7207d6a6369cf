/*
 * Shortens labels in two passes: Room works out the space of each one from positions and sizes
 * alone, then Fit tries the full text, the first word and ever shorter cuts until one is narrow
 * enough. Cuts are made between UTF-8 characters, not bytes. Room does not look at the texts, so
 * hiding a label gives its neighbours no extra width.
 */
#include "frontend/model/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace archipel::frontend {

namespace {

// The number of whole UTF-8 characters of `text`, and the byte length of its first n.
size_t Characters(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0u) != 0x80u) ++count;
    return count;
}

size_t PrefixBytes(std::string_view text, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) {
            // Reached at the first byte of the character after the wanted ones, so i is the length
            // of everything before it.
            if (seen == characters) return i;
            ++seen;
        }
    }
    return text.size();
}

std::string TrimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '-')) text.pop_back();
    return text;
}

}  // namespace

float LabelLayout::EstimateWidth(std::string_view text, float size) {
    return static_cast<float>(Characters(text)) * size * 0.6f;
}

std::vector<float> LabelLayout::Room(const std::vector<Label>& labels) {
    std::vector<float> room(labels.size(), std::numeric_limits<float>::infinity());
    for (size_t i = 0; i < labels.size(); ++i) {
        for (size_t j = 0; j < labels.size(); ++j) {
            if (i == j) continue;
            // On one line when their text boxes would share rows.
            const float lineHeight = (labels[i].size + labels[j].size) * 0.5f * 1.2f;
            if (std::abs(labels[i].y - labels[j].y) >= lineHeight) continue;
            // Centres 100 pixels apart give both labels 94: each reaches at most 47 from its
            // centre, which leaves the gap of 6.
            room[i] = std::min(room[i], std::abs(labels[i].x - labels[j].x) - kGap);
        }
        // Labels closer than the gap would otherwise get a negative room.
        room[i] = std::max(0.f, room[i]);
    }
    return room;
}

LabelLayout::Fitted LabelLayout::Fit(const std::string& text, float size, float room,
                                     const Measure& measure) {
    // An empty function would throw when called, so the estimate stands in.
    const Measure& width = measure ? measure : Measure(EstimateWidth);
    if (text.empty()) return {};
    const float full = width(text, size);
    if (full <= room) return {text, full};
    // The first word alone, when the name has several ("Berry Farm" -> "Berry").
    if (const size_t space = text.find(' '); space != std::string::npos && space >= kMinLetters) {
        const std::string word = TrimRight(text.substr(0, space));
        const float w = width(word, size);
        if (w <= room) return {word, w};
    }
    // Else as many letters as fit, with a dot.
    for (size_t letters = Characters(text) - 1; letters >= kMinLetters; --letters) {
        // At 6 pixels a letter and a room of 40, "Lumberyard" (60) ends as "Lumbe." (36), as the
        // dot counts towards the width.
        const std::string cut = TrimRight(text.substr(0, PrefixBytes(text, letters))) + ".";
        const float w = width(cut, size);
        if (w <= room) return {cut, w};
    }
    return {};
}

std::vector<LabelLayout::Fitted> LabelLayout::Layout(const std::vector<Label>& labels,
                                                     const Measure& measure) {
    const std::vector<float> room = Room(labels);
    std::vector<Fitted> out;
    out.reserve(labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        out.push_back(Fit(labels[i].text, labels[i].size, room[i], measure));
    return out;
}

}  // namespace archipel::frontend
