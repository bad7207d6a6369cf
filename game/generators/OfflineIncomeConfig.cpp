/*
 * Previews the offline-income window through the current player's record; without a player nothing
 * happens.
 */
#include "game/generators/OfflineIncomeConfig.h"

#include "core/app/App.h"
#include "core/save/Player.h"

namespace archipel {

void OfflineIncomeConfig::Test(int32_t offlineTimeMinutes) const {
    if (App::Player) App::Player->offlineIncome.ForceShow(offlineTimeMinutes);
}

}  // namespace archipel
