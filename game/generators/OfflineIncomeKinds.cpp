/*
 * Makes the offline income rate known to the configuration kinds passed in.
 */
#include "game/generators/OfflineIncomeKinds.h"

#include "core/configs/MasterConfig.h"
#include "game/generators/OfflineIncomeConfig.h"

namespace archipel {

void RegisterOfflineIncomeKinds(ConfigKinds& kinds) {
    kinds.Register<OfflineIncomeConfig>();
}

}  // namespace archipel
