/*
 * Copies a template's name and icon into the slot and forwards taps to its handler.
 */
#include "core/language/UILanguageSlot.h"

#include "core/language/Lang.h"
#include "core/language/LanguageTemplate.h"

namespace archipel {

void UILanguageSlot::Set() {
    title = tpl ? tpl->fullName : std::string();
    icon = tpl ? tpl->icon : std::string();
    // A snapshot: after a language change the marker stays as it was until Set runs again.
    selected = tpl && tpl->languageCode == Lang::CurrentLangugageCode();
    visible = true;
}

void UILanguageSlot::OnClick() const {
    if (onSelect) onSelect(tpl);
}

}  // namespace archipel
