#include "core/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

namespace archipel {

void CanvasGroup::Load(const nlohmann::json& fields) {
    alpha = fields.value("alpha", alpha);
    interactable = fields.value("interactable", interactable);
    blocksRaycasts = fields.value("blocksRaycasts", blocksRaycasts);
}

bool CanvasGroup::IsInteractable(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
    return true;
}

}  // namespace archipel
