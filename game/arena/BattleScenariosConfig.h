#pragma once

#include <cstdint>
#include <vector>

#include "core/configs/ScriptableConfig.h"
#include "core/items/RewardList.h"
#include "game/arena/BattleScenario.h"

namespace archipel {

// The arena's battles: the ordered scenarios fought one after the other, the random ones fought
// once those are used up, and the rewards of a scenario that names none.
class BattleScenariosConfig : public ConfigOf<BattleScenariosConfig> {
public:
    std::vector<BattleScenario> scenarios;
    std::vector<BattleScenario> rndScenarios;
    RewardList defaultRewards;

    // The scenario of `index` (a negative index reads as 0); past the ordered list a random one,
    // or none when no random scenario is authored.
    const BattleScenario* Get(int32_t index) const;
    const RewardList& GetDefaultRewards() const { return defaultRewards; }
    // The rewards of an outcome: the scenario's own, else the default ones.
    const RewardList& RewardsFor(const BattleScenario& scenario, bool win) const;

    // Content that could never be fought is refused: a scenario without an island or a squad.
    void ReadFields(FieldReader& reader, const nlohmann::json& doc) override;

    template <class V>
    void Fields(V& v) {
        v("scenarios", scenarios);
        v("rndScenarios", rndScenarios);
        v("defaultRewards", defaultRewards);
    }
};

}  // namespace archipel
