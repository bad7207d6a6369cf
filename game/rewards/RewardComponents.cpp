#include "game/rewards/RewardComponents.h"

#include "engine/ComponentFactory.h"
#include "game/rewards/ParticleToTarget.h"
#include "game/rewards/RateUsComponent.h"
#include "game/rewards/UICommunityPopup.h"
#include "game/rewards/UIRateUsPopup.h"
#include "game/rewards/UIRewardPopup.h"
#include "game/rewards/UIWatchAdPopup.h"

namespace archipel {

void RegisterRewardComponents(engine::ComponentFactory& factory) {
    factory.Register<UIRewardPopup>();
    factory.Register<UIWatchAdPopup>();
    factory.Register<ParticleToTarget>();
    factory.Register<RateUsComponent>();
    factory.Register<UIRateUsPopup>();
    factory.Register<UICommunityPopup>();
}

}  // namespace archipel
