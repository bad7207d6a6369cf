/*
 * Repaints the feedback from the game's models on each call and keeps nothing between frames.
 * DrawWorld and DrawScreen run the same loop over the UIFeedback entries and split them by their
 * inWorld flag, so an entry shows in one of the two passes. DrawScreen then lays the flying icons
 * of the current ParticleToTarget over its entries. Entries tied to a HUD counter take their place
 * from that same flight, to which HudView reports the counters' positions as it draws them.
 */
#include "frontend/FeedbackView.h"

#include <algorithm>
#include <cmath>

#include "core/ui/UIFeedback.h"
#include "frontend/RichTextView.h"
#include "frontend/Theme.h"
#include "game/camera/CameraView.h"
#include "game/rewards/ParticleToTarget.h"

namespace archipel::frontend {

namespace {

constexpr float kIconPixels = 26.f;

// Colours are 0xRRGGBBAA, so just the low byte is scaled: 0x3A1414EE at alpha 0.5 goes from 238 to
// 119 and becomes 0x3A141477. The clamp keeps the product inside that byte and out of the blue
// one.
uint32_t Faded(uint32_t rgba, float alpha) {
    const auto a = static_cast<uint32_t>(std::clamp(alpha, 0.f, 1.f) * static_cast<float>(rgba & 0xFFu));
    return (rgba & 0xFFFFFF00u) | a;
}

// A text with a dark outline, readable on the sea, the island and a window alike.
void OutlinedText(ImDrawList& list, ImVec2 centre, const std::string& text, float size, uint32_t color,
                  float alpha) {
    RichTextView::Style style;
    style.size = size;
    style.bold = true;
    style.alpha = alpha;
    RichTextView::Style shadow = style;
    // The outline is four dark copies, 1.5 pixels to each side, below the real text. They share
    // its alpha and so fade with it, and leave glyphs to the last pass.
    shadow.color = 0x101820E0u;
    shadow.drawGlyphs = false;
    for (const ImVec2 d : {ImVec2(-1.5f, 0.f), ImVec2(1.5f, 0.f), ImVec2(0.f, -1.5f), ImVec2(0.f, 1.5f)})
        RichTextView::DrawCentred(list, ImVec2(centre.x + d.x, centre.y + d.y), text, shadow);
    style.color = color;
    RichTextView::DrawCentred(list, centre, text, style);
}

}  // namespace

void FeedbackView::DrawWorld(ImDrawList& list, ImVec2 screen) {
    DrawEntries(list, screen, true);
}

void FeedbackView::DrawScreen(ImDrawList& list, ImVec2 screen) {
    DrawEntries(list, screen, false);
    DrawFlights(list);
}

void FeedbackView::DrawFlights(ImDrawList& list) {
    const auto* flight = ParticleToTarget::Current();
    if (!flight) return;
    for (const auto& one : flight->Flights())
        for (const auto& icon : one.icons) {
            // Icons yet to start or already landed have nothing to show, nor has one shrunk almost
            // to a point.
            if (icon->phase == RewardTweenComponent::Phase::Waiting ||
                icon->phase == RewardTweenComponent::Phase::Arrived || icon->scale <= 0.02f)
                continue;
            const float size = kIconPixels * icon->scale;
            const ImVec2 at(icon->position.x, icon->position.y);
            // The shadow goes in before the glyph, since a draw list paints in the order of its
            // calls.
            list.AddCircleFilled(ImVec2(at.x + 1.5f, at.y + 2.f), size * 0.5f, Theme::Color(0x00000050u), 20);
            RichTextView::DrawItemGlyph(list, at, size, icon->itemID);
        }
}

void FeedbackView::DrawEntries(ImDrawList& list, ImVec2 screen, bool world) {
    // Asked before Instance, so a destroyed singleton is not reached for.
    if (UIFeedback::IsDestroyed()) return;
    auto* feedback = UIFeedback::Instance();
    if (!feedback) return;
    const CameraView* camera = CameraView::Main();
    // Centre line of the lowest note; later notes stack upwards from it.
    float noteY = screen.y - 96.f;
    for (const auto& entry : feedback->Entries()) {
        const float alpha = feedback->Alpha(entry);
        // A fully faded note is skipped before it moves noteY, so the notes after it close the
        // gap.
        if (alpha <= 0.f || entry.inWorld != world) continue;
        ImVec2 at(entry.position.x, entry.position.y);
        if (entry.inWorld) {
            if (!camera) continue;
            const engine::Vec3 p = camera->WorldToScreen(entry.position);
            at = ImVec2(p.x, p.y);
        } else if (entry.counter >= 0) {
            const auto* flight = ParticleToTarget::Current();
            // The number is checked against Custom, the highest target accepted, before it is cast
            // to the enum. A negative counter means the entry's position is already in screen
            // pixels; here it is an offset from the counter.
            if (!flight || entry.counter > static_cast<int32_t>(ParticleToTarget::Target::Custom)) continue;
            const engine::Vec3 p =
                flight->TargetPosition(static_cast<ParticleToTarget::Target>(entry.counter)) + entry.position;
            at = ImVec2(p.x, p.y);
        }
        switch (entry.kind) {
            // Screen y grows downwards: with a rise of 10, a counter's amount sits 10 pixels below
            // its target, another one 28 above its origin.
            case UIFeedback::Kind::Amount: {
                // Amounts rise from where they were gained; those of a HUD counter drift down
                // from it, into view.
                at.y += entry.counter >= 0 ? feedback->Rise(entry) : -(18.f + feedback->Rise(entry));
                OutlinedText(list, at, entry.text, 22.f, entry.positive ? 0xFFE27AFFu : 0xFF8A80FFu, alpha);
                break;
            }
            case UIFeedback::Kind::Refusal: {
                // A short message just above the click, shaking sideways at first.
                RichTextView::Style style;
                style.size = 15.f;
                style.bold = true;
                style.alpha = alpha;
                style.color = 0xFFE0DCFFu;
                const ImVec2 extent = RichTextView::Measure(entry.text, style);
                const float w = extent.x + 24.f, h = extent.y + 14.f;
                // The pill's lower edge is 18 pixels above the click. In the clamp below, the
                // upper limit is raised to the lower one when the text is wider than the screen,
                // because std::clamp needs its limits in order.
                ImVec2 centre(at.x + feedback->Shake(entry), at.y - h * 0.5f - 18.f);
                // Kept on the screen.
                centre.x =
                    std::clamp(centre.x, w * 0.5f + 6.f, std::max(w * 0.5f + 6.f, screen.x - w * 0.5f - 6.f));
                centre.y = std::max(centre.y, h * 0.5f + 6.f);
                const ImVec2 min(centre.x - w * 0.5f, centre.y - h * 0.5f);
                const ImVec2 max(centre.x + w * 0.5f, centre.y + h * 0.5f);
                list.AddRectFilled(min, max, Theme::Color(Faded(0x3A1414EEu, alpha)), h * 0.5f);
                list.AddRect(min, max, Theme::Color(Faded(Theme::kBad, alpha)), h * 0.5f, 0, 2.f);
                RichTextView::DrawCentred(list, centre, entry.text, style);
                // A cross where the click was.
                const ImU32 cross = Theme::Color(Faded(Theme::kBad, alpha));
                // Drawn around the click itself, not the pill's centre, so neither the shake nor
                // the clamping moves it.
                list.AddLine(ImVec2(at.x - 6.f, at.y - 6.f), ImVec2(at.x + 6.f, at.y + 6.f), cross, 3.f);
                list.AddLine(ImVec2(at.x - 6.f, at.y + 6.f), ImVec2(at.x + 6.f, at.y - 6.f), cross, 3.f);
                break;
            }
            case UIFeedback::Kind::Note: {
                RichTextView::Style style;
                style.size = 15.f;
                style.alpha = alpha;
                const ImVec2 extent = RichTextView::Measure(entry.text, style);
                const ImVec2 min((screen.x - extent.x) * 0.5f - 14.f, noteY - extent.y * 0.5f - 8.f);
                const ImVec2 max((screen.x + extent.x) * 0.5f + 14.f, noteY + extent.y * 0.5f + 8.f);
                list.AddRectFilled(min, max, Theme::Color(Faded(0x13202EE8u, alpha)), 10.f);
                list.AddRect(min, max, Theme::Color(Faded(0x5B7A99C0u, alpha)), 10.f, 0, 1.f);
                RichTextView::DrawCentred(list, ImVec2(screen.x * 0.5f, noteY), entry.text, style);
                // The box is 16 pixels taller than its text, so a step of 24 leaves 8 between
                // notes of equal height.
                noteY -= extent.y + 24.f;
                break;
            }
        }
    }
}

}  // namespace archipel::frontend
