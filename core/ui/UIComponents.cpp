/*
 * Registers the interface component types with the factory passed in, then installs the
 * requirement check for windows. The includes supply the full type behind each template argument,
 * so a new component needs both its header here and a Register call below.
 */
#include "core/ui/UIComponents.h"

#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/TapComponent.h"
#include "core/ui/CanvasGroup.h"
#include "core/ui/Indicator.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/MButton.h"
#include "core/ui/MUIGrid.h"
#include "core/ui/RequirementsListGate.h"
#include "core/ui/UIAnimSequence.h"
#include "core/ui/UIAnimationClip.h"
#include "core/ui/UICloseWindowButton.h"
#include "core/ui/UIClouds.h"
#include "core/ui/UIConfirmPopup.h"
#include "core/ui/UICurrencyListComponent.h"
#include "core/ui/UICurrencyWidget.h"
#include "core/ui/UIGraphic.h"
#include "core/ui/UIIcon.h"
#include "core/ui/UIItemAmountList.h"
#include "core/ui/UIMainMenu.h"
#include "core/ui/UIMainMenuButton.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/UIParticles.h"
#include "core/ui/UIPrice.h"
#include "core/ui/UIRect.h"
#include "core/ui/UISettingsPopup.h"
#include "core/ui/UIWindow.h"
#include "core/ui/UIWorldSpaceIcon.h"
#include "core/ui/WindowManager.h"
#include "core/ui/WindowMoveTween.h"
#include "core/ui/WindowOpenerComponent.h"
#include "core/ui/WindowScaleTween.h"
#include "engine/ComponentFactory.h"

namespace archipel {

// Two kinds of setup happen here. The Register calls affect the given factory, while
// RequirementsListGate::Install takes no factory and is therefore not tied to it; calling this
// function for a second factory runs Install again.
void RegisterUIComponents(engine::ComponentFactory& factory) {
    factory.Register<Canvas>();
    factory.Register<TapComponent>();
    // This type has no header named after it in the include list; its declaration comes in through
    // one of the other headers, so take care when removing an include that looks unused.
    factory.Register<InputHoldComponent>();
    factory.Register<CanvasGroup>();
    factory.Register<Button>();
    factory.Register<UIWindow>();
    factory.Register<WindowManager>();
    factory.Register<WindowScaleTween>();
    factory.Register<WindowMoveTween>();
    factory.Register<WindowOpenerComponent>();
    factory.Register<UICloseWindowButton>();
    factory.Register<UIClouds>();
    factory.Register<UINotEnoughPopup>();
    // Widgets and their windows.
    factory.Register<UIRect>();
    factory.Register<UIGraphic>();
    factory.Register<UIParticles>();
    factory.Register<UIAnimationClip>();
    factory.Register<MButton>();
    factory.Register<MUIGrid>();
    factory.Register<UIIcon>();
    factory.Register<ItemIcon>();
    factory.Register<UIPrice>();
    factory.Register<UICurrencyWidget>();
    factory.Register<UICurrencyListComponent>();
    factory.Register<UIItemAmountList>();
    factory.Register<UIConfirmPopup>();
    factory.Register<UIMainMenuButton>();
    factory.Register<UIMainMenu>();
    factory.Register<Indicator>();
    factory.Register<UISettingsPopup>();
    factory.Register<UIAnimSequence>();
    factory.Register<UIWorldSpaceIcon>();
    // Windows check their authored open requirements with the requirement kinds.
    RequirementsListGate::Install();
}

}  // namespace archipel
