/*
 * Registers the expedition windows, the menu badge and the ship passage component with the
 * factory, so that it knows their types.
 */
#include "game/expeditions/ExpeditionComponents.h"

#include "engine/ComponentFactory.h"
#include "game/expeditions/ExpeditionIndicator.h"
#include "game/expeditions/ShipPassage.h"
#include "game/expeditions/UIExpeditionPanel.h"

namespace archipel {

void RegisterExpeditionComponents(engine::ComponentFactory& factory) {
    factory.Register<UIExpeditionPanel>();
    factory.Register<UIShipListPopup>();
    factory.Register<ExpeditionIndicator>();
    factory.Register<ShipPassage>();
}

}  // namespace archipel
