/*
 * Registers the monster fight, its popup and its button with the scene factory, so that scenes can
 * create them.
 */
#include "game/arena/MonsterComponents.h"

#include "engine/ComponentFactory.h"
#include "game/arena/MiniGameMonsterFight.h"
#include "game/arena/UIMonsterFightButton.h"
#include "game/arena/UIMonsterFightPopup.h"

namespace archipel {

void RegisterMonsterComponents(engine::ComponentFactory& factory) {
    factory.Register<MiniGameMonsterFight>();
    factory.Register<UIMonsterFightPopup>();
    factory.Register<UIMonsterFightButton>();
}

}  // namespace archipel
