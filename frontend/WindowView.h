#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <imgui.h>

#include "core/ui/WindowDisplay.h"

namespace archipel {
class UIWindow;
class WindowManager;
namespace engine {
class GameObject;
}
}  // namespace archipel

namespace archipel::frontend {

// Draws every open popup and panel from what its model shows a player (UIWindow::Display), in the
// window manager's drawing order: the dimming background, then each window with the layout of
// its kind (frontend/README.md). A click presses the model's button; a click on a button that
// cannot be pressed shakes it and says why, where the player clicked.
class WindowView {
public:
    void Draw(WindowManager& windows, ImVec2 screen);

    // The topmost open popup or panel, for Escape.
    static UIWindow* Topmost(WindowManager& windows);
    // An avatar's face for its picture name ("avatar_sailor"): the same colours on every run (the
    // HUD shows the chosen one).
    static void DrawAvatar(ImDrawList& list, ImVec2 centre, float size, const std::string& picture, float alpha);
    // For the status line at the foot of the screen: empty, since a refused press of a window is
    // told where the player clicked.
    const std::string& LastError() const { return lastError_; }

private:
    struct Refusal {
        std::string text;
        ImVec2 at;
        double until = 0.0;
        ImGuiID button = 0;
    };

    void DrawDimmer(WindowManager& windows, engine::GameObject& background, ImVec2 screen);
    void DrawWindow(UIWindow& window, ImVec2 screen);
    bool DrawHeader(UIWindow& window, const WindowDisplay& display);
    void DrawBody(UIWindow& window, const WindowDisplay& display);
    void DrawFooter(UIWindow& window, const std::vector<DisplayButton>& buttons, bool centred);

    // The layouts of their own.
    void DrawBuildingCards(UIWindow& window, const DisplaySection& section);
    void DrawBuildingHeader(UIWindow& window, const WindowDisplay& display);
    void DrawRewards(const WindowDisplay& display);
    // An opened chest: the chest, and its rewards flying out of it to their places.
    void DrawChestOpening(const WindowDisplay& display);
    void DrawOfflineIncome(const WindowDisplay& display);
    void DrawChoices(UIWindow& window, const DisplaySection& section);

    // A row as a card: picture, label and value, detail, progress, its control and buttons.
    void DrawRow(UIWindow& window, const DisplayRow& row, bool card);
    // The key of the row being drawn, for the buttons it holds.
    std::string currentRow_;
    void DrawControl(UIWindow& window, const DisplayRow& row, float width);
    void DrawSetting(UIWindow& window, const DisplayRow& row);
    // True when pressed (and the press was handed to the model).
    bool DrawButton(UIWindow& window, const DisplayButton& button, ImVec2 size, const char* id);
    static ImVec2 ButtonSize(const DisplayButton& button, float minWidth, float height);
    static void DrawPicture(ImDrawList& list, ImVec2 centre, float size, const DisplayRow& row, float alpha);
    static void DrawProgress(ImDrawList& list, ImVec2 min, ImVec2 max, float value, const std::string& text,
                             uint32_t color);
    void DrawRefusal();

    void Press(UIWindow& window, const std::string& button, const std::vector<std::string>& args, ImVec2 at);
    void Refuse(std::string text, ImVec2 at, ImGuiID button);

    std::string lastError_;
    Refusal refusal_;
    double now_ = 0.0;
    // The height each window's scrolling body had last frame, by window object.
    std::map<uint64_t, float> bodyHeights_;
};

}  // namespace archipel::frontend
