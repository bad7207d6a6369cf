/*
 * Sets up the game's content types and reward hooks in one call. Configuration types and content
 * checks go into the table the caller passes in. The ship reward, the quest kinds and the tutorial
 * hook are stored outside that table, so the call also changes state shared by the whole program.
 */
#include "game/GameKinds.h"

#include "core/common/Poly.h"
#include "core/configs/BalanceConfig.h"
#include "core/configs/PlayerConfig.h"
#include "game/arena/BattleScenariosConfig.h"
#include "game/arena/UnitConfig.h"
#include "game/expeditions/ExpeditionConfig.h"
#include "game/expeditions/ShipConfig.h"
#include "game/expeditions/ShipReward.h"
#include "game/generators/GeneratorConfig.h"
#include "game/levels/LandConfig.h"
#include "game/player/AchievementConfig.h"
#include "game/player/AvatarConfig.h"
#include "game/player/AvatarManager.h"
#include "game/quests/QuestKinds.h"
#include "game/quests/QuestlineTemplate.h"
#include "game/researches/ResearchConfig.h"
#include "game/researches/ResearchMainConfig.h"
#include "game/researches/UnlockBuildingResearchConfig.h"
#include "game/researches/UpgradeBuildingResearchConfig.h"
#include "game/rewards/AdsConfig.h"
#include "game/rewards/ChestConfig.h"
#include "game/rewards/MiniRewardsConfig.h"
#include "game/rewards/OfferConfig.h"
#include "game/rewards/RateUsConfig.h"
#include "game/rewards/OffersChainConfig.h"
#include "game/rewards/ShopConfig.h"
#include "game/rewards/UIRewardPopup.h"
#include "game/tutorial/TutorialConfig.h"

namespace archipel {

void RegisterGameKinds(ConfigKinds& kinds) {
    kinds.Register<BalanceConfig>();
    kinds.Register<PlayerConfig>();
    kinds.Register<AchievementConfig>();
    kinds.Register<AvatarConfig>();
    kinds.Register<LandConfig>();
    kinds.Register<GeneratorConfig>();
    kinds.Register<ExpeditionConfig>();
    kinds.Register<ShipConfig>();
    kinds.Register<ResearchConfig>();
    kinds.Register<UnlockBuildingResearchConfig>();
    kinds.Register<UpgradeBuildingResearchConfig>();
    kinds.Register<ResearchMainConfig>();
    kinds.Register<QuestlineTemplate>();
    kinds.Register<TutorialConfig>();
    kinds.Register<UnitConfig>();
    kinds.Register<BattleScenariosConfig>();
    kinds.Register<ChestConfig>();
    kinds.Register<MiniRewardsConfig>();
    kinds.Register<OfferConfig>();
    kinds.Register<RateUsConfig>();
    kinds.Register<AdsConfig>();
    kinds.Register<OffersChainConfig>();
    kinds.Register<ShopConfig>();
    // ShipReward is a kind of Reward, not a configuration, so it joins the list kept for the
    // Reward family instead of the caller's table.
    PolyKinds<Reward>::Register<ShipReward>();
    RegisterQuestKinds();
    // Both checks are handed over as function pointers and are not called at this point.
    kinds.AddCheck(&QuestlineTemplate::CheckContent);
    kinds.AddCheck(&AvatarManager::CheckContent);
    // A tutorial step's reward goes through the reward grant service: granted at once, then shown.
    TutorialStep::grantReward = [](Reward& reward) {
        // The inner call runs first, and its result is what ShowGranted receives. The list holds
        // the address of the step's own reward, so the reward has to outlive both calls.
        UIRewardPopup::ShowGranted(UIRewardPopup::GrantNow({&reward}));
    };
}

}  // namespace archipel
