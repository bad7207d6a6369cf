#include "game/levels/LevelComponents.h"

#include "engine/ComponentFactory.h"
#include "game/levels/LevelSlotComponent.h"
#include "game/levels/LevelSlotPriceComponent.h"
#include "game/levels/UIBuildingSelectionPopup.h"

namespace archipel {

void RegisterLevelComponents(engine::ComponentFactory& factory) {
    factory.Register<LevelSlotComponent>();
    factory.Register<LevelSlotPriceComponent>();
    factory.Register<UIBuildingSelectionPopup>();
}

}  // namespace archipel
