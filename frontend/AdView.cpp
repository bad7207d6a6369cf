/*
 * Paints the advertisement over the whole screen: an animated picture, texts, a progress bar and a
 * close button. The countdown itself lives in the mediation object, which both methods receive.
 * Advance feeds it real seconds, while Draw reads the time left and passes a click on the close
 * button back. Draw leaves at once when nothing is showing.
 */
#include "frontend/AdView.h"

#include <algorithm>
#include <cmath>

#include <imgui_internal.h>

#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "engine/AdMediation.h"
#include "frontend/RichTextView.h"
#include "frontend/Theme.h"

namespace archipel::frontend {

namespace {

constexpr ImGuiWindowFlags kAdFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;

// The advertised "game": a ship under sail on rolling waves.
void AdPicture(ImDrawList& list, ImVec2 min, ImVec2 max, double time) {
    // The corner colours run clockwise from the top left, so the first pair is the sky and the
    // second the water.
    list.AddRectFilledMultiColor(min, max, Theme::Color(0xFFC46BFFu), Theme::Color(0xFFC46BFFu),
                                 Theme::Color(0x2C7FB8FFu), Theme::Color(0x2C7FB8FFu));
    const float w = max.x - min.x, h = max.y - min.y;
    list.AddCircleFilled(ImVec2(min.x + w * 0.78f, min.y + h * 0.3f), h * 0.12f, Theme::Color(0xFFF1B8FFu),
                         40);
    const float sea = min.y + h * 0.62f;
    // The bands go from back to front. Each starts 0.11 of the height below the one before and
    // fills down to the bottom edge, so the nearer, darker water covers the farther.
    for (int band = 0; band < 3; ++band) {
        const float y = sea + band * h * 0.11f;
        const uint32_t colour = band == 0 ? 0x1F6E9CFFu : band == 1 ? 0x195E88FFu : 0x134C70FFu;
        // 32 points follow the crest from left to right, and the two bottom corners close the
        // shape.
        ImVec2 points[34];
        for (int i = 0; i <= 31; ++i) {
            const float x = min.x + w * static_cast<float>(i) / 31.f;
            // Adding the band number shifts the phase, so the crests of the three bands do not
            // line up.
            points[i] =
                ImVec2(x, y + std::sin(static_cast<float>(time) * 1.6f + i * 0.5f + band) * h * 0.015f);
        }
        points[32] = ImVec2(max.x, max.y);
        points[33] = ImVec2(min.x, max.y);
        list.AddConvexPolyFilled(points, 34, Theme::Color(colour));
    }
    const float bob = std::sin(static_cast<float>(time) * 2.f) * h * 0.01f;
    const ImVec2 hull(min.x + w * 0.36f, sea + bob);
    // The unit of the ship: hull, mast and sails are all multiples of s from the hull point, so
    // they scale and bob together.
    const float s = h * 0.22f;
    const ImVec2 hullPoints[4] = {
        ImVec2(hull.x - s, hull.y - s * 0.18f), ImVec2(hull.x + s, hull.y - s * 0.18f),
        ImVec2(hull.x + s * 0.7f, hull.y + s * 0.2f), ImVec2(hull.x - s * 0.7f, hull.y + s * 0.2f)};
    list.AddConvexPolyFilled(hullPoints, 4, Theme::Color(0x7A4A26FFu));
    list.AddLine(ImVec2(hull.x, hull.y - s * 0.18f), ImVec2(hull.x, hull.y - s * 1.3f),
                 Theme::Color(0x4A2E18FFu), s * 0.06f);
    list.AddTriangleFilled(ImVec2(hull.x + s * 0.05f, hull.y - s * 1.25f),
                           ImVec2(hull.x + s * 0.05f, hull.y - s * 0.3f),
                           ImVec2(hull.x + s * 0.8f, hull.y - s * 0.35f), Theme::Color(0xF7F3E8FFu));
    list.AddTriangleFilled(ImVec2(hull.x - s * 0.05f, hull.y - s * 1.1f),
                           ImVec2(hull.x - s * 0.05f, hull.y - s * 0.3f),
                           ImVec2(hull.x - s * 0.6f, hull.y - s * 0.35f), Theme::Color(0xE9E0CCFFu));
}

}  // namespace

void AdView::Advance(engine::LocalAdMediation& ads, double realSeconds) {
    ads.Advance(realSeconds);
}

void AdView::Draw(engine::LocalAdMediation& ads, ImVec2 screen, double time) {
    // Leaving before the first push keeps the style stack balanced.
    if (!ads.IsShowing()) return;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(screen);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    if (ImGui::Begin("##advertisement", nullptr, kAdFlags)) {
        // Above every window of the game, as a phone's advertisement is.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImDrawList& list = *ImGui::GetWindowDrawList();
        list.AddRectFilled(ImVec2(0, 0), screen, Theme::Color(0x0B1520FFu));

        // Six percent of the width, but at least 24: a screen 1000 wide gets 60, one 360 wide gets
        // 24.
        const float margin = std::max(24.f, screen.x * 0.06f);
        // The fixed 84 above leaves room for the tag, and the 120 below holds the bar, the
        // countdown and the button.
        const ImVec2 frameMin(margin, 84.f);
        const ImVec2 frameMax(screen.x - margin, screen.y - 120.f);
        AdPicture(list, frameMin, frameMax, time);
        list.AddRect(frameMin, frameMax, Theme::Color(0xF2A541FFu), 6.f, 0, 3.f);

        RichTextView::Style tag;
        tag.size = 20.f;
        tag.bold = true;
        tag.color = Theme::kAccent;
        RichTextView::Draw(list, ImVec2(margin, 30.f), Lang::GetText("Advertisement"), tag);

        RichTextView::Style headline;
        headline.size = 40.f;
        headline.bold = true;
        headline.color = 0xFFFFFFFFu;
        RichTextView::DrawCentred(list, ImVec2(screen.x * 0.5f, frameMin.y + 40.f), "Tidewater Tycoon",
                                  headline);
        RichTextView::Style line;
        line.size = 20.f;
        line.color = 0xFFFFFFFFu;
        RichTextView::DrawCentred(list, ImVec2(screen.x * 0.5f, frameMin.y + 92.f),
                                  "Build a fleet. Rule the bay. Free to play.", line);

        // The countdown: the share that has run, and the seconds still to go.
        const double total = std::max(ads.ShowSeconds(), 0.001);
        const double left = ads.SecondsLeft();
        const float share = static_cast<float>(std::clamp(1.0 - left / total, 0.0, 1.0));
        const ImVec2 barMin(frameMin.x, frameMax.y + 18.f);
        const ImVec2 barMax(frameMax.x, frameMax.y + 30.f);
        list.AddRectFilled(barMin, barMax, Theme::Color(0x26384BFFu), 6.f);
        list.AddRectFilled(barMin, ImVec2(barMin.x + (barMax.x - barMin.x) * share, barMax.y),
                           Theme::Color(Theme::kGood), 6.f);
        RichTextView::Style count;
        count.size = 22.f;
        count.bold = true;
        count.color = Theme::kText;
        // Rounding up makes the last fraction of a second still read 1, so 0 appears only when no
        // time is left.
        const int seconds = static_cast<int>(std::ceil(left));
        RichTextView::Draw(list, ImVec2(frameMin.x, barMax.y + 16.f),
                           LanguageExtensions::Format("The reward comes in {0} s", seconds), count);

        // Closing before the end pays nothing.
        ImGui::PushFont(Theme::Bold());
        // ImGui does not display what follows the ##, but it takes part in the button's id.
        const std::string label = Lang::GetText("Close early: no reward") + "##ad_close";
        const ImVec2 size(std::min(330.f, screen.x * 0.4f), 44.f);
        // The cursor is relative to the window. Since the window sits at (0, 0), the screen
        // coordinates of the bar can be used directly.
        ImGui::SetCursorPos(ImVec2(frameMax.x - size.x, barMax.y + 10.f));
        ImGui::PushStyleColor(ImGuiCol_Button, Theme::ColorVec(0x3A5878FFu));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Theme::ColorVec(0x4A6C90FFu));
        // A click does not leave the function, because the pops and End below must still run in
        // this frame.
        if (ImGui::Button(label.c_str(), size)) ads.CloseShowing();
        ImGui::PopStyleColor(2);
        ImGui::PopFont();
    }
    // ImGui wants End after every Begin, even one that returned false, so this stands outside the
    // if, as does the pop of the three style values.
    ImGui::End();
    ImGui::PopStyleVar(3);
}

}  // namespace archipel::frontend
