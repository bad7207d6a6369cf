#pragma once

#include <functional>
#include <string>

namespace archipel {

class LanguageTemplate;

// One entry of the language list: the language's name and flag, and whether it is the current one.
class UILanguageSlot {
public:
    using SelectHandler = std::function<void(const LanguageTemplate*)>;

    const LanguageTemplate* tpl = nullptr;
    std::string title;
    std::string icon;
    // The selection marker.
    bool selected = false;
    bool visible = false;
    SelectHandler onSelect;

    // Shows the slot's language; marked when it is the current language.
    void Set();
    // A tap passes the slot's language to the selection handler.
    void OnClick() const;
};

}  // namespace archipel
