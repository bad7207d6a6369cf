/*
 * Looks the key's text up again when the key is set, on enable and on each language change while
 * enabled.
 */
#include "core/language/UITranslate.h"

#include <nlohmann/json.hpp>

#include "core/app/Events.h"
#include "core/language/LanguageExtensions.h"

namespace archipel {

void UITranslate::SetKey(const std::string& newKey) {
    key = newKey;
    Refresh();
}

void UITranslate::Refresh() {
    text = LanguageExtensions::Translate(key);
}

void UITranslate::OnEnable() {
    subscriptions_.Add(Events::OnLanguageChanged, [this] { Refresh(); });
    // Catches up with a language change raised while the component was disabled and not
    // subscribed.
    Refresh();
}

void UITranslate::OnDisable() {
    subscriptions_.Clear();
}

}  // namespace archipel
