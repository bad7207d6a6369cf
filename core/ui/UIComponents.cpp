#include "core/ui/UIComponents.h"

#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/CanvasGroup.h"
#include "core/ui/RequirementsListGate.h"
#include "core/ui/UICloseWindowButton.h"
#include "core/ui/UIClouds.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowManager.h"
#include "core/ui/WindowMoveTween.h"
#include "core/ui/WindowOpenerComponent.h"
#include "core/ui/WindowScaleTween.h"
#include "engine/ComponentFactory.h"

namespace archipel {

void RegisterUIComponents(engine::ComponentFactory& factory) {
    factory.Register<Canvas>();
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
    // Windows check their authored open requirements with the requirement kinds.
    RequirementsListGate::Install();
}

}  // namespace archipel
