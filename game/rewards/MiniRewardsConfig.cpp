/*
 * Draws one payout by weight. The pick runs over pointers to the entries, so the returned reward
 * lives inside the configuration and must not outlive it.
 */
#include "game/rewards/MiniRewardsConfig.h"

#include "core/common/MRnd.h"

namespace archipel {

const ItemReward* MiniRewardsConfig::GetReward() const {
    std::vector<const WeightedReward*> list;
    list.reserve(rewards.size());
    for (const auto& entry : rewards) list.push_back(&entry);
    const auto picked =
        MRnd::Pick(list, [](const WeightedReward* entry) { return static_cast<double>(entry->weight); });
    return picked ? &(*picked)->reward : nullptr;
}

}  // namespace archipel
