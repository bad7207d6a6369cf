#include "game/rewards/RewardComponents.h"

#include "engine/ComponentFactory.h"
#include "game/rewards/ParticleToTarget.h"
#include "game/rewards/ShopIndicator.h"
#include "game/rewards/UIPayPopup.h"
#include "game/rewards/UIRewardPopup.h"
#include "game/rewards/UIShopPanel.h"
#include "game/rewards/UISpecialOfferHUDButton.h"
#include "game/rewards/UISpecialOfferPopup.h"

namespace archipel {

void RegisterRewardComponents(engine::ComponentFactory& factory) {
    factory.Register<UIRewardPopup>();
    factory.Register<ParticleToTarget>();
    factory.Register<UIShopPanel>();
    factory.Register<UISpecialOfferPopup>();
    factory.Register<UISpecialOfferHUDButton>();
    factory.Register<ShopIndicator>();
    factory.Register<UIPayPopup>();
}

}  // namespace archipel
