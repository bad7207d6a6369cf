#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>
#include <nlohmann/json.hpp>

namespace archipel {
class UIWindow;
class WindowManager;
namespace engine {
class GameObject;
}
}  // namespace archipel

namespace archipel::frontend {

// Draws every open popup and panel from its model, in the window manager's drawing order: the
// dimming background, then each window as a centred panel with its title, what its Describe()
// lists under "content", and its named buttons. Pressing a button presses the model's button.
//
// Content entries may offer their own controls: an object with "buttons" ([{"name", "args",
// "label", "enabled"}]) gets those buttons, and one with "inputs" ([{"button", "args", "kind":
// "slider"|"number"|"text", "value", "min", "max", "label"}]) gets a typed input that presses
// `button` with `args` and the value. An entry with an "item" and a window with "Sell",
// "SellAll" or "Slider" buttons gets those for its item.
class WindowView {
public:
    using Json = nlohmann::ordered_json;

    void Draw(WindowManager& windows, ImVec2 screen);

    // The topmost open popup or panel, for Escape.
    static UIWindow* Topmost(WindowManager& windows);
    const std::string& LastError() const { return lastError_; }

private:
    void DrawDimmer(WindowManager& windows, engine::GameObject& background, ImVec2 screen);
    void DrawWindow(UIWindow& window, ImVec2 screen);
    void DrawContent(UIWindow& window, const Json& content, int depth);
    void DrawValue(UIWindow& window, const std::string& key, const Json& value, int depth);
    void DrawEntry(UIWindow& window, const Json& entry, int depth, int index);
    void DrawEntryControls(UIWindow& window, const Json& entry);
    void Press(UIWindow& window, const std::string& button, const std::vector<std::string>& args = {});
    // A game text at the cursor, wrapping inside the entry being drawn.
    void Say(std::string_view text, uint32_t color = 0, float size = 0.f, bool bold = false) const;

    std::string lastError_;
    // Values typed into entry inputs, kept between frames by input id.
    std::map<std::string, std::string> typed_;
    std::vector<std::string> buttonNames_;
    // The window's buttons drawn inside its entries this frame, left out of its button row.
    std::vector<std::string> shownInEntries_;
    // Where texts wrap inside an entry; 0: at the window's edge.
    float wrapWidth_ = 0.f;
};

}  // namespace archipel::frontend
