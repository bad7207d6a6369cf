/*
 * Connects the language popup to Lang: enabling it fills the list and registers a button per
 * language, and pressing one makes that language current. The change event then leads back into
 * Rebuild, which refills the slots so their markers follow. Display draws its rows from the same
 * slots and refers to the buttons by language code, so Rebuild has to come first.
 */
#include "core/language/UILanguagePopup.h"

#include <stdexcept>

#include "core/app/Events.h"
#include "core/language/Lang.h"
#include "core/language/LanguageTemplate.h"

namespace archipel {

UILanguagePopup::UILanguagePopup() {
    type = WindowType::Popup;
    id = WindowID::LanguagePopup;
    AddButton(
        "Choose",
        [this](const std::vector<std::string>& args) {
            // Choose reports an unknown code by returning false; here that becomes an exception
            // for whoever pressed the button.
            if (args.empty())
                OnClickClose();
            else if (!Choose(args[0]))
                throw std::invalid_argument("no language '" + args[0] + "'");
        },
        "Choose");
    AddButton(
        "Close", [this](const std::vector<std::string>&) { OnClickClose(); }, "Close");
}

bool UILanguagePopup::Choose(const std::string& languageCode) {
    auto* language = Lang::FindTemplate(languageCode);
    if (!language) return false;
    OnSlotSelected(language);
    return true;
}

void UILanguagePopup::OnSlotSelected(const LanguageTemplate* language) {
    if (language) Lang::SetLanguage(language);
}

// The choice is recorded even if no language was picked, so closing the popup accepts the one
// already current.
void UILanguagePopup::OnClickClose() {
    UIWindow::OnClickClose();
    Lang::PlayerChoosedLanguageTrue();
}

void UILanguagePopup::Rebuild() {
    list.Fill(Lang::GetAlltemplates());
    list.SetSelectHandler([this](const LanguageTemplate* language) { OnSlotSelected(language); });
    // Collected in slot order, so a mere reordering of the languages also counts as a change and
    // replaces the buttons.
    std::vector<std::string> codes;
    for (const auto& slot : list.slots)
        if (slot.tpl && !slot.tpl->languageCode.empty()) codes.push_back(slot.tpl->languageCode);
    // A language change rebuilds the list from inside a button's press, so the buttons are
    // replaced only when the set of languages itself changed.
    if (codes == languageButtons_) return;
    // Only the names remembered from the last rebuild are removed, which leaves "Choose" and
    // "Close" registered.
    for (const auto& name : languageButtons_) RemoveButton(name);
    languageButtons_.clear();
    for (const auto& slot : list.slots) {
        if (!slot.tpl || slot.tpl->languageCode.empty()) continue;
        // The template pointer is captured by value, because the next Fill destroys the slots and
        // a reference to one would dangle.
        const auto* language = slot.tpl;
        AddButton(
            language->languageCode,
            [this, language](const std::vector<std::string>&) { OnSlotSelected(language); },
            language->fullName);
        languageButtons_.push_back(language->languageCode);
    }
}

WindowDisplay UILanguagePopup::Display() const {
    WindowDisplay display;
    display.layout = WindowLayout::Language;
    display.title = Lang::GetText("Choose your language");
    display.closable = FindButton("Close") != nullptr;
    auto& section = display.Section();
    // The mark is compared with Lang at display time instead of using slot.selected, so it does
    // not depend on when the list was last filled.
    const std::string current = Lang::CurrentLangugageCode();
    for (const auto& slot : list.slots) {
        if (!slot.tpl || slot.tpl->languageCode.empty()) continue;
        DisplayRow row;
        row.key = slot.tpl->languageCode;
        row.picture = slot.tpl->icon;
        row.label = slot.tpl->fullName;
        row.selected = slot.tpl->languageCode == current;
        // Finds the button Rebuild registered under this code; both loops skip the same slots, so
        // keep their conditions equal.
        row.choose = DisplayButtonOf(slot.tpl->languageCode);
        section.rows.push_back(std::move(row));
    }
    DisplayButton choose = DisplayButtonOf("Choose");
    choose.label = Lang::GetText("Choose");
    display.buttons.push_back(std::move(choose));
    return display;
}

void UILanguagePopup::OnEnable() {
    UIWindow::OnEnable();
    // Catches up with languages loaded or changed while the popup was disabled and not subscribed.
    Rebuild();
    languageSubscriptions_.Add(Events::OnLanguageChanged, [this] { Rebuild(); });
}

void UILanguagePopup::OnDisable() {
    languageSubscriptions_.Clear();
    UIWindow::OnDisable();
}

}  // namespace archipel
