#pragma once

#include <cstdint>
#include <vector>

#include "core/configs/AchievementWrapper.h"
#include "core/configs/ExpeditionWrapper.h"
#include "core/configs/LevelThreshold.h"
#include "core/configs/MonsterFightOptions.h"
#include "core/configs/NPCIdeaWrapper.h"
#include "core/configs/ScriptableConfig.h"
#include "core/configs/SeagullOptions.h"
#include "core/configs/ShipPassageOptions.h"
#include "core/configs/Timeline.h"

namespace archipel {

// The global tuning constants that belong to no single entity; one instance, retunable remotely.
class BalanceConfig : public ConfigOf<BalanceConfig> {
public:
    std::vector<LevelThreshold> generatorThresholds;
    ExpeditionWrapper expeditions;
    Timeline timeline;
    // Payout factor of small found rewards and the seagull.
    double miniMultiplier = 1.0;
    NPCIdeaWrapper npcIdea;
    bool showSpecialOfferOnHomeScreen = true;
    int32_t showSpecialOfferAfterGeneratorCount = 4;
    MonsterFightOptions monsterFight;
    ShipPassageOptions shipPassage;
    SeagullOptions seagull;
    std::vector<AchievementWrapper> achievements;

    // The constants of an achievement kind: the first entry of that kind, or nullptr.
    const AchievementWrapper* GetAchievementConstants(AchievementType type) const;

    template <class V>
    void Fields(V& v) {
        v("generatorThresholds", generatorThresholds);
        v("expeditions", expeditions);
        v("timeline", timeline);
        v("miniMultiplier", miniMultiplier);
        v("npcIdea", npcIdea);
        v("showSpecialOfferOnHomeScreen", showSpecialOfferOnHomeScreen);
        v("showSpecialOfferAfterGeneratorCount", showSpecialOfferAfterGeneratorCount);
        v("monsterFight", monsterFight);
        v("shipPassage", shipPassage);
        v("seagull", seagull);
        v("achievements", achievements);
    }
};

}  // namespace archipel
