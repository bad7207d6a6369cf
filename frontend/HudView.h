#pragma once

#include <string>
#include <vector>

#include <imgui.h>

namespace archipel {
class Indicator;
class UIWindow;
class WindowManager;
}  // namespace archipel

namespace archipel::frontend {

// The heads-up display drawn from the open widget windows: the top strip with the player's level
// bar, the currencies and the storage counter, and the menu buttons of the left, right and bottom
// collections. A click presses the widget's named button.
class HudView {
public:
    // Height of the top strip, in pixels.
    static constexpr float kTopHeight = 64.f;

    void Draw(WindowManager& windows, ImVec2 screen);
    // A press that failed, for the status line.
    const std::string& LastError() const { return lastError_; }
    // The part of the screen the HUD left free at its last drawing (left, top, right, bottom), so
    // the island can be centred in it rather than under the menus.
    ImVec4 FreeArea() const { return freeArea_; }

private:
    enum class Side { Top, Bottom, Left, Right };
    struct MenuButton {
        UIWindow* window = nullptr;
        std::string name;
        std::string caption;
        bool enabled = true;
        // The menu button's attention badge, when its widget has one.
        const Indicator* badge = nullptr;
        std::vector<std::string> args;
    };

    void DrawTopStrip(WindowManager& windows, ImVec2 screen);
    void DrawPlayer(UIWindow& widget);
    void DrawCurrency(UIWindow& widget, uint64_t fallbackItem);
    void DrawStorage(UIWindow& widget);
    void DrawBadge(const Indicator& badge, float right, float top);
    void DrawMenu(const char* id, const std::vector<MenuButton>& buttons, Side side, ImVec2 screen);
    // The battle overlay: the opponent and the units left on each side, at the top.
    void DrawArenaOverlay(UIWindow& overlay, ImVec2 screen);
    void Press(UIWindow& window, const std::string& button, const std::vector<std::string>& args = {});
    static Side SideOf(const UIWindow& window);

    std::string lastError_;
    ImVec4 freeArea_{0.f, 0.f, 0.f, 0.f};
};

}  // namespace archipel::frontend
