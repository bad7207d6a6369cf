#include "frontend/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include "frontend/RichTextView.h"
#include "frontend/Theme.h"

namespace archipel::frontend {

namespace {

constexpr uint32_t kOceanTop = 0x2F8FC8FFu;
constexpr uint32_t kOceanBottom = 0x1D5C8CFFu;
constexpr float kWaveSpacing = 7.f;  // world units between wave marks

void DashedLine(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 color, float thickness, float dash) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.f) return;
    const float ux = dx / length, uy = dy / length;
    for (float t = 0.f; t < length; t += dash * 2.f) {
        const float end = std::min(length, t + dash);
        list.AddLine(ImVec2(a.x + ux * t, a.y + uy * t), ImVec2(a.x + ux * end, a.y + uy * end), color,
                     thickness);
    }
}

// Relative luminance of 0xRRGGBBAA, 0 ... 1.
float Luminance(uint32_t rgba) {
    const float r = static_cast<float>((rgba >> 24) & 0xFFu) / 255.f;
    const float g = static_cast<float>((rgba >> 16) & 0xFFu) / 255.f;
    const float b = static_cast<float>((rgba >> 8) & 0xFFu) / 255.f;
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

}  // namespace

void WorldRenderer::Draw(ImDrawList& list, const WorldPicture& picture, ImVec2 screen, double time) {
    list.AddRectFilledMultiColor(ImVec2(0, 0), screen, Theme::Color(kOceanTop), Theme::Color(kOceanTop),
                                 Theme::Color(kOceanBottom), Theme::Color(kOceanBottom));
    if (!picture.WorldVisible()) {
        DrawWaves(list, picture, screen, time);
        return;
    }
    // The waves go over the backdrop (the looks that fill the whole screen, like the sea) and under
    // everything else.
    const auto& marks = picture.Marks();
    size_t backdrop = 0;
    while (backdrop < marks.size() && Covers(marks[backdrop], screen)) ++backdrop;
    // The ground's looks first and their labels after them, so no look hides a name; the badges
    // on top of everything.
    size_t badges = backdrop;
    while (badges < marks.size() && marks[badges].order < WorldPicture::kBadgeOrder) ++badges;
    for (size_t i = 0; i < backdrop; ++i) DrawMark(list, marks[i], Part::Shape);
    DrawWaves(list, picture, screen, time);
    for (size_t i = backdrop; i < badges; ++i) DrawMark(list, marks[i], Part::Shape);
    for (size_t i = 0; i < badges; ++i) DrawMark(list, marks[i], Part::Label);
    for (size_t i = badges; i < marks.size(); ++i) DrawMark(list, marks[i], Part::Both);
}

bool WorldRenderer::Covers(const WorldMark& mark, ImVec2 screen) {
    return mark.shape == WorldMark::Shape::Rect && (mark.fill & 0xFFu) == 0xFFu &&
           mark.x - mark.width * 0.5f <= 0.f && mark.x + mark.width * 0.5f >= screen.x &&
           mark.y - mark.height * 0.5f <= 0.f && mark.y + mark.height * 0.5f >= screen.y;
}

void WorldRenderer::DrawWaves(ImDrawList& list, const WorldPicture& picture, ImVec2 screen, double time) {
    // Small wave crests fixed to the world, so the sea moves with the camera, bobbing gently.
    // Whole multiples of the world spacing, so the crests stay put on the sea at every zoom.
    float step = kWaveSpacing * picture.PixelsPerUnit();
    if (step <= 0.f || step > 4000.f) return;
    while (step < 110.f) step *= 2.f;
    const engine::Vec3 origin = picture.Origin();
    const float startX = std::fmod(origin.x, step) - step;
    // Two rows of crests, offset half a step, repeat down the screen.
    const float rowStep = step * 0.6f;
    const float startY = std::fmod(origin.y, rowStep * 2.f) - rowStep * 2.f;
    const ImU32 crest = Theme::Color(0xFFFFFF38u);
    const float w = std::clamp(step * 0.18f, 6.f, 22.f);
    int row = 0;
    for (float y = startY; y < screen.y + step; y += rowStep, ++row) {
        const float shift = (row % 2) ? step * 0.5f : 0.f;
        for (float x = startX + shift; x < screen.x + step; x += step) {
            const float phase =
                static_cast<float>(time) * 1.3f + (x - origin.x) * 0.013f + (y - origin.y) * 0.021f;
            const float bob = std::sin(phase) * 2.f;
            // A short swell: one period of a sine, drawn as a line.
            for (int k = 0; k <= 8; ++k) {
                const float t = static_cast<float>(k) / 8.f;
                list.PathLineTo(ImVec2(x - w + t * w * 2.f, y + bob + std::sin(t * 6.2832f) * 2.5f));
            }
            list.PathStroke(crest, false, 2.f);
        }
    }
}

void WorldRenderer::DrawMark(ImDrawList& list, const WorldMark& mark, Part part) {
    const ImVec2 min(mark.x - mark.width * 0.5f, mark.y - mark.height * 0.5f);
    const ImVec2 max(mark.x + mark.width * 0.5f, mark.y + mark.height * 0.5f);
    const ImVec2 centre(mark.x, mark.y);
    const float radius = std::min(mark.width, mark.height) * 0.5f;
    const bool drawsShape = mark.shape != WorldMark::Shape::None && mark.width > 0.f && mark.height > 0.f;
    if (part == Part::Label) {
        DrawLabel(list, mark, drawsShape);
        return;
    }

    if (drawsShape && (mark.fill & 0xFFu) != 0) {
        if (mark.shape == WorldMark::Shape::Circle)
            list.AddCircleFilled(centre, radius, Theme::Color(mark.fill), 40);
        else
            list.AddRectFilled(min, max, Theme::Color(mark.fill), mark.rounding);
    }
    if (drawsShape && (mark.outline & 0xFFu) != 0 && mark.outlineWidth > 0.f) {
        const ImU32 outline = Theme::Color(mark.outline);
        if (mark.dashed && mark.shape == WorldMark::Shape::Rect) {
            const float dash = std::clamp(std::min(mark.width, mark.height) * 0.08f, 3.f, 9.f);
            DashedLine(list, min, ImVec2(max.x, min.y), outline, mark.outlineWidth, dash);
            DashedLine(list, ImVec2(max.x, min.y), max, outline, mark.outlineWidth, dash);
            DashedLine(list, max, ImVec2(min.x, max.y), outline, mark.outlineWidth, dash);
            DashedLine(list, ImVec2(min.x, max.y), min, outline, mark.outlineWidth, dash);
        } else if (mark.shape == WorldMark::Shape::Circle) {
            list.AddCircle(centre, radius, outline, 40, mark.outlineWidth);
        } else {
            list.AddRect(min, max, outline, mark.rounding, 0, mark.outlineWidth);
        }
    }
    if (mark.progress >= 0.f && mark.shape == WorldMark::Shape::Circle) {
        // A ring around the circle, filling clockwise from the top.
        const float r = radius + 3.f;
        list.AddCircle(centre, r, Theme::Color(0x00000070u), 40, 5.f);
        const float start = -1.5708f;
        const float end = start + 6.2832f * std::clamp(mark.progress, 0.f, 1.f);
        if (end > start + 0.01f) {
            list.PathArcTo(centre, r, start, end, 40);
            list.PathStroke(Theme::Color(mark.progressColor), false, 4.f);
        }
    } else if (mark.progress >= 0.f) {
        // The bar is the mark when it has no shape of its own.
        const bool ownBar = !drawsShape || (mark.fill & 0xFFu) == 0 || mark.shape == WorldMark::Shape::None;
        // Inside a filled pill the bar runs along its inside, under the label.
        const float inset = std::min(3.f, mark.height * 0.2f);
        const ImVec2 barMin = ownBar ? min : ImVec2(min.x + inset, min.y + inset);
        const ImVec2 barMax = ownBar ? max : ImVec2(max.x - inset, max.y - inset);
        const float rounding = std::min(mark.rounding, (barMax.y - barMin.y) * 0.5f);
        if (ownBar) list.AddRectFilled(barMin, barMax, Theme::Color(0x10182290u), rounding);
        const float filled = barMin.x + (barMax.x - barMin.x) * std::clamp(mark.progress, 0.f, 1.f);
        if (filled > barMin.x + 0.5f)
            list.AddRectFilled(barMin, ImVec2(filled, barMax.y), Theme::Color(mark.progressColor), rounding);
        if (ownBar) list.AddRect(barMin, barMax, Theme::Color(0x00000070u), rounding, 0, 1.f);
    }
    if (part == Part::Both) DrawLabel(list, mark, drawsShape);
}

void WorldRenderer::DrawLabel(ImDrawList& list, const WorldMark& mark, bool drawsShape) {
    if (mark.label.empty()) return;
    const ImVec2 centre(mark.x, mark.y);
    RichTextView::Style style;
    style.size = mark.labelSize > 0.f ? mark.labelSize : 15.f;
    style.bold = true;
    // Ink on light ground, white elsewhere.
    const bool lightGround = drawsShape && (mark.fill & 0xFFu) > 0x80u && Luminance(mark.fill) > 0.62f;
    style.color = mark.labelColor != 0 ? mark.labelColor : (lightGround ? 0x1B2A3AFFu : 0xFFFFFFFFu);
    if (Luminance(style.color) > 0.5f) {
        // A soft shadow keeps light labels readable on any ground.
        RichTextView::Style shadow = style;
        shadow.color = 0x00000080u;
        shadow.drawGlyphs = false;
        RichTextView::DrawCentred(list, ImVec2(centre.x + 1.f, centre.y + 1.f), mark.label, shadow);
    }
    RichTextView::DrawCentred(list, centre, mark.label, style);
}

}  // namespace archipel::frontend
