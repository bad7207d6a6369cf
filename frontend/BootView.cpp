/*
 * Draws what covers the game while it starts or changes scene: the loading screen, the consent
 * question on top of it, and banks of cloud that close over the screen and open again. The state
 * is read from the LoadingPanel and UIClouds passed in, and clicks go back to the panel through
 * its own handlers. DrawLoading calls DrawConsent itself, while DrawClouds stands alone. Each
 * window raises itself to the front when drawn, so the one drawn later in a frame lies above the
 * earlier ones.
 */
#include "frontend/BootView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <imgui_internal.h>

#include "core/app/LoadingPanel.h"
#include "core/ui/UIClouds.h"
#include "frontend/RichTextView.h"
#include "frontend/Theme.h"

namespace archipel::frontend {

namespace {

constexpr ImGuiWindowFlags kFullScreen = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;

void Island(ImDrawList& list, ImVec2 centre, float radius, double time) {
    // A small island on a calm sea, the game's mark while it loads.
    const float bob = static_cast<float>(std::sin(time * 1.5)) * 2.f;
    // Water, sand and grass are discs painted from the largest to the smallest. Every part adds
    // the same bob, so the island moves as one piece, at most 2 pixels up or down.
    list.AddCircleFilled(ImVec2(centre.x, centre.y + bob), radius * 1.25f, Theme::Color(0x3FA3D6FFu), 48);
    list.AddCircleFilled(ImVec2(centre.x, centre.y + bob), radius, Theme::Color(0xE6D3A0FFu), 48);
    list.AddCircleFilled(ImVec2(centre.x - radius * 0.1f, centre.y - radius * 0.08f + bob), radius * 0.72f,
                         Theme::Color(0x7CB65AFFu), 48);
    const ImVec2 trunk(centre.x + radius * 0.25f, centre.y - radius * 0.2f + bob);
    list.AddLine(trunk, ImVec2(trunk.x + radius * 0.08f, trunk.y - radius * 0.55f), Theme::Color(0x7A5230FFu),
                 radius * 0.09f);
    // The crown is centred slightly above the top of the trunk (0.6 against 0.55 of the radius),
    // so it hides the end of the line.
    list.AddCircleFilled(ImVec2(trunk.x + radius * 0.08f, trunk.y - radius * 0.6f), radius * 0.22f,
                         Theme::Color(0x3E8C3AFFu), 24);
}

}  // namespace

void BootView::DrawLoading(LoadingPanel& panel, ImVec2 screen, double time) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(screen);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    if (ImGui::Begin("##loading", nullptr, kFullScreen | ImGuiWindowFlags_NoBringToFrontOnFocus)) {
        // Raising the window on every frame keeps it above the game's windows, whichever of them
        // was raised before.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImDrawList& list = *ImGui::GetWindowDrawList();
        list.AddRectFilledMultiColor(ImVec2(0, 0), screen, Theme::Color(0x16324FFFu),
                                     Theme::Color(0x16324FFFu), Theme::Color(0x1F6E8CFFu),
                                     Theme::Color(0x1F6E8CFFu));
        const ImVec2 centre(screen.x * 0.5f, screen.y * 0.42f);
        Island(list, centre, std::min(screen.x, screen.y) * 0.11f, time);

        RichTextView::Style title;
        title.size = 44.f;
        title.bold = true;
        title.color = Theme::kAccent;
        RichTextView::DrawCentred(list, ImVec2(centre.x, screen.y * 0.18f), "Archipel", title);

        const float barWidth = std::min(460.f, screen.x * 0.6f);
        const ImVec2 barMin(centre.x - barWidth * 0.5f, screen.y * 0.68f);
        const ImVec2 barMax(centre.x + barWidth * 0.5f, screen.y * 0.68f + 18.f);
        list.AddRectFilled(barMin, barMax, Theme::Color(0x0B121BFFu), 9.f);
        // The clamp keeps the fill inside the bar for a slider outside 0..1. With a bar 460 wide,
        // a slider of 0.5 fills 230 pixels.
        const float filled = barMin.x + (barMax.x - barMin.x) * std::clamp(panel.slider, 0.f, 1.f);
        // A fill of one pixel or less is left out, so an empty bar shows just its background and
        // outline.
        if (filled > barMin.x + 1.f)
            list.AddRectFilled(barMin, ImVec2(filled, barMax.y), Theme::Color(Theme::kAccent), 9.f);
        list.AddRect(barMin, barMax, Theme::Color(0xFFFFFF40u), 9.f, 0, 1.f);

        RichTextView::Style text;
        text.size = 17.f;
        text.color = Theme::kText;
        if (!panel.txtLoading.empty())
            RichTextView::DrawCentred(list, ImVec2(centre.x, barMax.y + 24.f), panel.txtLoading, text);
        RichTextView::Style version = text;
        version.size = 13.f;
        version.color = Theme::kTextDim;
        if (!panel.txtVersion.empty()) {
            // The text is measured first because it is placed by its far corner: it ends 14 pixels
            // from the right edge and 10 from the bottom, however long the version is.
            const ImVec2 extent = RichTextView::Measure(panel.txtVersion, version);
            RichTextView::Draw(list, ImVec2(screen.x - extent.x - 14.f, screen.y - extent.y - 10.f),
                               panel.txtVersion, version);
        }
    }
    ImGui::End();
    ImGui::PopStyleVar(3);
    // This comes after End and the pops, so the question gets the normal rounding and border
    // instead of the zeros used above. Being raised later than the loading window, it also ends up
    // in front of it.
    if (panel.gdrpPopupVisible) DrawConsent(panel, screen);
}

void BootView::DrawConsent(LoadingPanel& panel, ImVec2 screen) {
    // The pivot of one half puts the window's middle, not its corner, on the screen's centre. That
    // matters because the height is left at 0 for ImGui to fit to the content.
    ImGui::SetNextWindowPos(ImVec2(screen.x * 0.5f, screen.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(std::min(560.f, screen.x - 40.f), 0.f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(26.f, 22.f));
    if (ImGui::Begin("##consent", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        RichTextView::Text("Your data, your choice", Theme::kAccent, 24.f, true);
        ImGui::Separator();
        ImGui::Spacing();
        RichTextView::Text(
            "Archipel keeps anonymous statistics of play and shows rewarded advertisements to keep the "
            "islands running. May we process your data for this?");
        ImGui::Spacing();
        // The terms as a link: underlined, with the hand cursor, opened through the platform.
        ImGui::PushStyleColor(ImGuiCol_Text, Theme::ColorVec(0x8CC8FFFFu));
        ImGui::TextUnformatted("Read the terms of service");
        ImGui::PopStyleColor();
        // The item queries refer to the last item submitted, here the link text. Another widget
        // placed between the text and the click test would take over the underline, the cursor and
        // the click.
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y), max, Theme::Color(0x8CC8FFFFu), 1.f);
        if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        if (ImGui::IsItemClicked()) panel.OnClickTermsOfService();
        if (!panel.lastOpenedUrl.empty())
            RichTextView::Text("Opened " + panel.lastOpenedUrl + " in your browser.", Theme::kTextDim, 14.f);
        ImGui::Spacing();
        ImGui::Spacing();
        ImGui::PushFont(Theme::Bold());
        // Two equal buttons share the row with one gap between them: 508 of free width and a gap
        // of 8 give 250 each.
        const float width = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) * 0.5f;
        if (ImGui::Button("Accept", ImVec2(width, 44.f))) panel.OnClickGDRPAccepted();
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Button, Theme::ColorVec(0x3A5878FFu));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Theme::ColorVec(0x4A6C90FFu));
        if (ImGui::Button("Decline", ImVec2(width, 44.f))) panel.OnClickGDRPRejected();
        ImGui::PopStyleColor(2);
        ImGui::PopFont();
    }
    ImGui::End();
    ImGui::PopStyleVar();
}

// NoInputs lets the mouse reach the windows underneath while the clouds are on screen.
void BootView::DrawClouds(const UIClouds& clouds, ImVec2 screen) {
    if (!clouds.Visible()) return;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(screen);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
    const bool open =
        ImGui::Begin("##clouds", nullptr,
                     kFullScreen | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBringToFrontOnFocus);
    // Begin has already painted the background and taken the padding, so the styles can go now.
    // Popping before the test below keeps the stacks balanced on both paths.
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    if (!open) {
        ImGui::End();
        return;
    }
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const auto objects = clouds.Clouds();
    const float radius = std::min(screen.x, screen.y) * 0.16f;
    const ImU32 white = Theme::Color(0xF7FAFCFFu);
    const ImU32 shade = Theme::Color(0xD8E4EEFFu);
    // The shortest of the three lists sets the count, so one index is valid in all of them.
    const size_t count = std::min({objects.size(), clouds.positions.size(), clouds.targets.size()});

    // Each cloud is a bank that slides in from the side its off-screen point lies on and covers
    // that half of the screen; together they cover it all.
    // Each cloud is a bank that slides in from the side its off-screen point lies on and covers
    // that half of the screen; together they cover it all. Shadows first, so no bank's shadow
    // falls on another's white.
    struct Bank {
        bool horizontal;
        float sign;
        float edge;
    };
    std::vector<Bank> banks;
    auto addBank = [&](float dx, float dy, float coverage) {
        Bank bank;
        bank.horizontal = std::abs(dx) >= std::abs(dy);
        // Sign -1 means left or top, 1 means right or bottom. The vertical case is turned round
        // because screen y grows downward: a cloud leaving with a positive dy goes to the top.
        bank.sign = bank.horizontal ? (dx < 0 ? -1.f : 1.f) : (dy < 0 ? 1.f : -1.f);  // canvas y is up
        const float half = bank.horizontal ? screen.x * 0.5f : screen.y * 0.5f;
        // The inner edge of the bank, measured from the screen centre toward its side.
        bank.edge = -radius * 0.6f + (1.f - coverage) * (half + radius * 2.2f);
        banks.push_back(bank);
    };
    // Without usable cloud data a left and a right bank still close the screen, both driven by the
    // overall coverage.
    if (count == 0) {
        addBank(-1.f, 0.f, clouds.Coverage());
        addBank(1.f, 0.f, clouds.Coverage());
    }
    for (size_t i = 0; i < count; ++i) {
        const auto* cloud = objects[i];
        const engine::Vec3 covering = clouds.positions[i];
        const engine::Vec3 away = clouds.targets[i];
        const float span = engine::Vec3::Distance(away, covering);
        float coverage = clouds.Coverage();
        // The cloud's own distance gives its coverage: 200 away from the covering point on a path
        // of 800 is 0.75. A null cloud or a path of no length, which would divide by zero, keeps
        // the overall coverage.
        if (cloud && span > 0.f)
            coverage = std::clamp(
                1.f - engine::Vec3::Distance(cloud->transform().localPosition, covering) / span, 0.f, 1.f);
        // Which side: the way the cloud leaves the screen.
        addBank(away.x - covering.x, away.y - covering.y, coverage);
    }
    const float cx = screen.x * 0.5f, cy = screen.y * 0.5f;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& bank : banks) {
            if (pass == 1) {
                ImVec2 min, max;
                if (bank.horizontal) {
                    const float x = cx + bank.sign * bank.edge;
                    // The body runs from the bank's inner edge to 10 pixels past the screen
                    // border, so no gap shows at the rim.
                    min = ImVec2(bank.sign < 0 ? -10.f : x, -10.f);
                    max = ImVec2(bank.sign < 0 ? x : screen.x + 10.f, screen.y + 10.f);
                } else {
                    const float y = cy + bank.sign * bank.edge;
                    min = ImVec2(-10.f, bank.sign < 0 ? -10.f : y);
                    max = ImVec2(screen.x + 10.f, bank.sign < 0 ? y : screen.y + 10.f);
                }
                // A bank that is far out has its edge beyond the border, which turns the rectangle
                // inside out. With the edge at 824 on a screen 1280 wide, the left bank would span
                // -10 to -184, so it is skipped.
                if (max.x > min.x && max.y > min.y) list.AddRectFilled(min, max, white);
            }
            // Puffs along the edge.
            const float length = bank.horizontal ? screen.y : screen.x;
            int i = 0;
            // The row starts before the screen and ends past it, so the corners are covered. A
            // step of 1.1 radii is less than a puff's width of 1.8, so neighbours overlap without
            // holes.
            for (float t = -radius * 0.5f; t < length + radius; t += radius * 1.1f, ++i) {
                // Every second puff reaches 0.35 of a radius further toward the centre, which
                // makes the edge uneven.
                const float wobble = (i % 2 ? 0.35f : 0.f) * radius;
                const float across = bank.sign * (bank.edge - wobble);
                const ImVec2 c = bank.horizontal ? ImVec2(cx + across, t) : ImVec2(t, cy + across);
                if (pass == 0)
                    list.AddCircleFilled(ImVec2(c.x, c.y + radius * 0.08f), radius * 0.95f, shade, 32);
                else
                    list.AddCircleFilled(c, radius * 0.9f, white, 32);
            }
        }
    }
    const std::string& caption = clouds.CaptionText();
    const float scale = clouds.CaptionScale();
    // The caption is drawn after both passes, so it lies on the white. A scale up to 0.05 hides
    // it, and the cap of 2 limits the text to size 68.
    if (!caption.empty() && scale > 0.05f) {
        RichTextView::Style style;
        style.size = 34.f * std::min(scale, 2.f);
        style.bold = true;
        style.color = 0x1B2A3AFFu;
        RichTextView::DrawCentred(list, ImVec2(screen.x * 0.5f, screen.y * 0.5f), caption, style);
    }
    ImGui::End();
}

}  // namespace archipel::frontend
