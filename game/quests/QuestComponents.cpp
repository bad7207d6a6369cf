/*
 * Adds the quest list and the quest badge component types to the scene factory that the caller
 * passes in.
 */
#include "game/quests/QuestComponents.h"

#include "engine/ComponentFactory.h"

#include "game/quests/QuestIndicator.h"
#include "game/quests/UIQuestList.h"

namespace archipel {

void RegisterQuestComponents(engine::ComponentFactory& factory) {
    factory.Register<UIQuestList>();
    factory.Register<QuestIndicator>();
}

}  // namespace archipel
