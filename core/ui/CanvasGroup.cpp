/*
 * Walks from the object up to the root; objects without a group pass, and one non-interactable
 * group decides.
 */
#include "core/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

namespace archipel {

bool CanvasGroup::IsInteractable(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
    return true;
}

}  // namespace archipel
