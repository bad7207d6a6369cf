#include "game/levels/LevelData.h"

#include "core/configs/LevelTemplate.h"

namespace archipel {

Price LevelData::GetSlotPrice(const LevelTemplate& level) const {
    const auto& prices = level.slotPrices;
    if (prices.empty()) return Price();
    const auto n = static_cast<size_t>(slotBoughtCount < 0 ? 0 : slotBoughtCount);
    if (n < prices.size()) return Price(prices[n]);
    Price price(prices.back());
    // The factor is computed in float, then widened, as authored figures expect.
    const float factor = level.slotPriceMlt * static_cast<float>(slotBoughtCount);
    price.amount = price.amount * static_cast<double>(factor);
    return price;
}

}  // namespace archipel
