#pragma once

#include <cstdint>

#include "core/app/Event.h"
#include "core/common/ActionResult.h"
#include "core/configs/DataHolder.h"
#include "game/player/Achievement.h"
#include "game/player/AchievementConfig.h"

namespace archipel {

class Generator;

// One achievement record per achievement configuration. The holder listens to the deeds for its
// records: a record counts while it is held and bound to its configuration, so one dropped at load
// (its configuration gone) or removed never counts.
class AchievementManager : public DataHolder<Achievement, AchievementConfig> {
public:
    // Binds the records, then starts counting.
    void Initialize() override;

    // Claims the next level: raises the level and grants the reward; refused below the threshold.
    ActionResult Claim(uint64_t id);
    bool AnyToClaim() const;
    // Counts one deed of the kind for every record of that kind.
    void Count(AchievementType type);
    void OnGeneratorUpgraded(const Generator& generator);

private:
    Subscriptions deeds_;
};

}  // namespace archipel
