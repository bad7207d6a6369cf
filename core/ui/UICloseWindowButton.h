#pragma once

#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

class Button;
class UIWindow;

// The close button of a window: it takes over its button, which from then on only calls the
// enclosing window's OnClickClose(), and registers itself as the window's ButtonClose. The window
// lists it as its named button "Close".
class UICloseWindowButton : public engine::ComponentOf<UICloseWindowButton, MonoBase> {
public:
    static constexpr const char* kButtonName = "Close";

    UIWindow* Window() const { return window_.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<UIWindow> window_;
};

}  // namespace archipel
