/*
 * Ties a button to one window in both directions. Awake hooks the click and lists the button with
 * its enclosing window, and OnDestroy undoes both through the references kept then. Clicks go to
 * the window manager, while the open and close events come back, filtered by id, to the optional
 * callbacks for as long as the component is enabled.
 */
#include "core/ui/WindowOpenerComponent.h"

#include <nlohmann/json.hpp>

#include "core/app/Events.h"
#include "core/ui/Button.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"

namespace archipel {

namespace {
// The window an object belongs to: the nearest one on it or above it.
UIWindow* EnclosingWindow(engine::GameObject& object) {
    // The search starts at the object itself, so a window on the button's own object wins over one
    // further up.
    for (engine::GameObject* o = &object; o; o = o->Parent())
        if (auto* window = o->GetComponent<UIWindow>()) return window;
    return nullptr;
}
}  // namespace

std::string WindowOpenerComponent::ButtonName() const {
    return "Open" + WindowIDText(windowID);
}

void WindowOpenerComponent::Awake() {
    if (auto* button = gameObject().GetComponent<Button>()) {
        button_ = button;
        listener_ = button->AddListener([this] { OnClick(); });
        // The window the button sits in lists it, so that it can be pressed by name.
        if (auto* window = EnclosingWindow(gameObject())) {
            owner_ = window;
            window->AddButton(ButtonName(), *button);
        }
    }
}

void WindowOpenerComponent::OnDestroy() {
    if (auto* button = button_.Get()) button->RemoveListener(listener_);
    // The name is derived from windowID again, so windowID must still be what it was in Awake for
    // the same entry to be removed.
    if (auto* window = owner_.Get()) window->RemoveButton(ButtonName());
}

void WindowOpenerComponent::OnEnable() {
    subscriptions_.Add(Events::OnWindowOpen, [this](WindowID id) {
        if (id == windowID && onWindowOpened) onWindowOpened();
    });
    subscriptions_.Add(Events::OnWindowClosed, [this](WindowID id) {
        if (id == windowID && onWindowClosed) onWindowClosed();
    });
}

void WindowOpenerComponent::OnDisable() {
    subscriptions_.Clear();
}

void WindowOpenerComponent::OnClick() {
    auto* manager = WindowManager::Instance();
    if (!manager) return;
    if (manager->IsOpened(windowID))
        manager->Close(windowID, false);
    else
        manager->Open(windowID);
}

}  // namespace archipel
