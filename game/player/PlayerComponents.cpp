/*
 * Adds the four player UI component types to the factory it is given; a new one needs its own
 * Register call here.
 */
#include "game/player/PlayerComponents.h"

#include "game/player/AchievementsIndicator.h"
#include "game/player/UIAchievementList.h"
#include "game/player/UIAvatarsPopup.h"
#include "game/player/UIPlayerInfo.h"

namespace archipel {

void RegisterPlayerComponents(engine::ComponentFactory& factory) {
    factory.Register<UIPlayerInfo>();
    factory.Register<UIAchievementList>();
    factory.Register<UIAvatarsPopup>();
    factory.Register<AchievementsIndicator>();
}

}  // namespace archipel
