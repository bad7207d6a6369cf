/*
 * Fills the registries through which tutorial classes become known to the rest of the program.
 * Requirements and steps go into the PolyKinds registry of their base type, while scene components
 * go into the engine's factory. The two functions are independent of each other, and neither
 * creates an instance of what it registers.
 */
#include "game/tutorial/TutorialKinds.h"

#include "core/common/Poly.h"
#include "core/items/Requirement.h"
#include "engine/ComponentFactory.h"
#include "game/tutorial/BuyBuildingStep.h"
#include "game/tutorial/BuyLevelSlotStep.h"
#include "game/tutorial/BuyResearchTreeStep.h"
#include "game/tutorial/ClamQuestStep.h"
#include "game/tutorial/ClickGoInQuest.h"
#include "game/tutorial/CollectCurrencyStep.h"
#include "game/tutorial/OpenChestStep.h"
#include "game/tutorial/SellResourcesFromStorageStep.h"
#include "game/tutorial/SendExpeditionStep.h"
#include "game/tutorial/SendWorkersStep.h"
#include "game/tutorial/ShowDialogStep.h"
#include "game/tutorial/TutorialCompletedRequirement.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStepRequirement.h"
#include "game/tutorial/UINPCDialog.h"
#include "game/tutorial/UITutorialVisualWidget.h"
#include "game/tutorial/UpgradeBuildingStep.h"

namespace archipel {

// A new step or requirement that content should name needs its header included above and a line
// here, under the base type through which configurations hold it: TutorialConfig, for one, keeps
// its steps as Poly<TutorialStep>.
void RegisterTutorialKinds() {
    PolyKinds<Requirement>::Register<TutorialCompletedRequirement>();
    PolyKinds<Requirement>::Register<TutorialStepRequirement>();
    PolyKinds<TutorialStep>::Register<ShowDialogStep>();
    PolyKinds<TutorialStep>::Register<CollectCurrencyStep>();
    PolyKinds<TutorialStep>::Register<BuyLevelSlotStep>();
    PolyKinds<TutorialStep>::Register<BuyBuildingStep>();
    PolyKinds<TutorialStep>::Register<SendWorkersStep>();
    PolyKinds<TutorialStep>::Register<UpgradeBuildingStep>();
    PolyKinds<TutorialStep>::Register<SellResourcesFromStorageStep>();
    PolyKinds<TutorialStep>::Register<SendExpeditionStep>();
    PolyKinds<TutorialStep>::Register<OpenChestStep>();
    PolyKinds<TutorialStep>::Register<ClickGoInQuest>();
    PolyKinds<TutorialStep>::Register<ClamQuestStep>();
    PolyKinds<TutorialStep>::Register<BuyResearchTreeStep>();
}

void RegisterTutorialComponents(engine::ComponentFactory& factory) {
    // TutorialHelper is declared in TutorialManager.h, beside the manager it starts the initial
    // tutorial through.
    factory.Register<TutorialHelper>();
    factory.Register<UITutorialVisualWidget>();
    factory.Register<UINPCDialog>();
}

}  // namespace archipel
