/*
 * Registers the component types of the expedition lists, slots, panel and dock, plus the menu
 * badge and the passing ship, with the factory it is given.
 */
#include "game/expeditions/ExpeditionComponents.h"

#include "engine/ComponentFactory.h"
#include "game/expeditions/ExpeditionIndicator.h"
#include "game/expeditions/ShipPassage.h"
#include "game/expeditions/UIDockComponent.h"
#include "game/expeditions/UIExpeditionList.h"
#include "game/expeditions/UIExpeditionPanel.h"
#include "game/expeditions/UIShipList.h"
#include "game/expeditions/UIShipOnExpeditionList.h"

namespace archipel {

// A component type needs both its header above and its own line here; without the line this
// function leaves it unknown to the factory.
void RegisterExpeditionComponents(engine::ComponentFactory& factory) {
    factory.Register<UIExpeditionPanel>();
    factory.Register<UIShipListPopup>();
    factory.Register<UIExpeditionList>();
    factory.Register<UIExpeditionSlot>();
    factory.Register<UIShipList>();
    factory.Register<UIShipSlot>();
    factory.Register<UIShipOnExpeditionList>();
    factory.Register<UIShipOnExpeditionSlot>();
    factory.Register<UIDockComponent>();
    factory.Register<ExpeditionIndicator>();
    factory.Register<ShipPassage>();
}

}  // namespace archipel
