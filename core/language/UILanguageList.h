#pragma once

#include <vector>

#include "core/language/UILanguageSlot.h"

namespace archipel {

class LanguageTemplate;

// The list of the language popup: one slot per language, in template order.
class UILanguageList {
public:
    std::vector<UILanguageSlot> slots;

    // Rebuilds the entries from the templates and sets each up.
    void Fill(const std::vector<const LanguageTemplate*>& templates);
    // Gives every entry the selection handler.
    void SetSelectHandler(const UILanguageSlot::SelectHandler& handler);
};

}  // namespace archipel
