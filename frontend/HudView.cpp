/*
 * Draws the in-game HUD with Dear ImGui from the game's own widget objects and turns clicks on it
 * into button presses on those objects. Draw runs once per frame: it resets the free area, paints
 * the top strip, sorts the buttons of the other open widgets into four lists by screen side, then
 * lays out one menu per list. The strip and the menus cut their space out of freeArea_, which
 * therefore holds what is left only once Draw has returned. Clicks go through Press, which keeps
 * the last refusal in lastError_. Menu buttons also record their rectangles in ControlRects, so
 * that list has to be cleared before Draw in the same frame.
 */
#include "frontend/ControlRects.h"
#include "frontend/HudView.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/items/ItemIconsConfig.h"
#include "core/save/Player.h"
#include "core/ui/Indicator.h"
#include "core/ui/UICurrencyWidget.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowManager.h"
#include "frontend/RichTextView.h"
#include "frontend/Theme.h"
#include "frontend/WindowView.h"
#include "frontend/model/Captions.h"
#include "game/player/UIPlayerInfo.h"
#include "game/rewards/ParticleToTarget.h"
#include "game/stack/StackData.h"
#include "game/stack/UIStorageWidget.h"

namespace archipel::frontend {

namespace {

// The HUD's panels are placed by code, so ImGui must neither move them nor store their position.
// NoFocusOnAppearing and NoBringToFrontOnFocus keep a panel that appears or is clicked from rising
// above the windows already on top.
constexpr ImGuiWindowFlags kHudFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;

// Both tests are needed: a window can count as open while the object it sits on is inactive.
bool Shown(const UIWindow& window) {
    return window.IsOpen() && window.gameObject().ActiveInHierarchy();
}

// A rounded pill behind a HUD element, returned as the rectangle it covers.
void Pill(ImDrawList& list, ImVec2 min, ImVec2 max) {
    // A corner radius of half the height makes the two ends semicircles.
    list.AddRectFilled(min, max, Theme::Color(0x0E1824C0u), (max.y - min.y) * 0.5f);
    list.AddRect(min, max, Theme::Color(0x5B7A9980u), (max.y - min.y) * 0.5f, 0, 1.f);
}

// A horizontal bar, `value` 0 ... 1, with a centred text.
void Bar(ImDrawList& list, ImVec2 min, ImVec2 max, float value, uint32_t color, const std::string& text) {
    const float rounding = (max.y - min.y) * 0.5f;
    list.AddRectFilled(min, max, Theme::Color(0x0B121BFFu), rounding);
    // Clamped so that a value outside 0 ... 1 cannot draw past the frame. A bar from x 100 to 300
    // at value 0.25 is filled up to 150.
    const float filled = min.x + (max.x - min.x) * std::clamp(value, 0.f, 1.f);
    // A fill of one pixel or less is skipped, so an empty bar shows just its dark background.
    if (filled > min.x + 1.f) list.AddRectFilled(min, ImVec2(filled, max.y), Theme::Color(color), rounding);
    list.AddRect(min, max, Theme::Color(0x00000090u), rounding, 0, 1.f);
    if (!text.empty()) {
        RichTextView::Style style;
        style.size = 13.f;
        style.bold = true;
        RichTextView::DrawCentred(list, ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f), text, style);
    }
}

// Returns null for a missing widget and for a hidden one alike, so callers need to test just the
// pointer.
UIWindow* WidgetWith(WindowManager& windows, WindowID id) {
    UIWindow* window = windows.Get(id);
    return window && Shown(*window) ? window : nullptr;
}

}  // namespace

// Climbs from the widget's own object through its parents until it meets a window whose id is one
// of the side collections. The nearest collection wins.
HudView::Side HudView::SideOf(const UIWindow& window) {
    for (auto* object = &window.gameObject(); object; object = object->Parent()) {
        auto* holder = object->GetComponent<UIWindow>();
        // Plain grouping objects carry no window and are passed over.
        if (!holder) continue;
        switch (holder->id) {
            case WindowID::TopMenuCollection:
            case WindowID::TopCurrencyCollection:
                return Side::Top;
            case WindowID::LeftMenuCollection:
                return Side::Left;
            case WindowID::RightMenuCollection:
                return Side::Right;
            case WindowID::BottomMenuCollection:
                return Side::Bottom;
            default:
                // Leaves the switch but not the loop: a window that is no side collection does not
                // decide, and the climb goes on to its parent.
                break;
        }
    }
    // A widget outside the known collections still gets a place, in the bottom menu.
    return Side::Bottom;
}

// A successful press clears the previous error, so lastError_ describes the latest press and not
// an older one.
void HudView::Press(UIWindow& window, const std::string& button, const std::vector<std::string>& args) {
    const auto result = window.Press(button, args);
    lastError_ =
        result.Ok() ? std::string() : fmt::format("{}: {}", ButtonCaption(button, ""), result.message);
}

void HudView::Draw(WindowManager& windows, ImVec2 screen) {
    // Stored as left, top, right, bottom in x, y, z, w. It starts as the whole screen on each
    // call, because the code below can only shrink it; without the reset, a menu that has gone
    // would keep its space.
    freeArea_ = ImVec4(0.f, 0.f, screen.x, screen.y);
    DrawTopStrip(windows, screen);

    // Every other open widget with buttons is a menu entry of its side of the screen.
    std::vector<MenuButton> left, right, bottom, top;
    // This walk only collects entries. Their buttons are pressed later, in DrawMenu, so a press
    // that opens or closes windows does not change the list while it is being walked.
    for (auto* window : windows.windows) {
        if (window->type != WindowType::Widget || !Shown(*window)) continue;
        // These two handle their own clicks in the top strip, and listing them here would offer
        // their buttons twice. The currency widgets are not skipped: the strip draws just their
        // amounts, so their visible buttons become menu entries here.
        if (window->id == WindowID::PlayerAvatarWidget || window->id == WindowID::StorageWidget) continue;
        if (window->id == WindowID::ArenaContainer) {
            DrawArenaOverlay(*window, screen);
            continue;
        }
        if (window->id == WindowID::ArenaUnitsWidget) {
            // The deploy bar: one entry per kind left, the selected one marked.
            for (const auto& section : window->Display().sections)
                for (const auto& row : section.rows) {
                    // Rows without a choose action are information and cannot become buttons.
                    if (!row.choose) continue;
                    std::string caption = row.label + "  " + row.value;
                    // The marker is part of the caption, so DrawMenu measures it too and the
                    // selected entry still fits its button.
                    if (row.selected) caption = "<color=#FFE082>> " + caption + " <</color>";
                    // Goes straight to the bottom list without asking SideOf. The row's arguments
                    // travel with the entry, so that the press names the chosen row even where
                    // several rows use the same button.
                    bottom.push_back({window, row.choose->button, caption, row.choose->enabled, nullptr, row.choose->args});
                }
            continue;
        }
        for (const auto& state : window->ListButtons()) {
            // Hidden buttons are dropped, while disabled ones stay in the menu and are shown
            // greyed out.
            if (!state.visible) continue;
            // The indicator is looked up from the widget and not from the button, so a widget with
            // several visible buttons gets the same badge on each. Whether it shows is decided
            // when the menu is drawn.
            MenuButton entry{window, state.name, ButtonCaption(state.name, state.label), state.enabled,
                             window->gameObject().GetComponentInChildren<Indicator>(true), {}};
            switch (SideOf(*window)) {
                case Side::Left:
                    left.push_back(entry);
                    break;
                case Side::Right:
                    right.push_back(entry);
                    break;
                case Side::Top:
                    top.push_back(entry);
                    break;
                case Side::Bottom:
                    bottom.push_back(entry);
                    break;
            }
        }
    }
    // ImGui identifies a window by its name, so these ids must stay distinct and the same from
    // frame to frame.
    DrawMenu("##hud_left", left, Side::Left, screen);
    DrawMenu("##hud_right", right, Side::Right, screen);
    DrawMenu("##hud_bottom", bottom, Side::Bottom, screen);
    DrawMenu("##hud_topmenu", top, Side::Top, screen);
}

// Lays out the player card, the two currency counters and the storage bar from left to right in
// one window as wide as the screen. A widget that is absent is left out and the following ones
// move left.
void HudView::DrawTopStrip(WindowManager& windows, ImVec2 screen) {
    UIWindow* player = WidgetWith(windows, WindowID::PlayerAvatarWidget);
    UIWindow* soft = WidgetWith(windows, WindowID::SoftCurrencyTopWidget);
    UIWindow* hard = WidgetWith(windows, WindowID::HardCurrencyTopWidget);
    UIWindow* storage = WidgetWith(windows, WindowID::StorageWidget);
    // Has to come before the style pushes below. With no strip, freeArea_ keeps its top at 0.
    if (!player && !soft && !hard && !storage) return;

    freeArea_.y = kTopHeight;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(screen.x, kTopHeight));
    // Three variables and one colour are pushed from here on; the pops after End must match these
    // counts.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, Theme::ColorVec(0x13202ED8u));
    if (ImGui::Begin("##hud_top", nullptr, kHudFlags)) {
        ImGui::GetWindowDrawList()->AddLine(ImVec2(0, kTopHeight - 1.f), ImVec2(screen.x, kTopHeight - 1.f),
                                            Theme::Color(0xF2A54180u), 2.f);
        // The items inside are 48 pixels high and start 8 pixels down, and the later ones follow
        // on the same line through SameLine.
        ImGui::SetCursorPos(ImVec2(14.f, 8.f));
        if (player) DrawPlayer(*player);
        // Without a loaded configuration the fallback item is 0, which DrawCurrency treats as no
        // item.
        auto* icons = MasterConfig::Current() ? MasterConfig::Current()->Get<ItemIconsConfig>() : nullptr;
        if (soft) {
            ImGui::SameLine(0.f, 28.f);
            DrawCurrency(*soft, icons ? icons->SoftCurrency.id : 0);
        }
        if (hard) {
            ImGui::SameLine(0.f, 14.f);
            DrawCurrency(*hard, icons ? icons->HardCurrency.id : 0);
        }
        if (storage) {
            ImGui::SameLine(0.f, 28.f);
            DrawStorage(*storage);
        }
    }
    // ImGui requires End after Begin even when Begin returned false, so it stands outside the
    // condition, as in the other HUD windows.
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

// The card is painted by hand over one invisible button. When the widget is not a UIPlayerInfo, it
// falls back to level 1, an empty bar and no avatar.
void HudView::DrawPlayer(UIWindow& widget) {
    auto* info = dynamic_cast<UIPlayerInfo*>(&widget);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(284.f, 48.f);
    // Reserves the card's space in the strip's layout and catches the mouse; the drawing below
    // goes to the draw list and does not affect the layout.
    ImGui::InvisibleButton("##player", size);
    const bool hovered = ImGui::IsItemHovered();
    if (ImGui::IsItemClicked()) {
        // The whole card acts as the widget's first visible button, so the order in which
        // ListButtons returns them matters.
        for (const auto& state : widget.ListButtons())
            if (state.visible) {
                Press(widget, state.name);
                break;
            }
    }
    // The chosen avatar, the level disc beside it, then the bar toward the next level. A level-up
    // punches the level's number and lights the disc up while it swings.
    if (info && info->avatarID != 0 && !info->avatar.img.empty())
        WindowView::DrawAvatar(list, ImVec2(at.x + 24.f, at.y + 24.f), 46.f, info->avatar.img, 1.f);
    const ImVec2 disc(at.x + 66.f, at.y + 30.f);
    // Limited so that an extreme animation value can neither shrink the number away nor blow it up
    // over the strip.
    const float punch = info ? std::clamp(info->levelTextScale.x, 0.3f, 2.5f) : 1.f;
    if (std::abs(punch - 1.f) > 0.01f) {
        // The glow follows the distance from the resting scale in either direction. At a punch of
        // 1.25 it is 0.5, which gives a halo of radius 22 with an alpha of 60.
        const float glow = std::min(1.f, std::abs(punch - 1.f) * 2.f);
        // The colour's lowest byte is its alpha and is zero in the constant, so it can be OR-ed
        // in. With glow at most 1 it reaches 120 and does not spill into the other bytes.
        list.AddCircleFilled(disc, 17.f + 10.f * glow, Theme::Color(0xFFE27A00u | static_cast<uint32_t>(120.f * glow)), 32);
    }
    list.AddCircleFilled(disc, 17.f, Theme::Color(hovered ? 0xFFB860FFu : Theme::kAccent), 32);
    list.AddCircle(disc, 17.f, Theme::Color(0x5A3D00FFu), 32, 2.f);
    const std::string level = info && !info->levelText.empty() ? info->levelText : "1";
    RichTextView::Style style;
    // Texts longer than two characters start from a smaller size to stay inside the disc.
    style.size = (level.size() > 2 ? 13.f : 17.f) * punch;
    style.bold = true;
    style.color = 0x3A2500FFu;
    RichTextView::DrawCentred(list, disc, level, style);

    RichTextView::Style caption;
    caption.size = 13.f;
    caption.color = Theme::kTextDim;
    RichTextView::Draw(list, ImVec2(at.x + 90.f, at.y + 3.f), "Level", caption);
    const float value = info ? info->sliderValue : 0.f;
    // The bar runs from 90 to 284 across and from 22 to 40 down inside the card. The flight target
    // below is its centre, at 187 and 31, so the two have to be changed together.
    Bar(list, ImVec2(at.x + 90.f, at.y + 22.f), ImVec2(at.x + size.x, at.y + 40.f), value, 0x52B83EFFu,
        info ? info->progressText : std::string());
    // Experience flies to the level bar.
    if (auto* flight = ParticleToTarget::Current())
        flight->SetTarget(ParticleToTarget::Target::Exp, {at.x + 90.f + (size.x - 90.f) * 0.5f, at.y + 31.f, 0.f});
}

void HudView::DrawCurrency(UIWindow& widget, uint64_t fallbackItem) {
    // The counter's own text when the widget has a currency counter, else the held amount.
    uint64_t item = fallbackItem;
    std::string text;
    bool shaking = false;
    if (auto* counter = widget.gameObject().GetComponentInChildren<UICurrencyWidget>()) {
        // An item set on the counter overrides the caller's fallback; an id of 0 means that none
        // is set.
        if (counter->itemConfig.id != 0) item = counter->itemConfig.id;
        text = counter->textField.text;
        shaking = counter->IsShaking();
    }
    // Also covers a counter that exists but has no text yet. Without a player or an item the text
    // stays empty and the pill is drawn without an amount.
    if (text.empty() && App::Player && item != 0)
        text = NumberUtils::Format(App::Player->inventory.GetAmount(item));

    ImDrawList& list = *ImGui::GetWindowDrawList();
    RichTextView::Style style;
    style.size = 19.f;
    style.bold = true;
    const ImVec2 extent = RichTextView::Measure(text, style);
    // The extra 58 pixels are 42 for the coin on the left and 16 of margin on the right. A text 80
    // wide gives a pill of 138, while one 40 wide gets the minimum of 110.
    const ImVec2 size(std::max(110.f, extent.x + 58.f), 40.f);
    ImVec2 at = ImGui::GetCursorScreenPos();
    // Centres the 40 pixel pill in the strip's 48 pixel row.
    at.y += 4.f;
    // The reserved space leaves out the shake offset, so the neighbouring counters stand still
    // while this one shakes.
    ImGui::Dummy(ImVec2(size.x, 48.f));
    // Swings up to 3 pixels to either side, at 60 radians per second, or between nine and ten
    // swings a second.
    const float shake = shaking ? std::sin(static_cast<float>(ImGui::GetTime()) * 60.f) * 3.f : 0.f;
    // The currency flight lands on the coin, which swells a little with every icon.
    auto* icons = MasterConfig::Current() ? MasterConfig::Current()->Get<ItemIconsConfig>() : nullptr;
    // Whatever is not the configured soft currency counts as the hard one, also when no
    // configuration is loaded.
    const auto target = icons && item == icons->SoftCurrency.id ? ParticleToTarget::Target::Soft
                                                                 : ParticleToTarget::Target::Hard;
    // The coin carries the shake offset, and so does the flight target taken from it.
    const ImVec2 coin(at.x + 20.f + shake, at.y + 20.f);
    float swell = 1.f;
    if (auto* flight = ParticleToTarget::Current()) {
        flight->SetTarget(target, {coin.x, coin.y, 0.f});
        swell = std::clamp(flight->TargetScale(target), 0.5f, 2.f);
    }
    Pill(list, ImVec2(at.x + shake, at.y), ImVec2(at.x + size.x + shake, at.y + size.y));
    if (swell > 1.001f)
        list.AddRect(ImVec2(at.x + shake, at.y), ImVec2(at.x + size.x + shake, at.y + size.y),
                     Theme::Color(0xFFE27AFFu), 20.f, 0, 1.f + (swell - 1.f) * 20.f);
    RichTextView::DrawItemGlyph(list, coin, 30.f * swell, item);
    RichTextView::Draw(list, ImVec2(at.x + 42.f + shake, at.y + (size.y - extent.y) * 0.5f), text, style);
}

void HudView::DrawStorage(UIWindow& widget) {
    auto* storage = dynamic_cast<UIStorageWidget*>(&widget);
    // The counter model may be the widget itself or a component below it.
    if (!storage) storage = widget.gameObject().GetComponentInChildren<UIStorageWidget>();
    // Without its counter model the widget shows the storage record itself.
    float value = storage ? storage->slider : 0.f;
    uint32_t color = storage ? storage->fillColor : Theme::kGood;
    std::string text = storage ? storage->text : std::string();
    bool full = storage && storage->fullMarkerShown;
    const StackData* data = App::Player ? StackData::Of(App::Player->inventory) : nullptr;
    // Runs only without a counter model; with one, its slider, colour, text and full marker are
    // taken as they are, so the two sources are not mixed.
    if (!storage && data) {
        const auto& inventory = App::Player->inventory;
        value = std::clamp(data->Progress(inventory), 0.f, 1.f);
        full = data->IsFull(inventory);
        color = full ? Theme::kBad : Theme::kGood;
        text = fmt::format("{}/{}", NumberUtils::Format(StackData::ItemsCount(inventory)),
                           NumberUtils::Format(data->capacity));
    }
    ImDrawList& list = *ImGui::GetWindowDrawList();
    ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(200.f, 40.f);
    at.y += 4.f;
    // Placed at the row's own cursor position, so the clickable area is 48 high and reaches 4
    // pixels above and below the pill.
    ImGui::InvisibleButton("##storage", ImVec2(size.x, 48.f));
    const bool hovered = ImGui::IsItemHovered();
    // As on the player card, a click anywhere presses the first visible button.
    if (ImGui::IsItemClicked()) {
        for (const auto& state : widget.ListButtons())
            if (state.visible) {
                Press(widget, state.name);
                break;
            }
    }
    Pill(list, at, ImVec2(at.x + size.x, at.y + size.y));
    if (hovered)
        list.AddRect(at, ImVec2(at.x + size.x, at.y + size.y), Theme::Color(Theme::kAccent), 20.f, 0, 2.f);
    // A crate: the storage's mark.
    const ImVec2 box(at.x + 20.f, at.y + 20.f);
    list.AddRectFilled(ImVec2(box.x - 12, box.y - 11), ImVec2(box.x + 12, box.y + 11),
                       Theme::Color(0x9C6B3CFFu), 3.f);
    list.AddRect(ImVec2(box.x - 12, box.y - 11), ImVec2(box.x + 12, box.y + 11), Theme::Color(0x4A2F17FFu),
                 3.f, 0, 2.f);
    list.AddLine(ImVec2(box.x - 12, box.y), ImVec2(box.x + 12, box.y), Theme::Color(0x4A2F17FFu), 2.f);
    // Leaves 40 pixels on the left for the crate, which makes the bar 148 by 18 inside the 200 by
    // 40 pill.
    Bar(list, ImVec2(at.x + 40.f, at.y + 11.f), ImVec2(at.x + size.x - 12.f, at.y + size.y - 11.f), value,
        color, text);
    if (full) {
        const ImVec2 mark(at.x + size.x - 6.f, at.y + 4.f);
        list.AddCircleFilled(mark, 9.f, Theme::Color(Theme::kBad), 16);
        RichTextView::Style style;
        style.size = 14.f;
        style.bold = true;
        RichTextView::DrawCentred(list, mark, "!", style);
    }
}

// A small round badge on a menu button's top right corner: a check mark (something to claim), an
// exclamation mark (something to do) or a count.
void HudView::DrawBadge(const Indicator& badge, float right, float top) {
    // A text takes precedence over the check mark. The string stays empty for a bare check mark,
    // which is drawn as lines further down.
    const std::string text = badge.text ? badge.txtValue : badge.checkmark ? std::string() : std::string("!");
    // Pushed before measuring, because CalcTextSize and AddText both use the current font.
    ImGui::PushFont(Theme::Bold());
    const ImVec2 textSize = ImGui::CalcTextSize(text.c_str());
    // Grows with the text but not below 11: a text 30 pixels wide gives a radius of 20, one 8 wide
    // keeps the 11.
    const float radius = std::max(11.f, textSize.x * 0.5f + 5.f);
    const ImVec2 centre(right - 4.f, top + 4.f);
    // On the menu's own layer, so that a popup opened above the menu covers its badges too; the
    // badge may stand out of the menu's frame.
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->PushClipRectFullScreen();
    // The colour follows the check mark flag alone, so a count on an indicator with that flag is
    // green as well.
    draw->AddCircleFilled(centre, radius, Theme::Color(badge.checkmark ? 0x3FAE4AFFu : 0xE0413AFFu), 20);
    draw->AddCircle(centre, radius, Theme::Color(0xFFFFFFFFu), 20, 2.f);
    if (badge.checkmark && !badge.text) {
        const ImVec2 tick[3] = {ImVec2(centre.x - 5.f, centre.y), ImVec2(centre.x - 1.5f, centre.y + 4.f),
                                ImVec2(centre.x + 5.5f, centre.y - 4.5f)};
        draw->AddPolyline(tick, 3, Theme::Color(0xFFFFFFFFu), 0, 2.5f);
    } else {
        draw->AddText(ImVec2(centre.x - textSize.x * 0.5f, centre.y - textSize.y * 0.5f), Theme::Color(0xFFFFFFFFu),
                      text.c_str());
    }
    draw->PopClipRect();
    ImGui::PopFont();
}

// Shows the title and the header counts in a fixed panel centred below the top strip. It takes no
// input of its own and leaves freeArea_ alone.
void HudView::DrawArenaOverlay(UIWindow& overlay, ImVec2 screen) {
    const WindowDisplay display = overlay.Display();
    std::string counts;
    // Joins the header rows into one line, with the spaces put before every row but the first.
    for (const auto& row : display.header) counts += (counts.empty() ? "" : "     ") + row.label + ": " + row.value;
    const ImVec2 size(360.f, 64.f);
    ImGui::SetNextWindowPos(ImVec2((screen.x - size.x) * 0.5f, kTopHeight + 10.f));
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 14.f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, Theme::ColorVec(0x13202EC8u));
    ImGui::PushStyleColor(ImGuiCol_Border, Theme::ColorVec(0x00000000u));
    if (ImGui::Begin("##arena_overlay", nullptr, kHudFlags)) {
        ImDrawList& list = *ImGui::GetWindowDrawList();
        const ImVec2 at = ImGui::GetWindowPos();
        RichTextView::Style title;
        title.size = 18.f;
        title.bold = true;
        title.color = 0xFFE082FFu;
        RichTextView::DrawCentred(list, ImVec2(at.x + size.x * 0.5f, at.y + 20.f), display.title, title);
        RichTextView::Style line;
        line.size = 15.f;
        RichTextView::DrawCentred(list, ImVec2(at.x + size.x * 0.5f, at.y + 46.f), counts, line);
    }
    ImGui::End();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar();
}

// Measures the captions, sizes and places the panel for its side, takes its space from freeArea_
// and then draws the buttons. Top and bottom menus are rows, left and right ones are columns.
void HudView::DrawMenu(const char* id, const std::vector<MenuButton>& buttons, Side side, ImVec2 screen) {
    // An empty side opens no window and takes nothing from the free area.
    if (buttons.empty()) return;
    const bool row = side == Side::Bottom || side == Side::Top;
    float widest = 0.f;
    // The captions are drawn in the bold font, so they have to be measured in it, at its size.
    ImGui::PushFont(Theme::Bold());
    for (const auto& entry : buttons) {
        RichTextView::Style style;
        style.size = ImGui::GetFontSize();
        style.bold = true;
        widest = std::max(widest, RichTextView::Measure(entry.caption, style).x);
    }
    ImGui::PopFont();
    // Every button of a menu gets the width of the widest caption plus 28 pixels, but at least 132
    // in a row and 150 in a column.
    const ImVec2 buttonSize(std::max(row ? 132.f : 150.f, widest + 28.f), row ? 46.f : 40.f);
    const float gap = 10.f;
    const float count = static_cast<float>(buttons.size());
    // The panel does not size itself. Three buttons of 132 in a row need 3 * 132 + 2 * 10 + 24 =
    // 440 by 66 pixels, and three in a column of 150 need 170 by 160.
    const ImVec2 size = row ? ImVec2(count * buttonSize.x + (count - 1.f) * gap + 24.f, buttonSize.y + 20.f)
                            : ImVec2(buttonSize.x + 20.f, count * buttonSize.y + (count - 1.f) * gap + 20.f);
    ImVec2 pos;
    switch (side) {
        case Side::Bottom:
            pos = ImVec2((screen.x - size.x) * 0.5f, screen.y - size.y - 10.f);
            break;
        case Side::Top:
            // The top menu lies at the right end of the top strip, and its background is
            // transparent so that the strip shows through.
            pos = ImVec2(screen.x - size.x - 10.f, 4.f);
            break;
        case Side::Left:
            pos = ImVec2(10.f, kTopHeight + 14.f);
            break;
        case Side::Right:
            pos = ImVec2(screen.x - size.x - 10.f, kTopHeight + 14.f);
            break;
    }
    // Each side moves its own edge inward: a left column 170 wide at x 10 puts the left edge at
    // 180. The top menu takes nothing, since it sits at the height of the strip.
    switch (side) {
        case Side::Bottom:
            freeArea_.w = std::min(freeArea_.w, pos.y);
            break;
        case Side::Left:
            freeArea_.x = std::max(freeArea_.x, pos.x + size.x);
            break;
        case Side::Right:
            freeArea_.z = std::min(freeArea_.z, pos.x);
            break;
        case Side::Top:
            break;
    }
    ImGui::SetNextWindowPos(pos);
    ImGui::SetNextWindowSize(size);
    // The padding of 10 and the spacing of gap are the values the size above was computed with;
    // changing one without the other would cut buttons off or leave empty space.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10.f, 10.f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(gap, gap));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 14.f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, Theme::ColorVec(side == Side::Top ? 0x00000000u : 0x13202EB0u));
    ImGui::PushStyleColor(ImGuiCol_Border, Theme::ColorVec(0x00000000u));
    if (ImGui::Begin(id, nullptr, kHudFlags)) {
        ImGui::PushFont(Theme::Bold());
        for (size_t i = 0; i < buttons.size(); ++i) {
            const auto& entry = buttons[i];
            if (row && i > 0) ImGui::SameLine();
            // The buttons share the label "##menu", so the index is what gives each its own ImGui
            // id.
            ImGui::PushID(static_cast<int>(i));
            ImGui::BeginDisabled(!entry.enabled);
            if (RichTextView::Button("##menu", entry.caption, buttonSize)) Press(*entry.window, entry.name, entry.args);
            // Must follow the button directly, because GetItemRectMin and GetItemRectMax describe
            // the last item submitted. Disabled buttons are recorded too, so they can still be
            // pointed at. The row key stays empty, as menu entries are told apart by button name.
            ControlRects::Add(entry.window->id, "", entry.name, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            ImGui::EndDisabled();
            // Still reads the button's rectangle, so no other item may be submitted in between.
            if (entry.badge && entry.badge->IsVisible()) DrawBadge(*entry.badge, ImGui::GetItemRectMax().x,
                                                                   ImGui::GetItemRectMin().y);
            ImGui::PopID();
        }
        ImGui::PopFont();
    }
    ImGui::End();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
}

}  // namespace archipel::frontend
