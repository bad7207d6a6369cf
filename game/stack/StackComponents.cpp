/*
 * Makes the storage's component types known to the engine's factory, one Register call for each,
 * so callers need none of the component headers. A further type needs both its include and its own
 * line here.
 */
#include "game/stack/StackComponents.h"

#include "engine/ComponentFactory.h"
#include "game/stack/StackComponent.h"
#include "game/stack/StackIndicator.h"
#include "game/stack/UISellResourceWidget.h"
#include "game/stack/UIStackPopup.h"
#include "game/stack/UIStackUpgradePopup.h"
#include "game/stack/UIStorageWidget.h"
#include "game/stack/WorldStackFullIndicator.h"

namespace archipel {

void RegisterStackComponents(engine::ComponentFactory& factory) {
    factory.Register<StackComponent>();
    factory.Register<UIStackPopup>();
    factory.Register<UIStackUpgradePopup>();
    factory.Register<UIStorageWidget>();
    factory.Register<UISellResourceWidget>();
    factory.Register<WorldStackFullIndicator>();
    factory.Register<StackIndicator>();
}

}  // namespace archipel
