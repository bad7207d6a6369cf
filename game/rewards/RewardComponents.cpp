/*
 * Hands the engine's component factory the reward, shop, chest, route and timeline classes, so
 * that scene documents can name them. The function keeps no state of its own and touches only the
 * factory it is given.
 */
#include "game/rewards/RewardComponents.h"

#include "engine/ComponentFactory.h"
#include "game/rewards/MiniRewardComponent.h"
#include "game/rewards/MiniRewardsManager.h"
#include "game/rewards/ParticleToTarget.h"
#include "game/rewards/RateUsComponent.h"
#include "game/rewards/UICommunityPopup.h"
#include "game/rewards/UIRateUsPopup.h"
#include "game/rewards/PathComponent.h"
#include "game/rewards/SeagullComponent.h"
#include "game/rewards/TimelinePlayer.h"
#include "game/rewards/UIChestComponent.h"
#include "game/rewards/UIChestPopup.h"
#include "game/rewards/UIRewardPopup.h"
#include "game/rewards/UIWatchAdPopup.h"
#include "game/rewards/ShopIndicator.h"
#include "game/rewards/UIFreeGemsReminder.h"
#include "game/rewards/UINoCurrencyPopup.h"
#include "game/rewards/UIPayPopup.h"
#include "game/rewards/UIRewardPopup.h"
#include "game/rewards/UIShopPanel.h"
#include "game/rewards/UISpecialOfferHUDButton.h"
#include "game/rewards/UISpecialOfferPopup.h"

namespace archipel {

// A new component class of this folder needs its include above and a line here before a scene can
// name it. The class itself is passed, as the template argument, with no instance or name string
// beside it.
void RegisterRewardComponents(engine::ComponentFactory& factory) {
    factory.Register<UIRewardPopup>();
    factory.Register<UIWatchAdPopup>();
    factory.Register<ParticleToTarget>();
    factory.Register<RateUsComponent>();
    factory.Register<UIRateUsPopup>();
    factory.Register<UICommunityPopup>();
    factory.Register<UIChestPopup>();
    factory.Register<UIChestComponent>();
    factory.Register<PathComponent>();
    // Shares PathComponent's header but is a component type of its own, so it needs its own line.
    factory.Register<SplineFollower>();
    factory.Register<MiniRewardComponent>();
    factory.Register<MiniRewardsManager>();
    factory.Register<TimelinePlayer>();
    factory.Register<SeagullComponent>();
    factory.Register<UIShopPanel>();
    factory.Register<UISpecialOfferPopup>();
    factory.Register<UISpecialOfferHUDButton>();
    factory.Register<ShopIndicator>();
    factory.Register<UIPayPopup>();
    factory.Register<UIFreeGemsReminder>();
    factory.Register<UINoCurrencyPopup>();
}

}  // namespace archipel
