#pragma once

#include <functional>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/common/Fields.h"
#include "core/ui/UIImage.h"
#include "core/ui/WindowID.h"
#include "engine/Object.h"

namespace archipel {

class Button;
class UIWindow;

// A button of the main menu bar: it toggles its window and shows its hover highlight while that
// window is the one last opened. It clicks through the plain Button on its object (added when
// missing); the enclosing window lists it as "Open<WindowName>" ("OpenShopPanel").
//
// Authored fields: "windowID", "openWindow", "interactable", "imgBG".
class UIMainMenuButton : public engine::ComponentOf<UIMainMenuButton, MonoBase> {
public:
    UIImage imgBG;
    // The highlight shown while `active`.
    bool objHover = false;
    bool openWindow = true;
    WindowID windowID = WindowID::None;
    // The click event, after the window is toggled.
    std::function<void()> onClick;
    bool interactable = true;
    bool active = false;

    void OnClick();
    // "Open" and the window's name; kept while windowID stays (the HUD asks every second).
    const std::string& ButtonName() const;
    // "Coming soon" while the window it opens is missing or has nothing for a player yet (a
    // feature not built); empty when the button can be used.
    std::string ComingSoonReason() const;

    OrderedJson Describe() const;

    template <class V>
    void Fields(V& v) {
        v("windowID", windowID);
        v("openWindow", openWindow);
        v("interactable", interactable);
        v("imgBG", imgBG);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetActive(bool value);

    engine::Ref<Button> button_;
    uint64_t listener_ = 0;
    engine::Ref<UIWindow> owner_;
    Subscriptions subscriptions_;
    mutable std::string buttonName_;
    mutable WindowID buttonNameFor_ = WindowID::None;
};

}  // namespace archipel
