/*
 * Copies the current language's icon into the component and follows language changes while it is
 * enabled.
 */
#include "core/language/UICurrentLanguageIcon.h"

#include "core/app/Events.h"
#include "core/language/Lang.h"
#include "core/language/LanguageTemplate.h"

namespace archipel {

void UICurrentLanguageIcon::Refresh() {
    auto* current = Lang::CurrentLanguageTpl();
    icon = current ? current->icon : std::string();
}

void UICurrentLanguageIcon::OnEnable() {
    subscriptions_.Add(Events::OnLanguageChanged, [this] { Refresh(); });
    // Changes made while disabled were not heard, so the icon is read afresh.
    Refresh();
}

void UICurrentLanguageIcon::OnDisable() {
    subscriptions_.Clear();
}

}  // namespace archipel
