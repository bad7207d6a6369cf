#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/common/ActionResult.h"
#include "core/items/ItemAmount.h"

namespace archipel {

class Generator;
class UnitData;

// What the barrack window does with a slot's unit: each action pays its price from the player's
// inventory and then runs the unit rule. A price the player cannot pay opens the not-enough
// window for it and changes nothing; every refusal says why.
class BarrackActions {
public:
    // The advertisement placement of the training skip.
    static constexpr const char* kSkipAdPlacement = "unit_skip_training";

    // A slot is offered from its required displayed level (the player's level + 1).
    static bool SlotOpen(const Generator& barrack, int32_t slotIndex);
    // Trains a unit into an empty, open slot for the barrack's training price.
    static ActionResult Train(Generator& barrack, int32_t slotIndex);
    static ActionResult SkipForHardCurrency(Generator& barrack, int32_t slotIndex);
    // Shows a rewarded advertisement; the training ends when it has paid out (`onDone` then runs).
    static ActionResult SkipByAd(Generator& barrack, int32_t slotIndex, std::function<void()> onDone = {});
    static ActionResult Upgrade(Generator& barrack, int32_t slotIndex);
    static ActionResult Resurrect(Generator& barrack, int32_t slotIndex);

    // The upgrade price of the slot's unit at its level (nothing without a unit).
    static ItemAmount UpgradePrice(const Generator& barrack, int32_t slotIndex);

private:
    static UnitData* UnitIn(const Generator& barrack, int32_t slotIndex, std::string& why);
    // Spends the amount, or opens the not-enough window and says what is short.
    static ActionResult Pay(const ItemAmount& price);
};

}  // namespace archipel
