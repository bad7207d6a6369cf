/*
 * Builds the popup's slots from the templates and hands them a shared selection handler.
 */
#include "core/language/UILanguageList.h"

namespace archipel {

void UILanguageList::Fill(const std::vector<const LanguageTemplate*>& templates) {
    slots.clear();
    slots.reserve(templates.size());
    for (auto* language : templates) {
        UILanguageSlot slot;
        slot.tpl = language;
        slot.Set();
        slots.push_back(std::move(slot));
    }
}

// Fill creates slots without a handler, so this has to be called again after each Fill.
void UILanguageList::SetSelectHandler(const UILanguageSlot::SelectHandler& handler) {
    for (auto& slot : slots) slot.onSelect = handler;
}

}  // namespace archipel
