#pragma once

#include <functional>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/ui/WindowID.h"
#include "engine/Object.h"

namespace archipel {

class Button;
class UIWindow;

// Sits on a button and toggles a window: a click closes it (not forced) when it is open, and opens
// it otherwise. While enabled it reports the window's openings and closings to its callbacks.
// The enclosing window lists it as a named button "Open<WindowName>" ("OpenShopPanel").
class WindowOpenerComponent : public engine::ComponentOf<WindowOpenerComponent, MonoBase> {
public:
    WindowID windowID = WindowID::None;
    std::function<void()> onWindowOpened;
    std::function<void()> onWindowClosed;

    void OnClick();
    // The name under which the enclosing window lists this button.
    std::string ButtonName() const;

    template <class V>
    void Fields(V& v) {
        v("windowID", windowID);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Ref<Button> button_;
    uint64_t listener_ = 0;
    engine::Ref<UIWindow> owner_;
    Subscriptions subscriptions_;
};

}  // namespace archipel
