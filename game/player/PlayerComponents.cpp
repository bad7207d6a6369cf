#include "game/player/PlayerComponents.h"

#include "game/player/UIPlayerInfo.h"

namespace archipel {

void RegisterPlayerComponents(engine::ComponentFactory& factory) {
    factory.Register<UIPlayerInfo>();
}

}  // namespace archipel
