/*
 * Enters seven concrete QuestTask classes in the PolyKinds registry of QuestTask, which is the
 * base type that quest lines hold their tasks by.
 */
#include "game/quests/QuestKinds.h"

#include "core/common/Poly.h"
#include "game/quests/BuildBuildingQuest.h"
#include "game/quests/HaveXBuildingsQuest.h"
#include "game/quests/OpenChestQuest.h"
#include "game/quests/ResearchQuest.h"
#include "game/quests/SellGoodsQuest.h"
#include "game/quests/SendShipQuest.h"
#include "game/quests/SendShipToQuest.h"

namespace archipel {

// A new kind needs its own include above and its own Register call here.
void RegisterQuestKinds() {
    PolyKinds<QuestTask>::Register<HaveXBuildingsQuest>();
    PolyKinds<QuestTask>::Register<BuildBuildingQuest>();
    PolyKinds<QuestTask>::Register<SellGoodsQuest>();
    PolyKinds<QuestTask>::Register<ResearchQuest>();
    PolyKinds<QuestTask>::Register<OpenChestQuest>();
    PolyKinds<QuestTask>::Register<SendShipQuest>();
    PolyKinds<QuestTask>::Register<SendShipToQuest>();
}

}  // namespace archipel
