/*
 * Puts a menu button on top of a plain Button and, when there is an enclosing window, an entry in
 * that window's button list. Awake makes both links, Start writes the entry's final label, and
 * OnDestroy undoes the links. Clicks arrive through the Button's listener, while the highlight
 * follows window events only between OnEnable and OnDisable.
 */
#include "core/ui/UIMainMenuButton.h"

#include <nlohmann/json.hpp>

#include "core/app/Events.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/language/Lang.h"
#include "core/ui/Button.h"
#include "core/ui/UIParts.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowManager.h"

namespace archipel {

const std::string& UIMainMenuButton::ButtonName() const {
    // The empty check covers the first call with WindowID::None, which already equals the initial
    // buttonNameFor_.
    if (buttonName_.empty() || buttonNameFor_ != windowID) {
        buttonName_ = "Open" + WindowIDText(windowID);
        buttonNameFor_ = windowID;
    }
    return buttonName_;
}

void UIMainMenuButton::Awake() {
    auto* button = gameObject().GetComponent<Button>();
    if (!button) button = &gameObject().AddComponent<Button>();
    button_ = button;
    listener_ = button->AddListener([this] { OnClick(); });
    if (auto* window = UIParts::EnclosingWindow(gameObject())) {
        owner_ = window;
        auto& entry = window->AddButton(ButtonName(), *button, WindowIDTitle(windowID));
        // The callback is stored in the window's entry, so it holds a Ref and answers with an
        // empty reason once this component is gone.
        engine::Ref<UIMainMenuButton> self(this);
        entry.unavailable = [self] { return self.Get() ? self->ComingSoonReason() : std::string(); };
    }
}

std::string UIMainMenuButton::ComingSoonReason() const {
    // A button that opens no window is never held back by this check.
    if (!openWindow || !WindowManager::Instance()) return {};
    return UIWindow::ComingSoon(windowID);
}

void UIMainMenuButton::Start() {
    // The label says so where the button is, not only when it is clicked.
    auto* window = owner_.Get();
    WindowButton* entry = window ? window->FindButton(ButtonName()) : nullptr;
    if (!entry) return;
    UIWindow* target = WindowManager::Instance() ? WindowManager::Instance()->Get(windowID) : nullptr;
    std::string title = target ? target->Display().title : std::string();
    if (title.empty()) title = WindowIDTitle(windowID);
    const std::string reason = ComingSoonReason();
    // The reason small, under the title, so the menu keeps its width.
    entry->label =
        reason.empty() ? title : title + "<br><size=72%><color=#C9D2DC>" + reason + "</color></size>";
}

void UIMainMenuButton::OnDestroy() {
    if (auto* button = button_.Get()) button->RemoveListener(listener_);
    // The entry is found by name, so windowID must still be the one Awake registered.
    if (auto* window = owner_.Get()) window->RemoveButton(ButtonName());
}

void UIMainMenuButton::SetActive(bool value) {
    active = value;
    objHover = value;
}

void UIMainMenuButton::OnEnable() {
    subscriptions_.Add(Events::OnWindowOpen, [this](WindowID id) { SetActive(id == windowID); });
    // Any close rechecks this button's own window: if quests opens over an open shop, the shop's
    // highlight goes off, and it returns when quests closes with the shop still open.
    subscriptions_.Add(Events::OnWindowClosed, [this](WindowID) {
        auto* manager = WindowManager::Instance();
        SetActive(manager && manager->IsOpened(windowID));
    });
}

void UIMainMenuButton::OnDisable() {
    subscriptions_.Clear();
}

void UIMainMenuButton::OnClick() {
    // A feature that is not built yet opens nothing, not even an empty window.
    if (!interactable || !ComingSoonReason().empty()) return;
    if (openWindow)
        if (auto* manager = WindowManager::Instance()) manager->Toggle(windowID);
    AudioManager::PlayWrapperSFX(&AudioWrapper::buttonClick);
    // Calls a copy, so a handler may replace onClick while it runs.
    if (auto call = onClick) call();
}

OrderedJson UIMainMenuButton::Describe() const {
    OrderedJson out = OrderedJson::object();
    out["window"] = WindowIDText(windowID);
    out["active"] = active;
    out["interactable"] = interactable;
    return out;
}

}  // namespace archipel
