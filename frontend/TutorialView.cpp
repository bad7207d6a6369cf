/*
 * Draws the tutorial's progress panel, the dialog box and the hand that points at the next target.
 * All three read their state from the tutorial's widget and dialog instances each frame and skip
 * drawing when those are absent or hidden. The only thing sent back is a click on the dialog. The
 * two panels are ImGui windows, while the hand goes on the foreground list and so lies above every
 * window. Draw must run inside an ImGui frame.
 */
#include "frontend/TutorialView.h"

#include <algorithm>
#include <cmath>

#include "core/language/Lang.h"
#include "frontend/ControlRects.h"
#include "frontend/RichTextView.h"
#include "frontend/Theme.h"
#include "game/camera/CameraView.h"
#include "game/tutorial/UINPCDialog.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel::frontend {

namespace {
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
}  // namespace

void TutorialView::Draw(ImVec2 screen, double time) {
    DrawProgress(screen);
    DrawDialog(screen);
    DrawPointer(*ImGui::GetForegroundDrawList(), screen, time);
}

// Finds the target in screen pixels first, either from a world position or from a control's
// rectangle, then paints the hand relative to that point.
void TutorialView::DrawPointer(ImDrawList& list, ImVec2 screen, double time) {
    auto* widget = UITutorialVisualWidget::Instace();
    if (!widget || (!widget->TapVisible() && !widget->HoldVisible())) return;
    const DisplayOptions& options = widget->Options();
    ImVec2 target;
    if (options.space == PositionSpace::World) {
        const CameraView* camera = CameraView::Main();
        // Without a main camera the world position cannot be projected, so no hand is shown.
        if (!camera) return;
        // Projected every frame, so the hand stays over the spot while the camera moves.
        const engine::Vec3 at = camera->WorldToScreen(widget->GetPosition());
        target = ImVec2(at.x, at.y);
    } else {
        ImVec2 min, max;
        // A control whose rectangle is not found gets neither frame nor hand.
        if (!ControlRects::Find(options.targetWindow, options.targetRow, options.targetControl, min, max))
            return;
        target = ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
        list.AddRect(ImVec2(min.x - 4.f, min.y - 4.f), ImVec2(max.x + 4.f, max.y + 4.f),
                     Theme::Color(0xFFD54AFFu), 10.f, 0, 3.f);
    }
    // The margin of 50 pixels lets the hand stay partly visible at an edge before it disappears.
    if (target.x < -50.f || target.y < -50.f || target.x > screen.x + 50.f || target.y > screen.y + 50.f)
        return;
    // Swings between 0 and 1, about once a second, since a full sine turn takes 2 * pi / 6 = 1.05
    // seconds.
    const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(time * 6.0));
    // The ring's radius runs from 16 to 26 pixels.
    list.AddCircle(target, 16.f + 10.f * pulse, Theme::Color(0xFFD54AC0u), 32, 3.f);
    // The hand: a finger pointing down at the spot, bobbing.
    const float bob = 8.f * pulse;
    // The tip stays 6 to 14 pixels above the target: for a target at y 300 it moves between 294
    // and 286. The same pulse drives the ring, so the hand is highest when the ring is widest.
    const ImVec2 tip(target.x, target.y - 6.f - bob);
    const ImVec2 a(tip.x - 14.f, tip.y - 30.f), b(tip.x + 14.f, tip.y - 30.f);
    list.AddTriangleFilled(a, b, tip, Theme::Color(0xFFF3D6FFu));
    // The palm reaches 2 pixels below the finger's upper edge, so no gap opens between the two
    // shapes.
    list.AddRectFilled(ImVec2(tip.x - 16.f, tip.y - 62.f), ImVec2(tip.x + 16.f, tip.y - 28.f),
                       Theme::Color(0xFFF3D6FFu), 8.f);
    list.AddRect(ImVec2(tip.x - 16.f, tip.y - 62.f), ImVec2(tip.x + 16.f, tip.y - 28.f),
                 Theme::Color(0x6B4A2AFFu), 8.f, 0, 2.f);
    RichTextView::Style style;
    style.size = 14.f;
    style.bold = true;
    style.color = 0x3A2A1AFFu;
    // Holding takes precedence when both flags are set.
    const std::string word = Lang::GetText(widget->HoldVisible() ? "Hold" : "Tap");
    const ImVec2 extent = RichTextView::Measure(word, style);
    // The word is centred on the palm and placed from the tip, so it bobs along with the hand.
    RichTextView::Draw(list, ImVec2(tip.x - extent.x * 0.5f, tip.y - 52.f), word, style);
}

void TutorialView::DrawProgress(ImVec2 screen) {
    auto* widget = UITutorialVisualWidget::Instace();
    if (!widget || !widget->ProgressVisible()) return;
    const ImVec2 size(340.f, 74.f);
    // The HUD's top strip is 64 pixels high, so the panel starts 14 pixels below it.
    ImGui::SetNextWindowPos(ImVec2((screen.x - size.x) * 0.5f, 78.f));
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 12.f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, Theme::ColorVec(0x13202EE0u));
    // NoInputs lets clicks pass through the panel to whatever is behind it.
    if (ImGui::Begin("##tutorial_progress", nullptr, kPanelFlags | ImGuiWindowFlags_NoInputs)) {
        ImDrawList& list = *ImGui::GetWindowDrawList();
        const ImVec2 at = ImGui::GetCursorScreenPos();
        RichTextView::Style title;
        title.size = 16.f;
        title.bold = true;
        title.color = Theme::kAccent;
        RichTextView::Draw(list, at, widget->Options().progressTitle, title);
        // The bar spans the content width: with the theme's padding of 16 that is 340 - 32 = 308
        // pixels, so a share of 0.5 fills 154.
        const ImVec2 barMin(at.x, at.y + 28.f), barMax(at.x + ImGui::GetContentRegionAvail().x, at.y + 50.f);
        list.AddRectFilled(barMin, barMax, Theme::Color(0x2E4660FFu), 8.f);
        const float share = widget->ProgressValue();
        // At 0 nothing is filled, which avoids drawing a rounded rectangle without width.
        if (share > 0.f)
            list.AddRectFilled(barMin, ImVec2(barMin.x + (barMax.x - barMin.x) * share, barMax.y),
                               Theme::Color(0x58C46AFFu), 8.f);
        RichTextView::Style text;
        text.size = 14.f;
        text.bold = true;
        const std::string figures = widget->ProgressText();
        const ImVec2 extent = RichTextView::Measure(figures, text);
        RichTextView::Draw(list, ImVec2((barMin.x + barMax.x - extent.x) * 0.5f, barMin.y + 3.f), figures,
                           text);
    }
    // ImGui needs End even when Begin returned false, and both pops must match the pushes above.
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

void TutorialView::DrawDialog(ImVec2 screen) {
    auto* dialog = UINPCDialog::Instance();
    if (!dialog || !dialog->IsShown()) return;
    // Narrow screens keep 20 pixels free on either side: a screen 600 wide gives a dialog of 560,
    // while 1280 gives the full 720.
    const ImVec2 size(std::min(720.f, screen.x - 40.f), 150.f);
    // Leaves 90 pixels below the box; on a screen 720 high its top is at 480.
    const ImVec2 pos((screen.x - size.x) * 0.5f, screen.y - size.y - 90.f);
    ImGui::SetNextWindowPos(pos);
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 16.f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, Theme::ColorVec(0xF4E6C8F5u));
    if (ImGui::Begin("##npc_dialog", nullptr, kPanelFlags)) {
        ImDrawList& list = *ImGui::GetWindowDrawList();
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // The quest giver's portrait.
        const ImVec2 face(at.x + 52.f, at.y + 62.f);
        list.AddCircleFilled(face, 48.f, Theme::Color(0x8A5A34FFu), 32);
        list.AddCircleFilled(face, 40.f, Theme::Color(0xF2C9A0FFu), 32);
        list.AddCircleFilled(ImVec2(face.x - 14.f, face.y - 6.f), 4.f, Theme::Color(0x3A2A1AFFu));
        list.AddCircleFilled(ImVec2(face.x + 14.f, face.y - 6.f), 4.f, Theme::Color(0x3A2A1AFFu));
        // Angles grow clockwise because y points down, so this arc runs along the lower side and
        // forms a smile.
        list.PathArcTo(ImVec2(face.x, face.y + 10.f), 14.f, 0.3f, 2.8f);
        list.PathStroke(Theme::Color(0x3A2A1AFFu), 0, 3.f);
        RichTextView::Style name;
        name.size = 17.f;
        name.bold = true;
        name.color = 0x8A4A1AFFu;
        RichTextView::Draw(list, ImVec2(at.x + 118.f, at.y + 2.f), Lang::GetText("Old Mara"), name);
        RichTextView::Style text;
        text.size = 18.f;
        text.color = 0x2A1E12FFu;
        // Text starts 134 pixels from the box's edge, 16 of padding plus 118 beside the portrait.
        // At a width of 720 it wraps at 570 and so ends 16 pixels before the right edge.
        text.wrapWidth = size.x - 150.f;
        RichTextView::Draw(list, ImVec2(at.x + 118.f, at.y + 30.f), dialog->CurrentText(), text);
        RichTextView::Style hint;
        hint.size = 13.f;
        hint.color = 0x7A6A55FFu;
        const std::string more = Lang::GetText("Click to continue");
        const ImVec2 extent = RichTextView::Measure(more, hint);
        // Measured from the box's outer corner rather than the content area, so the hint stays at
        // the bottom right whatever the text's length.
        RichTextView::Draw(list, ImVec2(pos.x + size.x - extent.x - 18.f, pos.y + size.y - extent.y - 12.f),
                           more, hint);
        // The cursor goes back to the outer corner so that the invisible button covers the whole
        // box, padding included. The click is handled after the text has been painted, so this
        // frame still shows the line that was clicked.
        ImGui::SetCursorScreenPos(pos);
        if (ImGui::InvisibleButton("##npc_click", size)) dialog->OnClick();
    }
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

}  // namespace archipel::frontend
