/*
 * Keeps click listeners under numeric ids and runs them when a click passes the checks in
 * CanBeClicked.
 */
#include "core/ui/Button.h"

#include <nlohmann/json.hpp>

#include "core/ui/CanvasGroup.h"
#include "engine/Engine.h"

namespace archipel {

Button::ListenerId Button::AddListener(Listener listener) {
    // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    listeners_.push_back({++nextId_, std::move(listener)});
    return nextId_;
}

void Button::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

bool Button::CanBeClicked() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    if (!CanvasGroup::IsInteractable(gameObject())) return false;
    auto* events = engine().EventSystem();
    // Without an event system, input counts as accepted.
    return !events || events->enabled;
}

bool Button::Click() {
    if (!CanBeClicked()) return false;
    // A listener may add or remove listeners, or destroy the button: run the ones present now.
    const uint64_t self = InstanceId();
    // A listener removed during the click still runs this time; one added waits for the next.
    auto snapshot = listeners_;
    for (auto& entry : snapshot) {
        if (!engine().IsAlive(self)) break;
        if (entry.listener) entry.listener();
    }
    return true;
}

}  // namespace archipel
