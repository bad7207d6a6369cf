#pragma once

#include "core/app/MonoBase.h"

namespace archipel {

// The opacity and interactivity of an interface object and everything below it. The front-end
// multiplies the alphas down the hierarchy and sends no clicks into a group that is not
// interactable.
class CanvasGroup : public engine::ComponentOf<CanvasGroup, MonoBase> {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    template <class V>
    void Fields(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
    }

    // False when this group or one above it is not interactable.
    static bool IsInteractable(const engine::GameObject& object);
};

}  // namespace archipel
