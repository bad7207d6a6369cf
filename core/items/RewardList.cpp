/*
 * Grants a reward list by executing its entries, skipping empty ones.
 */
#include "core/items/RewardList.h"

namespace archipel {

void RewardList::Claim() {
    for (auto& reward : rewards)
        if (reward) reward->Execute();
}

}  // namespace archipel
