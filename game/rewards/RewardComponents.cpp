#include "game/rewards/RewardComponents.h"

#include "engine/ComponentFactory.h"
#include "game/rewards/ParticleToTarget.h"
#include "game/rewards/UIRewardPopup.h"
#include "game/rewards/UIWatchAdPopup.h"

namespace archipel {

void RegisterRewardComponents(engine::ComponentFactory& factory) {
    factory.Register<UIRewardPopup>();
    factory.Register<UIWatchAdPopup>();
    factory.Register<ParticleToTarget>();
}

}  // namespace archipel
