/*
 * Builds, searches and serialises the display model of a window. The factories fill in buttons and
 * controls, with slider numbers brought into range as they are built, and a window model gathers
 * them into header rows, sections and foot buttons. Lookups by button name walk that same
 * structure and return pointers into it, so they hold only while the display is alive and its
 * lists unchanged. ToJson turns the whole tree into ordered JSON through the file-local helpers,
 * which leave out most fields that are empty or at their default.
 */
#include "core/ui/WindowDisplay.h"

#include <cmath>

#include <fmt/format.h>

namespace archipel {

std::string_view WindowLayoutName(WindowLayout layout) {
    switch (layout) {
        case WindowLayout::List:
            return "List";
        case WindowLayout::BuildingList:
            return "BuildingList";
        case WindowLayout::Storage:
            return "Storage";
        case WindowLayout::Building:
            return "Building";
        case WindowLayout::OfflineIncome:
            return "OfflineIncome";
        case WindowLayout::Reward:
            return "Reward";
        case WindowLayout::Chest:
            return "Chest";
        case WindowLayout::Settings:
            return "Settings";
        case WindowLayout::Language:
            return "Language";
        case WindowLayout::NotEnough:
            return "NotEnough";
        case WindowLayout::Confirm:
            return "Confirm";
    }
    // Reached only by a value outside the enumerators, which is then named as the plain list
    // layout.
    return "List";
}

DisplayButton DisplayButton::Make(std::string button, std::string label, DisplayButtonStyle style) {
    DisplayButton out;
    out.button = std::move(button);
    out.label = std::move(label);
    out.style = style;
    return out;
}

// Never enables a button again: after a call with a reason, a later call with an empty one changes
// nothing, and a later non-empty reason replaces the earlier one.
DisplayButton& DisplayButton::DisabledBecause(std::string reason) {
    if (reason.empty()) return *this;
    enabled = false;
    whyNot = std::move(reason);
    return *this;
}

DisplayControl DisplayControl::Slider(DisplayButton press, double value, double min, double max,
                                      std::string valueText) {
    DisplayControl out;
    out.kind = Kind::Slider;
    out.press = std::move(press);
    out.min = min;
    // An inverted range collapses to its lower end: min 5 and max 3 give 5 to 5, so the value
    // becomes 5 too. Both limits must be set before the value is clamped against them.
    out.max = max < min ? min : max;
    out.value = value < out.min ? out.min : (value > out.max ? out.max : value);
    out.valueText = std::move(valueText);
    return out;
}

DisplayControl DisplayControl::Toggle(DisplayButton press, bool on) {
    DisplayControl out;
    out.kind = Kind::Toggle;
    out.press = std::move(press);
    out.on = on;
    // The number mirrors the switch as 0 or 1, on the scale that ValueWord splits at 0.5.
    out.value = on ? 1.0 : 0.0;
    out.max = 1.0;
    return out;
}

std::string DisplayControl::ValueWord(double level) const {
    if (kind == Kind::Toggle) return level > 0.5 ? "on" : "off";
    // Clamped first, then rounded with halves going away from zero: on a 0 to 10 slider 7.5 gives
    // "8" and 12 gives "10".
    const double clamped = level < min ? min : (level > max ? max : level);
    return fmt::format("{}", static_cast<long long>(std::llround(clamped)));
}

// The reference points into the sections vector, so adding another section may invalidate it; fill
// one section before starting the next.
DisplaySection& WindowDisplay::Section(std::string sectionTitle) {
    sections.push_back(DisplaySection{std::move(sectionTitle), {}});
    return sections.back();
}

std::vector<const DisplayRow*> WindowDisplay::AllRows() const {
    std::vector<const DisplayRow*> rows;
    for (const auto& row : header) rows.push_back(&row);
    for (const auto& section : sections)
        for (const auto& row : section.rows) rows.push_back(&row);
    return rows;
}

// An empty first argument matches on the name alone; a non-empty one never matches a button
// without args. For a control only the stored press args count, not the value word added when it
// changes.
const DisplayButton* WindowDisplay::FindButton(std::string_view button, std::string_view firstArg) const {
    auto matches = [&](const DisplayButton& b) {
        return b.button == button && (firstArg.empty() || (!b.args.empty() && b.args[0] == firstArg));
    };
    // Rows are searched before the foot, so a row's button hides a foot button of the same name.
    // Within a row the order is its buttons, its own click, then its control.
    for (const auto* row : AllRows()) {
        for (const auto& b : row->buttons)
            if (matches(b)) return &b;
        if (row->choose && matches(*row->choose)) return &*row->choose;
        if (row->control && matches(row->control->press)) return &row->control->press;
    }
    for (const auto& b : buttons)
        if (matches(b)) return &b;
    return nullptr;
}

namespace {

const char* StyleName(DisplayButtonStyle style) {
    switch (style) {
        case DisplayButtonStyle::Primary:
            return "primary";
        case DisplayButtonStyle::Secondary:
            return "secondary";
        case DisplayButtonStyle::Danger:
            return "danger";
    }
    return "primary";
}

nlohmann::ordered_json ButtonJson(const DisplayButton& button) {
    nlohmann::ordered_json out;
    out["button"] = button.button;
    if (!button.args.empty()) out["args"] = button.args;
    out["label"] = button.label;
    if (!button.price.empty()) out["price"] = button.price;
    out["enabled"] = button.enabled;
    // A reason left on an enabled button is not written.
    if (!button.enabled && !button.whyNot.empty()) out["whyNot"] = button.whyNot;
    out["style"] = StyleName(button.style);
    return out;
}

// Keys appear in the order they are assigned here, since ordered_json keeps insertion order.
nlohmann::ordered_json RowJson(const DisplayRow& row) {
    nlohmann::ordered_json out;
    if (!row.key.empty()) out["key"] = row.key;
    if (row.itemID != 0) out["itemID"] = row.itemID;
    if (!row.picture.empty()) out["picture"] = row.picture;
    out["label"] = row.label;
    if (!row.value.empty()) out["value"] = row.value;
    if (!row.detail.empty()) out["detail"] = row.detail;
    // Tests whether a progress is present, not its value, so an empty bar at 0 is still written.
    if (row.progress) out["progress"] = *row.progress;
    if (!row.progressText.empty()) out["progressText"] = row.progressText;
    if (row.fullIsGood) out["fullIsGood"] = true;
    if (row.selected) out["selected"] = true;
    if (!row.enabled) {
        out["enabled"] = false;
        // Written even when empty, unlike a button's reason.
        out["whyNot"] = row.whyNot;
    }
    if (row.choose) out["choose"] = ButtonJson(*row.choose);
    if (row.control) {
        const auto& control = *row.control;
        nlohmann::ordered_json c;
        c["kind"] = control.kind == DisplayControl::Kind::Slider ? "slider" : "toggle";
        if (control.kind == DisplayControl::Kind::Slider) {
            c["value"] = control.value;
            c["min"] = control.min;
            c["max"] = control.max;
            if (!control.valueText.empty()) c["valueText"] = control.valueText;
        } else {
            c["on"] = control.on;
        }
        c["press"] = ButtonJson(control.press);
        out["control"] = std::move(c);
    }
    if (!row.buttons.empty()) {
        auto list = nlohmann::ordered_json::array();
        for (const auto& b : row.buttons) list.push_back(ButtonJson(b));
        out["buttons"] = std::move(list);
    }
    return out;
}

}  // namespace

nlohmann::ordered_json WindowDisplay::ToJson() const {
    nlohmann::ordered_json out;
    out["layout"] = std::string(WindowLayoutName(layout));
    out["title"] = title;
    if (!text.empty()) out["text"] = text;
    if (!header.empty()) {
        auto list = nlohmann::ordered_json::array();
        for (const auto& row : header) list.push_back(RowJson(row));
        out["header"] = std::move(list);
    }
    // Sections and foot buttons are written even when empty, as empty arrays, while an empty
    // header is left out altogether.
    auto list = nlohmann::ordered_json::array();
    for (const auto& section : sections) {
        nlohmann::ordered_json s;
        if (!section.title.empty()) s["title"] = section.title;
        auto rows = nlohmann::ordered_json::array();
        for (const auto& row : section.rows) rows.push_back(RowJson(row));
        s["rows"] = std::move(rows);
        list.push_back(std::move(s));
    }
    out["sections"] = std::move(list);
    auto foot = nlohmann::ordered_json::array();
    for (const auto& b : buttons) foot.push_back(ButtonJson(b));
    out["buttons"] = std::move(foot);
    out["closable"] = closable;
    return out;
}

}  // namespace archipel
