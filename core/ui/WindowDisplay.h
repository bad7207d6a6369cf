#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace archipel {

// A window as a player reads it, written by the window model and drawn by the front-end: a
// title, rows with a picture, a label, a value and a progress, and buttons with a label, a price,
// whether they can be pressed and, when not, why. Only what the player is meant to read goes in
// here; ids, flags and internal states stay in UIWindow::Describe (the console and the debug
// panel).
//
// Texts are game texts: translated, and they may hold the renderer's inline tags
// ("<sprite=0> 150", "<color=#B7FF58>(+1)</color>").

// The layout the front-end draws a window with. `List` (title, text, rows, buttons) serves every
// window that needs nothing more; the others are windows with a layout of their own.
enum class WindowLayout {
    List,
    BuildingList,
    Storage,
    Building,
    OfflineIncome,
    Reward,
    Settings,
    Language,
    NotEnough,
    Confirm,
    Chest,
};

std::string_view WindowLayoutName(WindowLayout layout);

// The weight of a button: the main action, a side action, or one that destroys something.
enum class DisplayButtonStyle { Primary, Secondary, Danger };

// A button as it is shown: pressing it presses the window button `button` with `args`.
struct DisplayButton {
    std::string button;
    std::vector<std::string> args;
    std::string label;
    // A cost or a gain shown with the label ("<sprite=0> 150"); empty when there is none.
    std::string price;
    bool enabled = true;
    // Why it cannot be pressed, shown to the player while it is disabled.
    std::string whyNot;
    DisplayButtonStyle style = DisplayButtonStyle::Primary;

    static DisplayButton Make(std::string button, std::string label,
                              DisplayButtonStyle style = DisplayButtonStyle::Primary);
    // Disabled with the reason; an empty reason leaves the button as it is.
    DisplayButton& DisabledBecause(std::string reason);
};

// A control in a row: a slider over whole steps, or an on/off switch. Changing it presses
// `press.button` with `press.args` followed by the new value (the level as a whole number, or
// "on" / "off").
struct DisplayControl {
    enum class Kind { Slider, Toggle };
    Kind kind = Kind::Slider;
    double value = 0.0;
    double min = 0.0;
    double max = 1.0;
    // The value as the player reads it next to the slider ("7 of 16").
    std::string valueText;
    bool on = false;
    DisplayButton press;

    static DisplayControl Slider(DisplayButton press, double value, double min, double max,
                                 std::string valueText = {});
    static DisplayControl Toggle(DisplayButton press, bool on);
    // The argument word a change to `level` (slider) or `on` (switch) adds.
    std::string ValueWord(double level) const;
};

struct DisplayRow {
    // Stable for the row's life in the window (an item id, a figure name), for the front-end's
    // own bookkeeping.
    std::string key;
    // The picture: an item's glyph, or a named picture ("icon_lumberyard") when itemID is 0.
    uint64_t itemID = 0;
    std::string picture;
    std::string label;
    std::string value;
    // A second line: a description, what a change did, a requirement.
    std::string detail;
    // 0 ... 1, or none.
    std::optional<float> progress;
    std::string progressText;
    // A full bar is drawn as a warning (a full storage) unless it is a goal reached (a voyage back).
    bool fullIsGood = false;
    // Marked as the current choice (a language).
    bool selected = false;
    // A row that cannot be used now is drawn greyed, with the reason.
    bool enabled = true;
    std::string whyNot;
    // A click on the row itself; none when the row is not a choice.
    std::optional<DisplayButton> choose;
    std::optional<DisplayControl> control;
    std::vector<DisplayButton> buttons;
};

struct DisplaySection {
    std::string title;
    std::vector<DisplayRow> rows;
};

struct WindowDisplay {
    WindowLayout layout = WindowLayout::List;
    std::string title;
    // The window's message under the title.
    std::string text;
    // Key figures of the window, drawn above its sections (a building's status and storage).
    std::vector<DisplayRow> header;
    std::vector<DisplaySection> sections;
    // The window's own actions, at its foot.
    std::vector<DisplayButton> buttons;
    // The window has a close button (drawn as the cross of its header).
    bool closable = false;

    DisplaySection& Section(std::string title = {});
    // Every row of the header and the sections, in order.
    std::vector<const DisplayRow*> AllRows() const;
    // The first button with that window-button name and (when given) first argument, in the rows
    // and at the foot.
    const DisplayButton* FindButton(std::string_view button, std::string_view firstArg = {}) const;

    nlohmann::ordered_json ToJson() const;
};

}  // namespace archipel
