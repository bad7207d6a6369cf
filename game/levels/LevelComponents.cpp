/*
 * Enters the component classes of plots, bridges and the world map into the engine's component
 * factory, one Register call per class.
 */
#include "game/levels/LevelComponents.h"

#include "engine/ComponentFactory.h"
#include "game/levels/BridgeComponent.h"
#include "game/levels/LevelSlotComponent.h"
#include "game/levels/LevelSlotPriceComponent.h"
#include "game/levels/UIBridgeWidget.h"
#include "game/levels/UIBuildingSelectionPopup.h"
#include "game/levels/UIWorldMapWindow.h"
#include "game/levels/WorldMapLevelSlot.h"

namespace archipel {

// The class is given only as a template argument, so a component added here also needs its header
// included above. The factory is borrowed for the call and not kept.
void RegisterLevelComponents(engine::ComponentFactory& factory) {
    factory.Register<LevelSlotComponent>();
    factory.Register<LevelSlotPriceComponent>();
    factory.Register<UIBuildingSelectionPopup>();
    factory.Register<BridgeComponent>();
    factory.Register<UIBridgeWidget>();
    factory.Register<UIWorldMapWindow>();
    factory.Register<WorldMapLevelSlot>();
}

}  // namespace archipel
