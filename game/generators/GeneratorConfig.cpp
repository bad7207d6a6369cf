/*
 * Works out a building kind's prices and icons from its authored values, and asks the generators
 * manager about the buildings the player owns.
 */
#include "game/generators/GeneratorConfig.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/save/Player.h"
#include "game/generators/GeneratorsManager.h"
#include "game/stack/StackData.h"

namespace archipel {

Price GeneratorConfig::GetBuyPrice() const {
    if (buyPrices.empty()) return Price(ConfigRef<ItemConfig>(StackData::SoftCurrencyID()), 10.0);
    const int32_t owned = App::Player ? App::Player->generators.GeneratorOfTypeCount(id) : 0;
    // With three prices, owning none picks index 0, and owning five picks index 2, the last.
    const size_t index = std::min(static_cast<size_t>(std::max(owned, 0)), buyPrices.size() - 1);
    return buyPrices[index];
}

ItemAmount GeneratorConfig::GetUpgradePrice(int32_t level) const {
    // The factor is taken in single precision, as it is authored.
    const float factor = unitUpgradePriceMlt * static_cast<float>(level + 1);
    // Level 1 with a multiplier of 1.5 gives a factor of 3, so a base of 100 costs 300.
    return {unitUpgradePrice.itemID, unitUpgradePrice.amount * static_cast<double>(factor)};
}

std::string GeneratorConfig::GetIcon(int32_t level) const {
    if (iconsPerLevel.empty()) return {};
    const int32_t last = static_cast<int32_t>(iconsPerLevel.size()) - 1;
    return iconsPerLevel[static_cast<size_t>(std::clamp(level, 0, last))];
}

bool GeneratorConfig::IsBuiltOnCurrentMap() const {
    return App::Player && App::Player->generators.IsTplBuildOnCurrentMap(id);
}

}  // namespace archipel
