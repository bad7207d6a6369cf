/*
 * Climbs from an object through its parents until one carries a window, giving null past the root.
 */
#include "core/ui/UIParts.h"

#include "core/ui/UIWindow.h"

namespace archipel {

UIWindow* UIParts::EnclosingWindow(engine::GameObject& object) {
    for (engine::GameObject* o = &object; o; o = o->Parent())
        if (auto* window = o->GetComponent<UIWindow>()) return window;
    return nullptr;
}

}  // namespace archipel
