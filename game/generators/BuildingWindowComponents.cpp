/*
 * Registers the building window's popups, tab, stat rows and info box with the given factory; a
 * new component of this window needs its own include and Register call here.
 */
#include "game/generators/BuildingWindowComponents.h"

#include "engine/ComponentFactory.h"
#include "game/generators/InfoBox.h"
#include "game/generators/UIBuildingPopup.h"
#include "game/generators/UIBuildingStatSlot.h"
#include "game/generators/UIGeneratorTabComponent.h"
#include "game/generators/UINewBuildingInfoPopup.h"

namespace archipel {

void RegisterBuildingWindowComponents(engine::ComponentFactory& factory) {
    factory.Register<UIBuildingPopup>();
    factory.Register<UIGeneratorTabComponent>();
    factory.Register<UIBuildingStatSlot>();
    factory.Register<UINewBuildingInfoPopup>();
    factory.Register<InfoBox>();
}

}  // namespace archipel
