/*
 * Ties a button to the nearest enclosing window on Awake and withdraws that entry on destruction,
 * looking the window up again through a reference before each later use.
 */
#include "core/ui/UICloseWindowButton.h"

#include "core/app/Log.h"
#include "core/ui/Button.h"
#include "core/ui/UIWindow.h"
#include "engine/Engine.h"

namespace archipel {

void UICloseWindowButton::Awake() {
    UIWindow* window = nullptr;
    // The search starts at the button's own object, so with nested windows the innermost one wins.
    for (engine::GameObject* o = &gameObject(); o && !window; o = o->Parent())
        window = o->GetComponent<UIWindow>();
    if (!window) {
        Log::Wrn("UICloseWindowButton '" + gameObject().Name() + "' is not inside a window");
        return;
    }
    window_ = window;
    window->ButtonClose = this;
    auto* button = gameObject().GetComponent<Button>();
    if (!button) button = &gameObject().AddComponent<Button>();
    button->RemoveAllListeners();
    engine::Ref<UIWindow> target(window);
    button->AddListener([target] {
        if (auto* w = target.Get()) w->OnClickClose();
    });
    window->AddButton(kButtonName, *button);
}

void UICloseWindowButton::OnDestroy() {
    auto* window = window_.Get();
    if (!window) return;
    // Another close button may have replaced this one as ButtonClose; its registration must then
    // stay.
    if (window->ButtonClose.Get() == this) {
        window->ButtonClose.Reset();
        window->RemoveButton(kButtonName);
    }
}

}  // namespace archipel
