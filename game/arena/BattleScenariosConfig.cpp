/*
 * Picks a battle by index, resolves the rewards of its outcome and rejects incomplete entries
 * while the configuration is being read.
 */
#include "game/arena/BattleScenariosConfig.h"

#include <algorithm>

#include "core/common/MRnd.h"
#include "engine/Fields.h"

namespace archipel {

const BattleScenario* BattleScenariosConfig::Get(int32_t index) const {
    // Clamped before the cast, since -1 as size_t would be a huge index. With 3 ordered scenarios,
    // index 2 gives the last and 3 goes to the random list.
    const auto at = static_cast<size_t>(std::max(index, 0));
    if (at < scenarios.size()) return &scenarios[at];
    return MRnd::RandomElement(rndScenarios);
}

const RewardList& BattleScenariosConfig::RewardsFor(const BattleScenario& scenario, bool win) const {
    const auto& own = win ? scenario.winRewards : scenario.loseRewards;
    return own ? *own : defaultRewards;
}

void BattleScenariosConfig::ReadFields(FieldReader& reader, const nlohmann::json& doc) {
    ConfigOf::ReadFields(reader, doc);
    auto check = [](const std::vector<BattleScenario>& list, const char* key) {
        for (size_t i = 0; i < list.size(); ++i) {
            // Path of the entry for the error text, such as "/rndScenarios/2" for the third random
            // scenario.
            const std::string where = std::string("/") + key + "/" + std::to_string(i);
            if (list[i].levelTplID == 0) throw FieldError(where + "/levelTplID: a scenario needs an arena level");
            if (list[i].enemySquad.empty()) throw FieldError(where + "/enemySquad: a scenario needs an enemy squad");
        }
    };
    check(scenarios, "scenarios");
    check(rndScenarios, "rndScenarios");
}

}  // namespace archipel
