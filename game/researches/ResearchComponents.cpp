/*
 * Registers the research components with the engine's component factory: the menu button's
 * indicator, the research panel, the tree panel and the tree popup.
 */
#include "game/researches/ResearchComponents.h"

#include "engine/ComponentFactory.h"
#include "game/researches/ResearchIndicator.h"
#include "game/researches/UIResearchPanel.h"
#include "game/researches/UIResearchTreePanel.h"
#include "game/researches/UIResearchTreePopup.h"

namespace archipel {

void RegisterResearchComponents(engine::ComponentFactory& factory) {
    factory.Register<ResearchIndicator>();
    factory.Register<UIResearchPanel>();
    factory.Register<UIResearchTreePanel>();
    factory.Register<UIResearchTreePopup>();
}

}  // namespace archipel
