/*
 * Makes the eight research component types below known to the engine's component factory.
 * RegisterResearchComponents keeps no state of its own and only adds to the factory it is given,
 * so the call belongs before objects carrying these components are built through that factory.
 */
#include "game/researches/ResearchComponents.h"

#include "engine/ComponentFactory.h"
#include "game/researches/ResearchIndicator.h"
#include "game/researches/UIMaterialList.h"
#include "game/researches/UIReserachTreeSlot.h"
#include "game/researches/UIResearchPanel.h"
#include "game/researches/UIResearchTreePanel.h"
#include "game/researches/UIResearchTreePopup.h"
#include "game/researches/UIResearchUpgradeList.h"
#include "game/researches/UIResearchUpgradeSlot.h"

namespace archipel {

void RegisterResearchComponents(engine::ComponentFactory& factory) {
    factory.Register<ResearchIndicator>();
    factory.Register<UIResearchPanel>();
    factory.Register<UIResearchTreePanel>();
    factory.Register<UIResearchTreePopup>();
    factory.Register<UIReserachTreeSlot>();
    factory.Register<UIResearchUpgradeList>();
    factory.Register<UIResearchUpgradeSlot>();
    factory.Register<UIMaterialList>();
}

}  // namespace archipel
