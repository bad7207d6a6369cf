#include "core/items/ItemReward.h"

#include "core/app/App.h"
#include "core/common/Finite.h"
#include "core/common/MRnd.h"
#include "core/common/NumberUtils.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"

namespace archipel {

double ItemReward::Amount() const {
    const double base = amountType == AmountType::Random ? MRnd::RandomRange(amountMin, amountMax) : amount;
    // Authored or remote bounds of ±1e308 make the random draw infinite or NaN.
    return Finite::Value(NumberUtils::RoundHalfEven(base, 0));
}

void ItemReward::Execute() {
    if (!App::Player) return;
    Execute(App::Player->inventory);
}

bool ItemReward::Execute(Inventory& inventory) {
    // The icons only fly; the grant below is what counts.
    if (useParticles && playCurrencyParticles) playCurrencyParticles(item.id, 10);
    return inventory.AddItem(item.id, Amount());
}

}  // namespace archipel
