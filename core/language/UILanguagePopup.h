#pragma once

#include <string>

#include "core/app/Event.h"
#include "core/language/UILanguageList.h"
#include "core/ui/UIWindow.h"

namespace archipel {

class LanguageTemplate;

// The language choice (window LanguagePopup). Choosing a language applies it at once, so the texts
// behind the popup change while it is open; closing the popup confirms the choice, which ends the
// boot's wait on first start.
//
// Buttons: one per language, named by its code and labelled with its name; "Choose" with a code
// as argument selects that language, without one it confirms the choice as closing does; "Close".
class UILanguagePopup : public engine::ComponentOf<UILanguagePopup, UIWindow> {
public:
    UILanguageList list;

    UILanguagePopup();

    // Makes the language of that code current; false when there is none.
    bool Choose(const std::string& languageCode);
    void OnSlotSelected(const LanguageTemplate* language);
    // Closes the window and remembers that the player chose.
    void OnClickClose() override;
    // Fills the list again and registers a button per language.
    void Rebuild();

    // A row per language with the current one marked; "Choose" confirms.
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions languageSubscriptions_;
    std::vector<std::string> languageButtons_;
};

}  // namespace archipel
