/*
 * Paints the open windows that are not widgets, frame by frame, from the display data each window
 * hands over, and turns clicks into named button presses on the window's model. Draw walks the
 * manager's drawing order and sends each object to the dimmer or to a window frame, whose header,
 * scrolling body and footer are painted in that order. The body's layout chooses which painter
 * handles its rows. Clicks end in Press or Refuse, and these share one refusal record that
 * DrawRefusal shows as a fading bubble and DrawButton reads to shake a button. Draw has to run
 * first in a frame, because it samples the time that the refusal and the shake are measured
 * against.
 */
#include "frontend/ControlRects.h"
#include "frontend/WindowView.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>
#include <imgui_internal.h>

#include "core/ui/Button.h"
#include "core/ui/CanvasGroup.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowManager.h"
#include "core/ui/WindowTween.h"
#include "frontend/RichTextView.h"
#include "frontend/Theme.h"
#include "frontend/model/ItemGlyph.h"
#include "frontend/model/RichText.h"

namespace archipel::frontend {

namespace {

// Position and size are set anew in each frame from the screen and the layout, so ImGui must
// neither let the player move them nor store them in its settings.
constexpr ImGuiWindowFlags kWindowFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                          ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                          ImGuiWindowFlags_NoSavedSettings;
// The shake is the first part of a refusal's life, so kShakeSeconds has to stay below
// kRefusalSeconds. DrawButton subtracts their difference, 1.45 s, from the end time.
constexpr float kRefusalSeconds = 1.8f;
constexpr float kShakeSeconds = 0.35f;
// The height of the buttons in rows and cards. Footer buttons are 4 pixels taller, and DrawWindow
// reserves the footer's room from the same constant, so a change here moves both.
constexpr float kButtonHeight = 38.f;
constexpr float kPad = 12.f;

// The width a layout's window wants, before the screen limits it.
float WidthOf(WindowLayout layout) {
    // No default case: a layout without a case of its own drops to the 560 pixels after the
    // switch.
    switch (layout) {
        case WindowLayout::BuildingList:
            return 760.f;
        case WindowLayout::Building:
            return 720.f;
        case WindowLayout::Storage:
            return 660.f;
        case WindowLayout::Settings:
            return 520.f;
        case WindowLayout::Language:
            return 440.f;
        case WindowLayout::OfflineIncome:
        case WindowLayout::Reward:
        case WindowLayout::NotEnough:
        case WindowLayout::Confirm:
            return 480.f;
        case WindowLayout::Chest:
            return 600.f;
        case WindowLayout::List:
            return 560.f;
    }
    return 560.f;
}

// Fades a 0xRRGGBBAA colour by scaling its own alpha byte, so a half-transparent colour stays
// proportionally fainter. The factor multiplies, so a colour passed through twice at 0.5 ends at a
// quarter of its alpha.
uint32_t WithAlpha(uint32_t rgba, float alpha) {
    // 0xFFE08A40 at alpha 0.5 keeps 0xFFE08A, and its low byte 0x40 (64) becomes 32, giving
    // 0xFFE08A20. Fractions are cut off, and the clamp keeps the product within the byte.
    return (rgba & 0xFFFFFF00u) |
           static_cast<uint32_t>(std::clamp(alpha, 0.f, 1.f) * static_cast<float>(rgba & 0xFFu));
}

// A chest picture ("chest_KIND_closed" / "chest_KIND_open"): a wooden box with iron bands, its lid
// shut or thrown back over a glow. Manager chests are stained darker and banded in gold.
void DrawChest(ImDrawList& list, ImVec2 c, float size, const std::string& picture, float alpha) {
    // The length is tested first: for a name shorter than five characters, size() - 5 would wrap
    // round and compare would throw.
    const bool open = picture.size() >= 5 && picture.compare(picture.size() - 5, 5, "_open") == 0;
    const bool manager = picture.find("manager") != std::string::npos;
    const uint32_t wood = manager ? 0x6A3D6EFFu : 0x9C5B2EFFu;
    const uint32_t band = manager ? 0xE8C040FFu : 0x5E6A73FFu;
    // Half the box's width and a height unit, both scaled from `size`. At size 130 they are 59.8
    // and 33.8, so the box runs from about 7 pixels above the centre to 44 below it.
    const float w = size * 0.46f, h = size * 0.26f;
    const ImVec2 boxMin(c.x - w, c.y - h * 0.2f), boxMax(c.x + w, c.y + h * 1.3f);
    if (open) {
        // The two glow discs come before the lid and the box so that they lie behind them. Where
        // the discs overlap their alphas add up, which makes the middle brighter.
        list.AddCircleFilled(ImVec2(c.x, c.y - h * 0.3f), size * 0.42f,
                             Theme::Color(WithAlpha(0xFFE08A40u, alpha)), 40);
        list.AddCircleFilled(ImVec2(c.x, c.y - h * 0.3f), size * 0.28f,
                             Theme::Color(WithAlpha(0xFFE08A60u, alpha)), 40);
        // The lid, thrown back.
        list.AddRectFilled(ImVec2(c.x - w, c.y - h * 1.5f), ImVec2(c.x + w, c.y - h * 0.7f),
                           Theme::Color(WithAlpha(wood, alpha)), 6.f);
        list.AddRect(ImVec2(c.x - w, c.y - h * 1.5f), ImVec2(c.x + w, c.y - h * 0.7f),
                     Theme::Color(WithAlpha(band, alpha)), 6.f, 0, 2.f);
        list.AddRectFilled(ImVec2(c.x - w * 0.9f, c.y - h * 0.35f), ImVec2(c.x + w * 0.9f, c.y - h * 0.05f),
                           Theme::Color(WithAlpha(0xFFD766FFu, alpha)), 3.f);
    } else {
        // The shut lid reaches down to 0.1 h above the centre, while the box starts at 0.2 h above
        // it. The box is painted later and covers the overlap, so no gap shows between them.
        list.AddRectFilled(ImVec2(c.x - w, c.y - h * 1.0f), ImVec2(c.x + w, c.y - h * 0.1f),
                           Theme::Color(WithAlpha(wood, alpha)), 8.f);
        list.AddRect(ImVec2(c.x - w, c.y - h * 1.0f), ImVec2(c.x + w, c.y - h * 0.1f),
                     Theme::Color(WithAlpha(band, alpha)), 8.f, 0, 2.f);
    }
    list.AddRectFilled(boxMin, boxMax, Theme::Color(WithAlpha(wood, alpha)), 4.f);
    list.AddRect(boxMin, boxMax, Theme::Color(WithAlpha(band, alpha)), 4.f, 0, 2.5f);
    // Two upright bands at 55% of the half width on either side of the centre, each 6% of `size`
    // wide.
    for (float x : {-0.55f, 0.55f})
        list.AddRectFilled(ImVec2(c.x + w * x - size * 0.03f, boxMin.y),
                           ImVec2(c.x + w * x + size * 0.03f, boxMax.y),
                           Theme::Color(WithAlpha(band, alpha)));
    // The lock.
    list.AddRectFilled(ImVec2(c.x - size * 0.06f, boxMin.y - size * 0.02f),
                       ImVec2(c.x + size * 0.06f, boxMin.y + size * 0.1f),
                       Theme::Color(WithAlpha(0xE8C040FFu, alpha)), 2.f);
}

// The harbour's pictures: a ship under sail ("ship_KIND", its sail in `sail`), an expedition's
// chart with its route and goal ("exp_KIND") and the dock's pier ("icon_dock"), each on a tile of
// sea. False for any other picture.
bool DrawHarbourPicture(ImDrawList& list, ImVec2 c, float size, const std::string& picture, uint32_t sail,
                        float alpha) {
    // rfind with position 0 can match only at the start, so this is a prefix test that does not
    // search the rest of the name.
    const bool ship = picture.rfind("ship_", 0) == 0;
    const bool chart = picture.rfind("exp_", 0) == 0;
    const bool dock = picture == "icon_dock";
    if (!ship && !chart && !dock) return false;
    const float h = size * 0.5f;
    // Every colour below goes through this fade, `sail` included, so the caller has to pass the
    // sail's colour unfaded or it would fade twice.
    auto color = [alpha](uint32_t rgba) { return Theme::Color(WithAlpha(rgba, alpha)); };
    list.AddRectFilled(ImVec2(c.x - h, c.y - h), ImVec2(c.x + h, c.y + h), color(0x2A4E6EFFu), 8.f);
    if (chart) {
        // A chart: parchment, a dashed route and a red cross at its end.
        const ImVec2 min(c.x - h * 0.72f, c.y - h * 0.62f), max(c.x + h * 0.72f, c.y + h * 0.62f);
        list.AddRectFilled(min, max, color(0xE9D6A6FFu), 3.f);
        list.AddRect(min, max, color(0x9C7A45FFu), 3.f, 0, 1.5f);
        // Points in units of the half tile, so the route scales with the picture. The last one, at
        // (0.32, -0.22), lies on the lower left arm of the cross centred at (0.42, -0.32), so the
        // route meets the mark.
        const ImVec2 route[] = {{c.x - h * 0.5f, c.y + h * 0.35f}, {c.x - h * 0.15f, c.y - h * 0.05f},
                                {c.x + h * 0.1f, c.y + h * 0.2f}, {c.x + h * 0.32f, c.y - h * 0.22f}};
        // Four points make three segments. Testing i + 1 against the size keeps route[i + 1]
        // inside the array.
        for (size_t i = 0; i + 1 < std::size(route); ++i)
            list.AddLine(route[i], route[i + 1], color(0x6B4A2BFFu), 1.5f);
        const float x = h * 0.14f;
        const ImVec2 goal(c.x + h * 0.42f, c.y - h * 0.32f);
        list.AddLine(ImVec2(goal.x - x, goal.y - x), ImVec2(goal.x + x, goal.y + x), color(0xC0392BFFu), 2.5f);
        list.AddLine(ImVec2(goal.x - x, goal.y + x), ImVec2(goal.x + x, goal.y - x), color(0xC0392BFFu), 2.5f);
        return true;
    }
    // Waves along the foot of the tile.
    list.AddRectFilled(ImVec2(c.x - h, c.y + h * 0.45f), ImVec2(c.x + h, c.y + h), color(0x3F8FB5FFu), 8.f,
                       ImDrawFlags_RoundCornersBottom);
    // Charts have returned by now, so what is left is a dock or a ship. The water is already
    // painted, which puts the posts and the hull in front of it.
    if (dock) {
        // A pier of planks on two posts.
        for (float x : {-0.45f, 0.35f})
            list.AddRectFilled(ImVec2(c.x + h * x, c.y - h * 0.05f), ImVec2(c.x + h * (x + 0.12f), c.y + h * 0.8f),
                               color(0x5E3E22FFu));
        list.AddRectFilled(ImVec2(c.x - h * 0.75f, c.y - h * 0.2f), ImVec2(c.x + h * 0.75f, c.y + h * 0.05f),
                           color(0x9C6B3CFFu), 2.f);
        for (float x : {-0.4f, 0.f, 0.4f})
            list.AddLine(ImVec2(c.x + h * x, c.y - h * 0.2f), ImVec2(c.x + h * x, c.y + h * 0.05f),
                         color(0x6B4A2BFFu), 1.f);
        return true;
    }
    // A hull, a mast and a sail.
    list.AddQuadFilled(ImVec2(c.x - h * 0.75f, c.y + h * 0.2f), ImVec2(c.x + h * 0.75f, c.y + h * 0.2f),
                       ImVec2(c.x + h * 0.5f, c.y + h * 0.6f), ImVec2(c.x - h * 0.5f, c.y + h * 0.6f),
                       color(0x7A4A26FFu));
    list.AddLine(ImVec2(c.x, c.y + h * 0.2f), ImVec2(c.x, c.y - h * 0.78f), color(0x4A2E18FFu), 2.f);
    // The two sails stand 0.06 h off the mast on either side, so the mast stays visible between
    // them. The right one is always cream; the left one carries the colour the caller chose.
    list.AddTriangleFilled(ImVec2(c.x + h * 0.06f, c.y - h * 0.72f), ImVec2(c.x + h * 0.06f, c.y + h * 0.1f),
                           ImVec2(c.x + h * 0.62f, c.y + h * 0.1f), color(0xF2EBD9FFu));
    list.AddTriangleFilled(ImVec2(c.x - h * 0.06f, c.y - h * 0.5f), ImVec2(c.x - h * 0.06f, c.y + h * 0.1f),
                           ImVec2(c.x - h * 0.48f, c.y + h * 0.1f), color(sail));
    return true;
}

// Picks a button's fill: disabled outranks the style, and held outranks hovered. A disabled button
// still brightens under the pointer because it still reacts, with a tooltip and with its reason
// when clicked.
uint32_t StyleColor(DisplayButtonStyle style, bool enabled, bool hovered, bool held) {
    if (!enabled) return hovered ? 0x545E6BFFu : 0x454E5AFFu;
    switch (style) {
        case DisplayButtonStyle::Primary:
            return held ? 0xB96A1EFFu : hovered ? 0xEE9A45FFu : 0xD9822BFFu;
        case DisplayButtonStyle::Secondary:
            return held ? 0x2E4660FFu : hovered ? 0x4A6C90FFu : 0x3A5878FFu;
        case DisplayButtonStyle::Danger:
            return held ? 0x9E3328FFu : hovered ? 0xD8584AFFu : 0xC0443AFFu;
    }
    return 0xD9822BFFu;
}

// Joins label and price with three spaces, or gives the one that is there; with neither the result
// is empty. ButtonSize and DrawButton both use it, so the width measured belongs to the text that
// is painted.
std::string Caption(const DisplayButton& button) {
    if (button.price.empty()) return button.label;
    if (button.label.empty()) return button.price;
    return button.label + "   " + button.price;
}

// Bundles the text settings and takes the opacity from ImGui's current style, so texts fade along
// with the window being drawn. Text painted outside a window's alpha, like the refusal bubble, has
// to set `alpha` itself.
RichTextView::Style TextStyle(float size, uint32_t color, bool bold = false, float wrap = 0.f) {
    RichTextView::Style style;
    style.size = size;
    style.color = color;
    style.bold = bold;
    style.wrapWidth = wrap;
    style.alpha = ImGui::GetStyle().Alpha;
    return style;
}

// A colour of its own for a named picture (a building kind), the same on every run.
uint32_t PictureColor(const std::string& picture) {
    static constexpr uint32_t kPalette[] = {0xC9703AFFu, 0x7D9C4AFFu, 0x8A6BBEFFu, 0x3F8FB5FFu,
                                            0xC24F6BFFu, 0xB8913AFFu, 0x4FA88AFFu, 0x9A6A4AFFu};
    // The remainder picks one of the eight colours: hash 21 gives entry 5. Different names can
    // land on the same colour.
    return kPalette[std::hash<std::string>{}(picture) % std::size(kPalette)];
}

}  // namespace

// Searches from the back of the open list, so the last opened entry that is not a widget wins. The
// result is null when nothing but widgets is open, and callers have to allow for that.
UIWindow* WindowView::Topmost(WindowManager& windows) {
    for (auto it = windows.openedWindows.rbegin(); it != windows.openedWindows.rend(); ++it)
        if ((*it)->type != WindowType::Widget) return *it;
    return nullptr;
}

// Records the one refusal that can be shown at a time; a new one replaces the text, place, end
// time and button of the one before, even if that was still on screen.
void WindowView::Refuse(std::string text, ImVec2 at, ImGuiID button) {
    refusal_.text = std::move(text);
    refusal_.at = at;
    // A refusal at second 10.0 ends at 11.8. now_ is the time sampled at the start of Draw, so the
    // record and the tests against it within a frame agree.
    refusal_.until = now_ + kRefusalSeconds;
    refusal_.button = button;
}

// Sends a press to the window's model and, if it fails, shows the model's message at `at`. Success
// shows nothing here; its effect appears through the window's next display.
void WindowView::Press(UIWindow& window, const std::string& button, const std::vector<std::string>& args,
                       ImVec2 at) {
    const auto result = window.Press(button, args);
    if (result.Ok()) return;
    // The model's own words, where the player clicked (the bubble, not the status line).
    std::string text = result.message;
    // For a disabled button just the words after the last ": " are kept, so "Upgrade: Not enough
    // coins" is shown as "Not enough coins". Other failures keep their whole message, and so does
    // one without a colon.
    if (const auto colon = text.rfind(": ");
        colon != std::string::npos && result.status == PressStatus::ButtonDisabled)
        text = text.substr(colon + 2);
    // GetItemID names the ImGui item submitted last, so callers have to press before they submit
    // another item. DrawButton alone compares this id; for sliders, switches and whole-row clicks
    // there is a bubble but no shake.
    Refuse(text, at, ImGui::GetItemID());
}

// Draws one frame in the manager's drawing order. Each frame painted is raised to the front of
// ImGui's display order in turn, so ImGui's stacking ends up matching the loop's order.
void WindowView::Draw(WindowManager& windows, ImVec2 screen) {
    // Sampled once, before anything can return or refuse, so the whole frame works with a single
    // time.
    now_ = ImGui::GetTime();
    // The boot opens every window for a frame to warm it up; that is not for the player's eyes.
    if (windows.isDuringPrewarm) return;
    for (auto* object : windows.DrawingOrder()) {
        if (!object->ActiveInHierarchy()) continue;
        // The background is drawn at its own place in the order, so the dimmer darkens what came
        // before it and leaves the windows that follow bright.
        if (object == windows.popupBG.Get()) {
            DrawDimmer(windows, *object, screen);
            continue;
        }
        auto* window = object->GetComponent<UIWindow>();
        // Objects without a window component have nothing to show here, and widgets belong to the
        // HUD.
        if (!window || window->type == WindowType::Widget) continue;
        const auto* tween = window->Tween();
        // A window that is already closed is still drawn while its tween plays, otherwise its
        // closing animation would vanish at once.
        if (!window->IsOpen() && !(tween && tween->IsPlaying())) continue;
        DrawWindow(*window, screen);
    }
    DrawRefusal();
}

// Lays a tinted, borderless ImGui window over the whole screen. Its alpha byte 0x90 is 144 of 255,
// so about 56% of what lies beneath is covered.
void WindowView::DrawDimmer(WindowManager& windows, engine::GameObject& background, ImVec2 screen) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(screen);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, Theme::ColorVec(0x0A101890u));
    // The id comes from the object's instance, so it stays the same from frame to frame. ImGui
    // needs that to match a button's press with its later release.
    const std::string id = fmt::format("##dim{}", background.InstanceId());
    if (ImGui::Begin(id.c_str(), nullptr, kWindowFlags | ImGuiWindowFlags_NoScrollbar)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        // The button has to start in the corner to cover the screen. Windows raised later lie
        // above it and take their own clicks.
        ImGui::SetCursorPos(ImVec2(0, 0));
        // A click on the background: the scene's button when it has one, as a tap would.
        if (ImGui::InvisibleButton("##dimmer", screen)) {
            if (auto* button = background.GetComponent<Button>())
                button->Click();
            else
                windows.OnPopupBGClicked();
        }
    }
    // ImGui wants End after every Begin, whatever Begin returned, and as many pops as pushes:
    // three style variables and one colour.
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

// Draws one window from a fresh display: size and fade first, then the header, the scrolling body
// and the footer. Height follows the content up to a limit, while the width is fixed by the layout
// and the screen.
void WindowView::DrawWindow(UIWindow& window, ImVec2 screen) {
    // A local copy, so a press handled while drawing does not change the rows being walked. Its
    // effects show when the window is next asked for its display.
    WindowDisplay display = window.Display();
    // Empty means that nothing but titles is left: sections without rows count as empty, and
    // neither the window's title nor a section's title is considered.
    const bool empty = display.text.empty() && display.header.empty() && display.buttons.empty() &&
                       std::all_of(display.sections.begin(), display.sections.end(),
                                   [](const DisplaySection& s) { return s.rows.empty(); });
    // A window of a feature not built yet: never an empty frame.
    if (empty) display.text = UIWindow::ComingSoon(WindowID::None);

    // A window without a canvas group counts as fully opaque; otherwise the group's value, clamped
    // to 0..1, fades the whole frame.
    float alpha = 1.f;
    if (auto* group = window.gameObject().GetComponent<CanvasGroup>())
        alpha = std::clamp(group->alpha, 0.f, 1.f);

    // Below the HUD strip, clear of the screen's edges, whatever the screen's size.
    constexpr float kTop = 70.f;
    // Keeps 20 pixels free on either side. A building list wants 760 pixels but gets 660 on a
    // screen 700 wide.
    const float width = std::min(WidthOf(display.layout), screen.x - 40.f);
    // On a screen 720 high the limit is 720 - 70 - 24 = 626. Below a screen height of 294 the
    // floor of 200 takes over, so that the body keeps some room.
    const float maxHeight = std::max(200.f, screen.y - kTop - 24.f);
    const ImVec2 centre(screen.x * 0.5f, kTop + (screen.y - kTop) * 0.5f);
    // With the pivot at (0.5, 0.5) the window stays centred while its height changes. On a 720
    // high screen the centre is at 395, and a window of 626 spans 82 to 708.
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // Equal lower and upper widths pin the width, which leaves the automatic sizing to decide the
    // height alone, up to maxHeight.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.f), ImVec2(width, maxHeight));
    // ImGui does not render a window whose alpha is 0 when it begins, so the floor of 0.05 keeps
    // it laid out through the start and end of a fade.
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, std::max(0.05f, alpha));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(22.f, 18.f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 14.f);
    ImGui::PushStyleColor(ImGuiCol_Border, Theme::ColorVec(0x6E8FB0C0u));
    const std::string id = fmt::format("##window{}", window.gameObject().InstanceId());
    if (ImGui::Begin(id.c_str(), nullptr,
                     kWindowFlags | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoScrollbar)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        // While the window is not interactable, its ImGui items ignore clicks. ImGui also lowers
        // the style's alpha by its disabled factor here, and the hand-painted parts that read that
        // alpha dim with them.
        ImGui::BeginDisabled(!window.Interactable());
        DrawHeader(window, display);

        // The body scrolls; the header and the buttons at the foot always show.
        const float footer = display.buttons.empty() ? 0.f : kButtonHeight + 26.f;
        // What is left for the body under the header. With a limit of 626, a cursor at 76 and a
        // footer of 64, the room is 626 - 76 - 64 - 22 = 464.
        const float room = maxHeight - ImGui::GetCursorPosY() - footer - 22.f;
        const uint64_t key = window.gameObject().InstanceId();
        // A body's height is known only once it has been drawn, so the height noted at the last
        // drawing is used. A window drawn for the first time takes all the room and settles in the
        // next frame.
        const float wanted = bodyHeights_.count(key) ? bodyHeights_[key] : room;
        ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
        // The body gets its wanted height, but at least 40 and otherwise no more than the room:
        // 300 in a room of 464 stays 300, while 600 becomes 464 and gets the scrollbar.
        ImGui::BeginChild("##body", ImVec2(0.f, std::max(40.f, std::min(wanted, room))), false,
                          wanted > room ? 0 : ImGuiWindowFlags_NoScrollbar);
        DrawBody(window, display);
        // Has to be read before EndChild, while the cursor still belongs to the body. This cursor
        // position includes the scroll offset, so it gives the full content height however far the
        // player has scrolled.
        bodyHeights_[key] = ImGui::GetCursorPosY();
        ImGui::EndChild();
        ImGui::PopStyleColor();

        if (!display.buttons.empty()) {
            ImGui::Spacing();
            // Layouts that tell or ask one thing centre their buttons; the others line them up
            // from the left.
            const bool centred =
                display.layout == WindowLayout::OfflineIncome || display.layout == WindowLayout::Reward ||
                display.layout == WindowLayout::Confirm || display.layout == WindowLayout::NotEnough ||
                display.layout == WindowLayout::Language;
            DrawFooter(window, display.buttons, centred);
        }
        // Closes the disabled block inside the window that opened it; ImGui expects these pairs to
        // be nested.
        ImGui::EndDisabled();
    }
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

// Paints the title and, for a closable window, the cross, then leaves the cursor under a dividing
// line. The result says whether the cross was clicked, not whether the window really closed.
bool WindowView::DrawHeader(UIWindow& window, const WindowDisplay& display) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    RichTextView::Draw(list, at, display.title, TextStyle(26.f, Theme::kAccent, true, width - 50.f));
    // Measured with the same style and wrap width as the drawing, so a title of several lines
    // pushes the divider down by its true height. The 50 pixels held back keep the text clear of
    // the 34 pixel cross.
    const ImVec2 extent =
        RichTextView::Measure(display.title, TextStyle(26.f, Theme::kAccent, true, width - 50.f));
    bool closed = false;
    if (display.closable) {
        const ImVec2 cross(at.x + width - 34.f, at.y - 2.f);
        ImGui::SetCursorScreenPos(cross);
        // The button is submitted before the cross is painted because the circle's colour depends
        // on whether it is hovered.
        const bool clicked = ImGui::InvisibleButton("##close", ImVec2(34.f, 34.f));
        // Registers the cross under the window's id with an empty row key, as the header belongs
        // to no row.
        ControlRects::Add(window.id, "", "Close", cross, ImVec2(cross.x + 34.f, cross.y + 34.f));
        const bool hovered = ImGui::IsItemHovered();
        const ImVec2 c(cross.x + 17.f, cross.y + 17.f);
        list.AddCircleFilled(c, 16.f, Theme::Color(hovered ? 0xE8503AFFu : 0x2E4660FFu), 24);
        list.AddLine(ImVec2(c.x - 6, c.y - 6), ImVec2(c.x + 6, c.y + 6), Theme::Color(Theme::kText), 2.5f);
        list.AddLine(ImVec2(c.x + 6, c.y - 6), ImVec2(c.x - 6, c.y + 6), Theme::Color(Theme::kText), 2.5f);
        if (clicked) {
            Press(window, "Close", {}, ImGui::GetIO().MousePos);
            closed = true;
        }
    }
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + std::max(extent.y, 32.f) + 8.f));
    const ImVec2 line = ImGui::GetCursorScreenPos();
    list.AddLine(line, ImVec2(line.x + width, line.y), Theme::Color(0x5B7A9980u), 1.f);
    ImGui::Dummy(ImVec2(width, 8.f));
    return closed;
}

// Chooses the painter for the body. Layouts that arrange their first section themselves return
// early, or their rows would be listed a second time by the loop below; the rest draw their
// introduction and go on to the sections.
void WindowView::DrawBody(UIWindow& window, const WindowDisplay& display) {
    const float width = ImGui::GetContentRegionAvail().x;
    switch (display.layout) {
        case WindowLayout::Building:
            DrawBuildingHeader(window, display);
            break;
        case WindowLayout::OfflineIncome:
            DrawOfflineIncome(display);
            return;
        case WindowLayout::Reward:
            DrawRewards(display);
            return;
        case WindowLayout::Chest:
            // The key of the first header row decides: "chest" means a chest is being opened and
            // gets its own scene, anything else shows the text and the ordinary sections.
            if (!display.header.empty() && display.header.front().key == "chest") {
                DrawChestOpening(display);
                return;
            }
            if (!display.text.empty()) {
                RichTextView::Text(display.text, Theme::kText, 17.f, false, width);
                ImGui::Spacing();
            }
            break;
        default:
            if (!display.text.empty()) {
                RichTextView::Text(display.text, Theme::kText, 17.f, false, width);
                ImGui::Spacing();
            }
            for (const auto& row : display.header) DrawRow(window, row, true);
            break;
    }
    for (size_t s = 0; s < display.sections.size(); ++s) {
        const auto& section = display.sections[s];
        // A section without rows shows no title either. The check comes before PushID, so skipping
        // one leaves ImGui's id stack balanced.
        if (section.rows.empty()) continue;
        // The section's index goes into the ids, so rows with the same key in two sections do not
        // share one ImGui id.
        ImGui::PushID(static_cast<int>(s));
        if (!section.title.empty()) {
            ImGui::Spacing();
            RichTextView::Text(section.title, Theme::kTextDim, 15.f, true);
        }
        if (display.layout == WindowLayout::BuildingList)
            DrawBuildingCards(window, section);
        else if (display.layout == WindowLayout::Language)
            DrawChoices(window, section);
        else if (display.layout == WindowLayout::Settings)
            for (const auto& row : section.rows) DrawSetting(window, row);
        else
            for (const auto& row : section.rows) DrawRow(window, row, true);
        ImGui::PopID();
    }
}

// Lays the window's buttons out in a single row. All sizes are gathered before the first button is
// drawn, because both the centring and the squeeze need the total width.
void WindowView::DrawFooter(UIWindow& window, const std::vector<DisplayButton>& buttons, bool centred) {
    const float width = ImGui::GetContentRegionAvail().x;
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    std::vector<ImVec2> sizes;
    float total = 0.f;
    for (const auto& button : buttons) {
        sizes.push_back(ButtonSize(button, centred ? 150.f : 120.f, kButtonHeight + 4.f));
        // The gap is added from the second button on: three buttons of 150 with a gap of 8 come to
        // 466.
        total += sizes.back().x + (sizes.size() > 1 ? gap : 0.f);
    }
    // Too wide for one row: every button shares the width.
    if (total > width) {
        // In a width of 400 with a gap of 8, three buttons get (400 - 16) / 3 = 128 each. A
        // caption wider than its share is clipped by DrawButton.
        const float each =
            (width - gap * static_cast<float>(buttons.size() - 1)) / static_cast<float>(buttons.size());
        for (auto& size : sizes) size.x = each;
        total = width;
    }
    const float start = ImGui::GetCursorPosX() + (centred ? (width - total) * 0.5f : 0.f);
    ImGui::SetCursorPosX(start);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The gap passed here has to be the one counted in `total`, or the row would miss its
        // centre.
        if (i > 0) ImGui::SameLine(0.f, gap);
        // Ids by position keep two footer buttons apart even when they press the same named
        // button.
        const std::string id = fmt::format("##foot{}", i);
        DrawButton(window, buttons[i], sizes[i], id.c_str());
    }
}

// Uses the size and weight that DrawButton paints with, and adds 16 pixels on either side: a
// caption 100 wide with a minimum of 120 gives 132, one 80 wide stays at 120.
ImVec2 WindowView::ButtonSize(const DisplayButton& button, float minWidth, float height) {
    const ImVec2 extent = RichTextView::Measure(Caption(button), TextStyle(16.f, Theme::kText, true));
    return ImVec2(std::max(minWidth, extent.x + 32.f), height);
}

// Paints one button and handles its click. A disabled one is still a live ImGui item, so it can
// explain itself. True means that a press was sent, whether or not the model accepted it.
bool WindowView::DrawButton(UIWindow& window, const DisplayButton& button, ImVec2 size, const char* id) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton(id, size);
    // Taken right after the button, while it is still ImGui's last item. The shake and the refusal
    // below both depend on this id.
    const ImGuiID itemId = ImGui::GetItemID();
    const bool hovered = ImGui::IsItemHovered();
    const bool held = ImGui::IsItemActive();
    // A refused button shakes for a moment.
    float shake = 0.f;
    // A refusal at 10.0 ends at 11.8, and 11.8 - 1.45 = 10.35, so the button swings by up to 5
    // pixels during the first 0.35 seconds. The clickable area stays where it is.
    if (refusal_.button == itemId && now_ < refusal_.until - (kRefusalSeconds - kShakeSeconds))
        shake = std::sin(static_cast<float>(now_) * 60.f) * 5.f;
    const ImVec2 min(at.x + shake, at.y), max(at.x + size.x + shake, at.y + size.y);
    // currentRow_ is set while DrawRow runs, so a row's buttons are registered under its key and
    // footer and card buttons under an empty one.
    ControlRects::Add(window.id, currentRow_, button.button, min, max);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float alpha = ImGui::GetStyle().Alpha;
    list.AddRectFilled(ImVec2(min.x, min.y + 3.f), ImVec2(max.x, max.y + 3.f),
                       Theme::Color(WithAlpha(0x0000005Au, alpha)), 9.f);
    list.AddRectFilled(
        min, max, Theme::Color(WithAlpha(StyleColor(button.style, button.enabled, hovered, held), alpha)),
        9.f);
    const std::string caption = Caption(button);
    auto style = TextStyle(16.f, button.enabled ? Theme::kText : 0xA9B2BDFFu, true);
    const ImVec2 extent = RichTextView::Measure(caption, style);
    // Centred, but never less than 8 pixels from the left edge: a caption of 120 in a button of
    // 100 would start at -10 and starts at 8 instead, losing its end rather than its beginning.
    const float left = std::max(min.x + 8.f, min.x + (size.x - extent.x) * 0.5f);
    // `true` intersects this with the clip already set, so a caption in a half-scrolled row does
    // not spill out of the body.
    ImGui::PushClipRect(min, max, true);
    RichTextView::Draw(list, ImVec2(left, min.y + (size.y - extent.y) * 0.5f), caption, style);
    ImGui::PopClipRect();
    // The text goes in as an argument to "%s", so a percent sign in it is not read as a format.
    if (hovered && !button.enabled && !button.whyNot.empty())
        ImGui::SetTooltip("%s", PlainText(button.whyNot).c_str());
    if (!clicked) return false;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (!button.enabled) {
        // Without a reason the bubble still says something; DrawRefusal would show nothing for an
        // empty text.
        Refuse(button.whyNot.empty() ? std::string("Not now") : button.whyNot, mouse, itemId);
        return false;
    }
    Press(window, button.button, button.args, mouse);
    return true;
}

// Paints the current refusal as a bubble on the foreground list, which lies over the windows, so
// it is not cut off by the window that was clicked.
void WindowView::DrawRefusal() {
    // The text is not cleared when its time is up, so the end time is what hides it.
    if (refusal_.text.empty() || now_ >= refusal_.until) return;
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const float left = static_cast<float>(refusal_.until - now_);
    // Fully opaque until the last 0.3 seconds, then fading in a straight line: with 0.15 seconds
    // left the alpha is 0.5.
    const float alpha = std::clamp(left / 0.3f, 0.f, 1.f);
    auto style = TextStyle(15.f, 0xFFF1EDFFu, true, 320.f);
    // Replaces the alpha that TextStyle took from ImGui's style, because the bubble fades by its
    // own clock.
    style.alpha = alpha;
    const ImVec2 extent = RichTextView::Measure(refusal_.text, style);
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Above the pointer, kept on screen; it rises a little as it fades.
    const float rise = (kRefusalSeconds - left) * 10.f;
    ImVec2 min(refusal_.at.x - extent.x * 0.5f - 12.f, refusal_.at.y - extent.y - 40.f - rise);
    // Keeps 8 pixels free on both sides: text 300 wide on a screen of 1280 is held to a left edge
    // of 948, and the box then ends at 1272. The inner max keeps the upper bound from falling
    // under 8, since std::clamp needs ordered bounds.
    min.x = std::clamp(min.x, 8.f, std::max(8.f, screen.x - extent.x - 32.f));
    min.y = std::max(8.f, min.y);
    const ImVec2 max(min.x + extent.x + 24.f, min.y + extent.y + 16.f);
    list.AddRectFilled(ImVec2(min.x, min.y + 3.f), ImVec2(max.x, max.y + 3.f),
                       Theme::Color(WithAlpha(0x00000070u, alpha)), 10.f);
    list.AddRectFilled(min, max, Theme::Color(WithAlpha(0xB8432FF2u, alpha)), 10.f);
    RichTextView::Draw(list, ImVec2(min.x + 12.f, min.y + 8.f), refusal_.text, style);
}

// Paints a row's picture centred on `c`. The item id comes first, then a name that stands for an
// item, then the known prefixes and names; a name that matches none of them ends as a little house
// in its own colour.
void WindowView::DrawPicture(ImDrawList& list, ImVec2 c, float size, const DisplayRow& row, float alpha) {
    if (row.itemID != 0) {
        RichTextView::DrawItemGlyph(list, c, size, row.itemID, alpha);
        return;
    }
    if (row.picture.empty()) return;
    // An itemID of 0 in the answer means the name belongs to no item, and the search goes on.
    const ItemGlyph item = ItemGlyph::ForIcon(row.picture);
    if (item.itemID != 0) {
        RichTextView::DrawItemGlyph(list, c, size, item.itemID, alpha);
        return;
    }
    if (row.picture.rfind("avatar_", 0) == 0) {
        DrawAvatar(list, c, size, row.picture, alpha);
        return;
    }
    const float h = size * 0.5f;
    const uint32_t color = PictureColor(row.picture);
    if (row.picture.rfind("stat_", 0) == 0) {
        // A figure: a badge with the figure's initial.
        list.AddCircleFilled(c, h * 0.9f, Theme::Color(WithAlpha(0x2E4660FFu, alpha)), 24);
        list.AddCircle(c, h * 0.9f, Theme::Color(WithAlpha(color, alpha)), 24, 2.f);
        // The first character of the label stands for the figure. The test for an empty label
        // keeps the reading of label[0] meaningful by showing a question mark instead.
        const std::string letter(1, row.label.empty() ? '?' : row.label[0]);
        RichTextView::DrawCentred(list, c, letter,
                                  TextStyle(size * 0.42f, WithAlpha(Theme::kText, alpha), true));
        return;
    }
    if (row.picture.rfind("chest_", 0) == 0) {
        DrawChest(list, c, size, row.picture, alpha);
        return;
    }
    // `color` is passed unfaded because the callee applies `alpha` itself. False means the name
    // was not a harbour picture, and the search goes on.
    if (DrawHarbourPicture(list, c, size, row.picture, color, alpha)) return;
    if (row.picture == "icon_crew") {
        DrawAvatar(list, c, size, row.picture, alpha);
        return;
    }
    // A building: walls, a roof in the kind's colour, a door.
    list.AddRectFilled(ImVec2(c.x - h, c.y - h), ImVec2(c.x + h, c.y + h),
                       Theme::Color(WithAlpha(0x2A3D52FFu, alpha)), 8.f);
    const ImVec2 wallMin(c.x - h * 0.62f, c.y - h * 0.05f), wallMax(c.x + h * 0.62f, c.y + h * 0.72f);
    list.AddRectFilled(wallMin, wallMax, Theme::Color(WithAlpha(0xE6D3A0FFu, alpha)), 2.f);
    // The roof's base reaches slightly below the top of the walls and is painted after them, so
    // the seam is covered.
    list.AddTriangleFilled(ImVec2(c.x - h * 0.82f, c.y - h * 0.02f), ImVec2(c.x + h * 0.82f, c.y - h * 0.02f),
                           ImVec2(c.x, c.y - h * 0.78f), Theme::Color(WithAlpha(color, alpha)));
    list.AddRectFilled(ImVec2(c.x - h * 0.16f, c.y + h * 0.28f), ImVec2(c.x + h * 0.16f, wallMax.y),
                       Theme::Color(WithAlpha(0x6B4A2BFFu, alpha)), 1.f);
}

// Builds a face from the name alone: one hash gives the badge and cap colour and the skin tone, so
// a name looks the same wherever it is shown.
void WindowView::DrawAvatar(ImDrawList& list, ImVec2 c, float size, const std::string& picture, float alpha) {
    static constexpr uint32_t kSkin[] = {0xF1C27DFFu, 0xE0AC69FFu, 0xC68642FFu, 0x8D5524FFu};
    const float h = size * 0.5f;
    const size_t hash = std::hash<std::string>{}(picture);
    const uint32_t color = PictureColor(picture);
    // The colour uses the hash's remainder by 8, so dividing by 8 first makes the skin independent
    // of it. Hash 21 gives colour 5 and, from 21 / 8 = 2, skin 2.
    const uint32_t skin = kSkin[(hash / 8) % std::size(kSkin)];
    // A round badge in the avatar's colour, the face, and a cap of the same colour.
    list.AddCircleFilled(c, h, Theme::Color(WithAlpha(0x1F2F40FFu, alpha)), 32);
    list.AddCircle(c, h, Theme::Color(WithAlpha(color, alpha)), 32, 3.f);
    const ImVec2 face(c.x, c.y + h * 0.08f);
    list.AddCircleFilled(face, h * 0.56f, Theme::Color(WithAlpha(skin, alpha)), 28);
    // ImGui's y axis points down, so the arc from pi to two pi is the upper half: a cap, a little
    // wider than the face. Filling it also clears the path for the mouth.
    list.PathArcTo(ImVec2(face.x, face.y - h * 0.08f), h * 0.6f, 3.14159f, 2.f * 3.14159f, 20);
    list.PathFillConvex(Theme::Color(WithAlpha(color, alpha)));
    const uint32_t ink = WithAlpha(0x2B1D12FFu, alpha);
    list.AddCircleFilled(ImVec2(face.x - h * 0.2f, face.y + h * 0.02f), h * 0.07f, Theme::Color(ink), 10);
    list.AddCircleFilled(ImVec2(face.x + h * 0.2f, face.y + h * 0.02f), h * 0.07f, Theme::Color(ink), 10);
    // Between 0.3 and pi - 0.3 the arc runs through the lower half of the circle, which makes the
    // mouth a smile.
    list.PathArcTo(ImVec2(face.x, face.y + h * 0.16f), h * 0.2f, 0.3f, 3.14159f - 0.3f, 12);
    list.PathStroke(Theme::Color(ink), false, std::max(1.5f, h * 0.07f));
}

// Paints a rounded track, its filled part and an optional centred text. Values outside 0..1 fill
// nothing or everything and never run past the ends.
void WindowView::DrawProgress(ImDrawList& list, ImVec2 min, ImVec2 max, float value, const std::string& text,
                              uint32_t color) {
    const float alpha = ImGui::GetStyle().Alpha;
    const float radius = (max.y - min.y) * 0.5f;
    list.AddRectFilled(min, max, Theme::Color(WithAlpha(0x0E1822FFu, alpha)), radius);
    // A bar from 100 to 300 at 0.25 is filled up to 150.
    const float fill = min.x + (max.x - min.x) * std::clamp(value, 0.f, 1.f);
    // A fill of a pixel or less is left out, so an empty bar shows just its track.
    if (fill > min.x + 1.f)
        list.AddRectFilled(min, ImVec2(fill, max.y), Theme::Color(WithAlpha(color, alpha)), radius);
    if (!text.empty()) {
        auto style = TextStyle(13.f, Theme::kText, true);
        RichTextView::DrawCentred(list, ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f), text, style);
    }
}

// Lays a row out from top to bottom while measuring it, then puts the card behind it. The contents
// go to the upper draw channel and the panel to the lower one, because the panel's height is known
// only at the end.
void WindowView::DrawRow(UIWindow& window, const DisplayRow& row, bool card) {
    // The row's buttons are found by its key (the tutorial points at them).
    currentRow_ = row.key;
    // Clears the key however the function is left, so that buttons drawn after this row are not
    // registered under it.
    struct RowEnd {
        std::string& row;
        ~RowEnd() { row.clear(); }
    } rowEnd{currentRow_};
    // A row without a key is identified by its label, so two such rows in one section need
    // different labels to keep their buttons apart.
    ImGui::PushID(row.key.empty() ? row.label.c_str() : row.key.c_str());
    ImDrawList& list = *ImGui::GetWindowDrawList();
    ImDrawListSplitter splitter;
    splitter.Split(&list, 2);
    splitter.SetCurrentChannel(&list, 1);
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // A row that is not enabled is dimmed as a whole, its picture included. The reason it is
    // unavailable keeps its full colour further down.
    const float alpha = ImGui::GetStyle().Alpha * (row.enabled ? 1.f : 0.55f);
    const bool picture = row.itemID != 0 || !row.picture.empty();
    const float pictureSize = 40.f;

    // The buttons sit at the right; the texts take what is left.
    std::vector<ImVec2> sizes;
    float buttonsWidth = 0.f;
    for (const auto& b : row.buttons) {
        sizes.push_back(ButtonSize(b, 128.f, kButtonHeight));
        // Each button brings a gap of 8, the last one too; the starting x below takes that spare
        // gap back.
        buttonsWidth += sizes.back().x + 8.f;
    }
    // In a row 600 wide the limit is 330: two buttons of 128 need 272 and stay beside the texts,
    // three need 408 and go under them.
    const bool stacked = buttonsWidth > width * 0.55f;  // too wide: the buttons go under the texts
    const float textLeft = start.x + kPad + (picture ? pictureSize + 12.f : 0.f);
    const float textRight = start.x + width - kPad - (stacked ? 0.f : buttonsWidth);
    // The floor of 60 keeps the wrap width positive, as a width of 0 would mean no wrapping at
    // all.
    const float textWidth = std::max(60.f, textRight - textLeft);

    float y = start.y + kPad;
    const auto labelStyle = TextStyle(18.f, WithAlpha(Theme::kText, alpha), true, textWidth);
    // Measured before the value is placed, because whether both fit on one line depends on it: 180
    // and 90 with the 16 between them make 286 and fit into 300.
    const ImVec2 labelSize = RichTextView::Measure(row.label, labelStyle);
    RichTextView::Draw(list, ImVec2(textLeft, y), row.label, labelStyle);
    if (!row.value.empty()) {
        const auto valueStyle = TextStyle(17.f, WithAlpha(0xFFE2A8FFu, alpha), false, textWidth);
        const ImVec2 valueSize = RichTextView::Measure(row.value, valueStyle);
        // Beside the label when both fit, else under it.
        if (labelSize.x + valueSize.x + 16.f <= textWidth) {
            RichTextView::Draw(list, ImVec2(textLeft + textWidth - valueSize.x, y + 1.f), row.value,
                               valueStyle);
            // Side by side, the taller of the two sets the height; stacked, both heights count.
            y += std::max(labelSize.y, valueSize.y);
        } else {
            y += labelSize.y + 2.f;
            y += RichTextView::Draw(list, ImVec2(textLeft, y), row.value, valueStyle).y;
        }
    } else {
        y += labelSize.y;
    }
    if (!row.detail.empty()) {
        const auto detailStyle = TextStyle(14.f, WithAlpha(Theme::kTextDim, alpha), false, textWidth);
        // The gap of 3 appears twice on purpose: once to place the text and once to move y past
        // it. The drawing still sees the old y, as the sum is stored afterwards.
        y += 3.f + RichTextView::Draw(list, ImVec2(textLeft, y + 3.f), row.detail, detailStyle).y;
    }
    if (!row.enabled && !row.whyNot.empty()) {
        const auto whyStyle = TextStyle(14.f, 0xFF9A8AFFu, true, textWidth);
        y += 3.f + RichTextView::Draw(list, ImVec2(textLeft, y + 3.f), row.whyNot, whyStyle).y;
    }
    if (row.progress) {
        y += 6.f;
        // A full bar turns red, as for a store that takes no more, unless it is the status row or
        // the row says that full is good. The limit of 0.999 lets a fraction that rounding left
        // just under 1 count as full.
        const uint32_t color =
            *row.progress >= 0.999f && row.key != "status" && !row.fullIsGood ? Theme::kBad : Theme::kGood;
        DrawProgress(list, ImVec2(textLeft, y), ImVec2(textLeft + textWidth, y + 16.f), *row.progress,
                     row.progressText, color);
        y += 16.f;
    }
    float bottom = y + kPad;
    if (row.control) {
        ImGui::SetCursorScreenPos(ImVec2(textLeft, y + 8.f));
        DrawControl(window, row, textWidth);
        // Reads the rectangle of ImGui's last item, so DrawControl must not submit anything after
        // its switch or slider.
        bottom = std::max(bottom, ImGui::GetItemRectMax().y + kPad);
    }
    // The buttons: right of the texts, centred on the row, or in a line under them.
    float buttonsTop = stacked ? bottom - kPad + 6.f : start.y + kPad;
    const float textHeight = bottom - start.y;
    // Centres the buttons but keeps the padding above them: a row 100 high puts them at 31, one 50
    // high at 12 instead of 6.
    if (!stacked && !row.buttons.empty())
        buttonsTop = start.y + std::max(kPad, (textHeight - kButtonHeight) * 0.5f);
    // In a row 600 wide with two buttons of 128 this is 600 - 12 - 272 + 8 = 324, and the second
    // button ends at 588, exactly the padding short of the edge.
    float x = stacked ? textLeft : start.x + width - kPad - buttonsWidth + 8.f;
    for (size_t i = 0; i < row.buttons.size(); ++i) {
        ImGui::SetCursorScreenPos(ImVec2(x, buttonsTop));
        const std::string id = fmt::format("##row{}", i);
        DrawButton(window, row.buttons[i], sizes[i], id.c_str());
        x += sizes[i].x + 8.f;
    }
    // A row with little text grows until the buttons and their padding fit.
    if (!row.buttons.empty()) bottom = std::max(bottom, buttonsTop + kButtonHeight + kPad);
    if (picture) {
        // Painted this late because the row's final height is needed to centre it; the maximum
        // keeps the padding above the picture in a low row.
        const float centreY = start.y + std::max(kPad + pictureSize * 0.5f, (bottom - start.y) * 0.5f);
        DrawPicture(list, ImVec2(start.x + kPad + pictureSize * 0.5f, centreY), pictureSize, row, alpha);
    }
    // A row with a choose action is a button as a whole.
    if (row.choose) {
        ImGui::SetCursorScreenPos(start);
        // Submitted after the row's own buttons. ImGui gives an overlapped spot to the item that
        // came first, so a click on one of those does not choose the row as well.
        if (ImGui::InvisibleButton("##choose", ImVec2(width, bottom - start.y))) {
            if (row.choose->enabled)
                Press(window, row.choose->button, row.choose->args, ImGui::GetIO().MousePos);
            else
                Refuse(row.choose->whyNot, ImGui::GetIO().MousePos, ImGui::GetItemID());
        }
    }
    // The items above were placed by hand, so the cursor goes back to the start and one Dummy of
    // the row's full size moves the layout on.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, bottom - start.y));
    splitter.SetCurrentChannel(&list, 0);
    if (card) {
        const ImVec2 end(start.x + width, bottom);
        list.AddRectFilled(
            start, end,
            Theme::Color(WithAlpha(row.selected ? 0x33506BFFu : Theme::kPanelLight, ImGui::GetStyle().Alpha)),
            10.f);
        list.AddRect(start, end, Theme::Color(row.selected ? Theme::kAccent : 0x5B7A9960u), 10.f, 0,
                     row.selected ? 2.f : 1.f);
    }
    // Puts the lower channel's panel under the upper channel's contents. It has to happen before
    // the next row draws to the same list.
    splitter.Merge(&list);
    ImGui::PopID();
}

// Draws a setting as a line of fixed height with the label in a column of 190 pixels, so the
// controls of all settings line up. A setting without a control shows its label alone.
void WindowView::DrawSetting(UIWindow& window, const DisplayRow& row) {
    // One line a setting: its name, then its slider or its switch with the state in words.
    ImGui::PushID(row.key.c_str());
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    constexpr float kLabel = 190.f, kHeight = 44.f;
    RichTextView::Draw(list, ImVec2(start.x + 4.f, start.y + 12.f), row.label,
                       TextStyle(17.f, Theme::kText, true));
    if (row.control) {
        ImGui::SetCursorScreenPos(ImVec2(start.x + kLabel, start.y + 8.f));
        DrawControl(window, row, width - kLabel - 8.f);
        // The state in words starts 12 pixels after the 56 pixel switch. A slider has its value
        // painted by DrawControl, so its row value is not repeated here.
        if (row.control->kind == DisplayControl::Kind::Toggle && !row.value.empty())
            RichTextView::Draw(list, ImVec2(start.x + kLabel + 68.f, start.y + 12.f), row.value,
                               TextStyle(16.f, row.control->on ? Theme::kGood : Theme::kTextDim, true));
    }
    // The fixed Dummy sets the line's height whatever the control needed.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, kHeight));
    ImGui::PopID();
}

// Draws the row's switch or slider and sends a change as a press with the new value as the last
// argument. The row must have a control, since it is dereferenced unchecked. The control's own
// state is not touched; a later display shows what the model accepted.
void WindowView::DrawControl(UIWindow& window, const DisplayRow& row, float width) {
    const DisplayControl& control = *row.control;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (control.kind == DisplayControl::Kind::Toggle) {
        // A switch that shows its state: green and to the right when on.
        const ImVec2 size(56.f, 28.f);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const bool clicked = ImGui::InvisibleButton("##toggle", size);
        const bool hovered = ImGui::IsItemHovered();
        ImDrawList& list = *ImGui::GetWindowDrawList();
        const uint32_t track =
            control.on ? (hovered ? 0x8FE56AFFu : Theme::kGood) : (hovered ? 0x5B6B7DFFu : 0x46525FFFu);
        list.AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), Theme::Color(track), size.y * 0.5f);
        // The knob's centre stays half the height from its end: 14 pixels from the left when off,
        // 42 when on.
        const float knob = control.on ? at.x + size.x - size.y * 0.5f : at.x + size.y * 0.5f;
        list.AddCircleFilled(ImVec2(knob, at.y + size.y * 0.5f), size.y * 0.5f - 3.f,
                             Theme::Color(0xFFFFFFFFu), 20);
        if (clicked) {
            if (!control.press.enabled) {
                Refuse(control.press.whyNot, mouse, ImGui::GetItemID());
            } else {
                auto args = control.press.args;
                // Asks for the opposite of the present state: 0 when the switch is on, 1 when it
                // is off, in the word the control has for that value.
                args.push_back(control.ValueWord(control.on ? 0.0 : 1.0));
                Press(window, control.press.button, args, mouse);
            }
        }
        return;
    }
    // A slider over whole steps, with the value as the player reads it beside it.
    int value = static_cast<int>(std::lround(control.value));
    // The control's numbers are rounded rather than cut, so a bound stored as 2.9999 still counts
    // as 3.
    const int min = static_cast<int>(std::lround(control.min));
    const int max = static_cast<int>(std::lround(control.max));
    const auto textStyle = TextStyle(15.f, Theme::kText, true);
    const float textWidth =
        control.valueText.empty() ? 0.f : RichTextView::Measure(control.valueText, textStyle).x + 14.f;
    // The slider gives up the width of its value text and a gap, but keeps at least 80 pixels to
    // drag on.
    ImGui::SetNextItemWidth(std::max(80.f, width - textWidth));
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, 22.f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.f, 5.f));
    ImGui::BeginDisabled(max <= min || !control.press.enabled);
    // With equal bounds the slider is disabled and gets a range of one step, so it is never drawn
    // over an empty range. The empty format hides ImGui's number, because the value is painted
    // beside it; the flag also limits typed values.
    const bool changed =
        ImGui::SliderInt("##slider", &value, min, std::max(min + 1, max), "", ImGuiSliderFlags_AlwaysClamp);
    ImGui::EndDisabled();
    ImGui::PopStyleVar(2);
    // Still the slider's rectangle, as nothing has been submitted since; the value's text is
    // placed from it.
    const ImVec2 sliderMax = ImGui::GetItemRectMax();
    const ImVec2 sliderMin = ImGui::GetItemRectMin();
    // SliderInt reports a change whenever the whole value moves, so one drag can send several
    // presses. The value is read from the control again in the next frame, so a refused step
    // springs back.
    if (changed && max > min) {
        auto args = control.press.args;
        args.push_back(control.ValueWord(value));
        Press(window, control.press.button, args, mouse);
    }
    if (!control.valueText.empty()) {
        RichTextView::Draw(
            *ImGui::GetWindowDrawList(),
            ImVec2(sliderMax.x + 12.f, sliderMin.y + (sliderMax.y - sliderMin.y - 17.f) * 0.5f),
            control.valueText, textStyle);
    }
}

// Draws building cards line by line in three passes: texts and pictures to find the tallest card,
// then the buttons at the common foot, then the panels on the lower channel behind both.
void WindowView::DrawBuildingCards(UIWindow& window, const DisplaySection& section) {
    // Two cards a line where the window is wide enough, one otherwise.
    const float width = ImGui::GetContentRegionAvail().x;
    // A body 716 wide gives two cards of (716 - 12) / 2 = 352; below 640 a card takes the whole
    // line.
    const int columns = width >= 640.f ? 2 : 1;
    const float gap = 12.f;
    const float cardWidth = (width - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float pictureSize = 64.f;
    for (size_t i = 0; i < section.rows.size(); i += static_cast<size_t>(columns)) {
        const ImVec2 lineStart = ImGui::GetCursorScreenPos();
        // The last line of an odd number of rows holds a single card, which keeps the width of a
        // half line.
        const size_t count = std::min(static_cast<size_t>(columns), section.rows.size() - i);
        // The cards of a line are as tall as the tallest, their buttons on one line at the foot.
        ImDrawListSplitter splitter;
        splitter.Split(&list, 2);
        splitter.SetCurrentChannel(&list, 1);
        // A card is never lower than its picture with the padding above and below, 88 pixels.
        float lineHeight = pictureSize + kPad * 2.f;
        for (size_t c = 0; c < count; ++c) {
            const DisplayRow& row = section.rows[i + c];
            const ImVec2 at(lineStart.x + static_cast<float>(c) * (cardWidth + gap), lineStart.y);
            const float alpha = ImGui::GetStyle().Alpha * (row.enabled ? 1.f : 0.5f);
            const float textLeft = at.x + kPad + pictureSize + 12.f;
            // The label leaves 52 pixels for the ribbon, which is 46 wide, and a gap. The texts
            // below it use the full `wide`.
            const float textWidth =
                at.x + cardWidth - kPad - textLeft - (row.progressText.empty() ? 0.f : 52.f);
            float y = at.y + kPad;
            y += RichTextView::Draw(list, ImVec2(textLeft, y), row.label,
                                    TextStyle(19.f, WithAlpha(Theme::kText, alpha), true, textWidth))
                     .y;
            if (!row.progressText.empty()) {
                // The "new" ribbon.
                const ImVec2 tag(at.x + cardWidth - kPad - 46.f, at.y + kPad);
                list.AddRectFilled(tag, ImVec2(tag.x + 46.f, tag.y + 20.f), Theme::Color(Theme::kGood), 6.f);
                RichTextView::DrawCentred(list, ImVec2(tag.x + 23.f, tag.y + 10.f), row.progressText,
                                          TextStyle(12.f, 0x10240AFFu, true));
            }
            const float wide = at.x + cardWidth - kPad - textLeft;
            y += 4.f + RichTextView::Draw(list, ImVec2(textLeft, y + 4.f), row.value,
                                          TextStyle(15.f, WithAlpha(0xFFE2A8FFu, alpha), false, wide))
                           .y;
            if (!row.detail.empty())
                y += 4.f + RichTextView::Draw(list, ImVec2(textLeft, y + 4.f), row.detail,
                                              TextStyle(14.f, WithAlpha(Theme::kTextDim, alpha), false, wide))
                               .y;
            if (!row.enabled && !row.whyNot.empty())
                y += 4.f + RichTextView::Draw(list, ImVec2(textLeft, y + 4.f), row.whyNot,
                                              TextStyle(14.f, 0xFF9A8AFFu, true, wide))
                               .y;
            DrawPicture(list, ImVec2(at.x + kPad + pictureSize * 0.5f, at.y + kPad + pictureSize * 0.5f),
                        pictureSize, row, alpha);
            const float buttons = static_cast<float>(row.buttons.size()) * (kButtonHeight + 6.f);
            // Each button counts 38 and a gap of 6, and the -6 drops the gap after the last: two
            // buttons add 82, with 10 above them and the padding below.
            lineHeight = std::max(lineHeight, y + 10.f + buttons - 6.f + kPad - at.y);
        }
        // A second pass, since the buttons can be placed only once the line's height is settled.
        for (size_t c = 0; c < count; ++c) {
            const DisplayRow& row = section.rows[i + c];
            ImGui::PushID(row.key.c_str());
            const ImVec2 at(lineStart.x + static_cast<float>(c) * (cardWidth + gap), lineStart.y);
            const float textLeft = at.x + kPad + pictureSize + 12.f;
            const float textWidth = at.x + cardWidth - kPad - textLeft;
            // Counted up from the foot: two buttons start 94 above the card's end and take 38 + 6
            // + 38 = 82, which leaves the padding of 12.
            float y = at.y + lineHeight - kPad -
                      static_cast<float>(row.buttons.size()) * (kButtonHeight + 6.f) + 6.f;
            for (size_t b = 0; b < row.buttons.size(); ++b) {
                ImGui::SetCursorScreenPos(ImVec2(textLeft, y));
                const std::string id = fmt::format("##card{}", b);
                DrawButton(window, row.buttons[b], ImVec2(textWidth, kButtonHeight), id.c_str());
                y += kButtonHeight + 6.f;
            }
            ImGui::PopID();
        }
        // The panels come last but on the lower channel, so the merge lays them under the texts
        // and buttons.
        splitter.SetCurrentChannel(&list, 0);
        for (size_t c = 0; c < count; ++c) {
            const ImVec2 at(lineStart.x + static_cast<float>(c) * (cardWidth + gap), lineStart.y);
            const ImVec2 end(at.x + cardWidth, at.y + lineHeight);
            list.AddRectFilled(at, end, Theme::Color(Theme::kPanelLight), 12.f);
            list.AddRect(at, end, Theme::Color(0x5B7A9960u), 12.f);
        }
        splitter.Merge(&list);
        // Back to the start of the line, because the buttons left the cursor elsewhere; the Dummy
        // then moves past the whole line at once.
        ImGui::SetCursorScreenPos(lineStart);
        ImGui::Dummy(ImVec2(width, lineHeight));
    }
}

// Shows the header rows as a table of labels and values to the right of one large picture.
// Everything is painted straight to the draw list, so the Dummy at the end is what reserves the
// space.
void WindowView::DrawBuildingHeader(UIWindow& window, const WindowDisplay& display) {
    // The building's picture beside its status, product and stored output.
    if (display.header.empty()) return;
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float pictureSize = 88.f;
    // The first header row supplies the picture for the whole block, whatever its key; the early
    // return above makes front() valid.
    const DisplayRow& status = display.header.front();
    const float left = start.x + pictureSize + 20.f;
    const float textWidth = width - pictureSize - 20.f;
    float y = start.y + 2.f;
    for (const auto& row : display.header) {
        const auto label = TextStyle(15.f, Theme::kTextDim, false);
        const auto value =
            TextStyle(16.f, row.key == "status" ? Theme::kGood : Theme::kText, true, textWidth - 170.f);
        // Other rows may show a small item glyph before their label; the status row's item already
        // appears in the large picture.
        if (row.itemID != 0 && row.key != "status")
            RichTextView::DrawItemGlyph(list, ImVec2(left + 9.f, y + 10.f), 18.f, row.itemID,
                                        ImGui::GetStyle().Alpha);
        RichTextView::Draw(list, ImVec2(left + (row.itemID != 0 ? 24.f : 0.f), y + 1.f), row.label, label);
        const ImVec2 size = RichTextView::Draw(list, ImVec2(left + 170.f, y), row.value, value);
        float lineHeight = std::max(size.y, 20.f);
        if (row.progress) {
            // The bar takes what is left to the right of the value, and is dropped when that is 60
            // pixels or less.
            const float barLeft = left + 170.f + size.x + 12.f;
            const float barRight = start.x + width;
            if (barRight - barLeft > 60.f) {
                // The status row's bar is blue at any level. The others are green until they reach
                // 0.999 and red from there on.
                DrawProgress(list, ImVec2(barLeft, y + 3.f), ImVec2(barRight, y + 17.f), *row.progress, {},
                             row.key == "status" ? 0x5AB0E8FFu
                                                 : (*row.progress >= 0.999f ? Theme::kBad : Theme::kGood));
            }
        }
        if (!row.detail.empty()) {
            RichTextView::Draw(list, ImVec2(left + 170.f, y + lineHeight + 2.f), row.detail,
                               TextStyle(14.f, 0xFF9A8AFFu, true));
            lineHeight += 20.f;
        }
        y += lineHeight + 8.f;
    }
    // Never lower than the picture, so a header of one or two rows does not let the next section
    // slide under it.
    const float height = std::max(y - start.y, pictureSize + 8.f);
    DrawPicture(list, ImVec2(start.x + pictureSize * 0.5f, start.y + pictureSize * 0.5f + 2.f), pictureSize,
                status, ImGui::GetStyle().Alpha);
    ImGui::Dummy(ImVec2(width, height));
    (void)window;
}

// Lays the first section's rows out as centred tiles that wrap to new lines, with the window's
// text beneath them. Further sections are not shown by this layout.
void WindowView::DrawRewards(const WindowDisplay& display) {
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // One arm is a temporary and the other is not, so the result is a copied vector, and the const
    // reference keeps it alive until the function ends.
    const auto& rows = display.sections.empty() ? std::vector<DisplayRow>{} : display.sections.front().rows;
    const float tile = 110.f, gap = 14.f;
    // n tiles need n - 1 gaps, hence the gap added to the width: (436 + 14) / 124 gives 3 tiles.
    // The minimum of 1 keeps the loop below advancing in a very narrow window.
    const size_t perLine = std::max<size_t>(1, static_cast<size_t>((width + gap) / (tile + gap)));
    for (size_t i = 0; i < rows.size(); i += perLine) {
        const size_t count = std::min(perLine, rows.size() - i);
        // Worked out for each line, so a shorter last line is centred on its own. `count` is at
        // least 1 here, so count - 1 cannot wrap round.
        const float lineWidth = static_cast<float>(count) * tile + static_cast<float>(count - 1) * gap;
        const ImVec2 start(ImGui::GetCursorScreenPos().x + (width - lineWidth) * 0.5f,
                           ImGui::GetCursorScreenPos().y);
        for (size_t k = 0; k < count; ++k) {
            const DisplayRow& row = rows[i + k];
            const ImVec2 at(start.x + static_cast<float>(k) * (tile + gap), start.y);
            list.AddRectFilled(at, ImVec2(at.x + tile, at.y + tile + 30.f), Theme::Color(Theme::kPanelLight),
                               14.f);
            list.AddRect(at, ImVec2(at.x + tile, at.y + tile + 30.f), Theme::Color(0xF2A54180u), 14.f, 0,
                         2.f);
            DrawPicture(list, ImVec2(at.x + tile * 0.5f, at.y + 44.f), 58.f, row, ImGui::GetStyle().Alpha);
            RichTextView::DrawCentred(list, ImVec2(at.x + tile * 0.5f, at.y + 92.f), row.value,
                                      TextStyle(20.f, 0xFFE2A8FFu, true));
            RichTextView::DrawCentred(list, ImVec2(at.x + tile * 0.5f, at.y + 120.f), row.label,
                                      TextStyle(14.f, Theme::kTextDim, false));
        }
        ImGui::Dummy(ImVec2(width, tile + 30.f + 10.f));
    }
    if (!display.text.empty()) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        RichTextView::DrawCentred(list, ImVec2(at.x + width * 0.5f, at.y + 10.f), display.text,
                                  TextStyle(16.f, Theme::kTextDim, false));
        ImGui::Dummy(ImVec2(width, 24.f));
    }
}

// Draws the opening scene: the chest on top, then a frame for each reward with the reward flying
// into it as its progress rises. The caller has to make sure that the header has a first row.
void WindowView::DrawChestOpening(const WindowDisplay& display) {
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float alpha = ImGui::GetStyle().Alpha;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // A chest of 130 centred at 70 ends 135 below the start, which leaves the title at 158 and the
    // tiles from 180 on clear of it.
    const ImVec2 chest(at.x + width * 0.5f, at.y + 70.f);
    DrawPicture(list, chest, 130.f, display.header.front(), alpha);
    const auto& rows = display.sections.empty() ? std::vector<DisplayRow>{} : display.sections.front().rows;
    if (!display.sections.empty() && !display.sections.front().title.empty())
        RichTextView::DrawCentred(list, ImVec2(chest.x, at.y + 158.f), display.sections.front().title,
                                  TextStyle(16.f, Theme::kTextDim, true));
    // The places the rewards fly to, side by side under the chest.
    const float tile = 118.f, gap = 16.f;
    const float lineWidth =
        static_cast<float>(rows.size()) * tile + static_cast<float>(rows.size() - 1) * gap;
    const float top = at.y + 180.f;
    for (size_t i = 0; i < rows.size(); ++i) {
        const DisplayRow& row = rows[i];
        const ImVec2 place(
            at.x + (width - lineWidth) * 0.5f + static_cast<float>(i) * (tile + gap) + tile * 0.5f,
            top + tile * 0.5f);
        list.AddRect(ImVec2(place.x - tile * 0.5f, place.y - tile * 0.5f),
                     ImVec2(place.x + tile * 0.5f, place.y + tile * 0.5f + 26.f), Theme::Color(0x5B7A9960u),
                     14.f, 0, 1.5f);
        // A row with neither item nor label keeps its empty frame and nothing more, so the other
        // places do not shift.
        if (row.itemID == 0 && row.label.empty()) continue;
        // How far it has flown: from the chest (small) to its place (full size, overshooting).
        const float t = row.progress.value_or(1.f);
        if (t <= 0.f) continue;
        // A straight line from the chest to the place: from x 300 to 400, a progress of 0.5 gives
        // 350 and one of 1.1 gives 410, past the place.
        const ImVec2 c(chest.x + (place.x - chest.x) * t, chest.y + (place.y - chest.y) * t);
        const float s = std::max(0.f, t);
        // The tile grows with the same progress, but stops at 1.2 times its size however far the
        // flight overshoots.
        const float half = tile * 0.5f * std::min(s, 1.2f);
        list.AddRectFilled(ImVec2(c.x - half, c.y - half), ImVec2(c.x + half, c.y + half + 26.f * s),
                           Theme::Color(WithAlpha(Theme::kPanelLight, alpha)), 14.f * s);
        list.AddRect(ImVec2(c.x - half, c.y - half), ImVec2(c.x + half, c.y + half + 26.f * s),
                     Theme::Color(WithAlpha(0xF2A541C0u, alpha)), 14.f * s, 0, 2.f);
        DrawPicture(list, ImVec2(c.x, c.y - 10.f * s), 56.f * s, row, alpha);
        // The texts have a fixed size, so they wait until the tile has grown to hold them.
        if (t > 0.6f) {
            RichTextView::DrawCentred(list, ImVec2(c.x, c.y + 36.f * s), row.value,
                                      TextStyle(20.f, 0xFFE2A8FFu, true));
            RichTextView::DrawCentred(list, ImVec2(c.x, c.y + 62.f * s), row.label,
                                      TextStyle(14.f, Theme::kTextDim, false, tile - 6.f));
        }
    }
    // Reserves the chest's part, the tiles and a margin, 338 pixels in all, as nothing above moved
    // the cursor.
    ImGui::Dummy(ImVec2(width, 180.f + tile + 40.f));
}

// Stacks the time away, the earned amount and the window's text down the middle, skipping what is
// missing; y gathers the height that the Dummy reserves at the end.
void WindowView::DrawOfflineIncome(const WindowDisplay& display) {
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const DisplayRow* away = nullptr;
    const DisplayRow* earned = nullptr;
    // The key "away" sorts a row into one pointer and any other key into the other, so with
    // several of a kind the last one is shown. The pointers refer to rows of `display`, which
    // outlives this call.
    if (!display.sections.empty())
        for (const auto& row : display.sections.front().rows) (row.key == "away" ? away : earned) = &row;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    float y = at.y + 4.f;
    if (away) {
        const std::string line = away->label + "  " + away->value;
        y += RichTextView::DrawCentred(list, ImVec2(at.x + width * 0.5f, y + 10.f), line,
                                       TextStyle(16.f, Theme::kTextDim))
                 .y +
             14.f;
    }
    if (earned) {
        // The coins, large, on a soft glow.
        const ImVec2 c(at.x + width * 0.5f, y + 44.f);
        list.AddCircleFilled(c, 46.f, Theme::Color(0xF2A54128u), 40);
        list.AddCircleFilled(c, 34.f, Theme::Color(0xF2A54140u), 40);
        RichTextView::DrawItemGlyph(list, c, 50.f, earned->itemID, ImGui::GetStyle().Alpha);
        // The glow reaches 44 + 46 = 90 below y, so moving on by 98 leaves 8 pixels before the
        // amount.
        y += 98.f;
        RichTextView::DrawCentred(list, ImVec2(c.x, y + 14.f), "+" + earned->value,
                                  TextStyle(30.f, 0xFFD766FFu, true));
        y += 40.f;
    }
    if (!display.text.empty()) {
        y += RichTextView::DrawCentred(list, ImVec2(at.x + width * 0.5f, y + 10.f), display.text,
                                       TextStyle(15.f, Theme::kText, false, width))
                 .y;
    }
    ImGui::Dummy(ImVec2(width, y - at.y + 10.f));
}

// Draws the section's rows as radio buttons, each a full-width item of 50 pixels. The invisible
// button reserves the line itself, so no Dummy is needed, and it comes first because the fill
// depends on hovering.
void WindowView::DrawChoices(UIWindow& window, const DisplaySection& section) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float width = ImGui::GetContentRegionAvail().x;
    for (const auto& row : section.rows) {
        ImGui::PushID(row.key.c_str());
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const ImVec2 size(width, 50.f);
        const bool clicked = ImGui::InvisibleButton("##choice", size);
        const bool hovered = ImGui::IsItemHovered();
        const uint32_t fill = row.selected ? 0x3A5878FFu : (hovered ? 0x2E4660FFu : Theme::kPanelLight);
        list.AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), Theme::Color(fill), 10.f);
        list.AddRect(at, ImVec2(at.x + size.x, at.y + size.y),
                     Theme::Color(row.selected ? Theme::kAccent : 0x5B7A9960u), 10.f, 0,
                     row.selected ? 2.5f : 1.f);
        // The radio mark: filled for the chosen language.
        const ImVec2 mark(at.x + 26.f, at.y + size.y * 0.5f);
        list.AddCircle(mark, 10.f, Theme::Color(row.selected ? Theme::kAccent : Theme::kTextDim), 20, 2.f);
        if (row.selected) list.AddCircleFilled(mark, 5.5f, Theme::Color(Theme::kAccent), 16);
        RichTextView::Draw(list, ImVec2(at.x + 50.f, at.y + 14.f), row.label,
                           TextStyle(18.f, Theme::kText, row.selected));
        // A row without a choose action ignores clicks. The mark moves once the model reports
        // another row as selected, not with the click itself.
        if (clicked && row.choose) {
            if (row.choose->enabled)
                Press(window, row.choose->button, row.choose->args, ImGui::GetIO().MousePos);
            else
                Refuse(row.choose->whyNot, ImGui::GetIO().MousePos, ImGui::GetItemID());
        }
        ImGui::PopID();
    }
}

}  // namespace archipel::frontend
