/*
 * Works out an upgradable figure, prices its next upgrade and buys that upgrade. An object's own
 * level and added value are its state, while the rules come from Config(), which is the object
 * itself when nothing is linked. Upgrade changes that state, and the value and price methods
 * derive their results from it on each read. The player-level gate and the payment go through
 * App::Player.
 */
#include "game/generators/UpgradableStat.h"

#include <bit>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/common/Finite.h"
#include "core/common/MRnd.h"
#include "core/common/NumberUtils.h"
#include "core/save/Player.h"

namespace archipel {

// The memo sits on this object, not on the definition, so buildings sharing one definition keep
// separate results. Comparing bit patterns lets even a NaN match itself and hit the memo.
double UpgradableStat::BaseValue() const {
    const UpgradableStat& d = Config();
    const auto start = std::bit_cast<uint64_t>(d.startingValue);
    const auto added = std::bit_cast<uint64_t>(upgradeAddedValue);
    if (baseMemo_.valid && baseMemo_.startingValue == start && baseMemo_.addedValue == added &&
        baseMemo_.operationType == d.operationType)
        return baseMemo_.value;
    // With a start of 10 and 3 added, Substract gives 7 and Add gives 13.
    const double raw = d.operationType == OperationType::Substract ? d.startingValue - upgradeAddedValue
                                                                   : d.startingValue + upgradeAddedValue;
    // Within float range: the figures drive float timers and progress, and an authored or saved
    // figure of 1e308 must not turn a cycle into infinity or NaN.
    constexpr double kMaxFigure = std::numeric_limits<float>::max();
    baseMemo_ = {start, added, d.operationType,
                 Finite::Clamp(NumberUtils::RoundHalfEven(raw, 2), -kMaxFigure, kMaxFigure), true};
    return baseMemo_.value;
}

// Modifiers run in list order, each on the result of the one before, starting from the unrounded
// sum so that rounding happens once, at the end.
double UpgradableStat::Value() const {
    const UpgradableStat& d = Config();
    if (d.statModifiers.empty()) return BaseValue();
    double v = d.operationType == OperationType::Substract ? d.startingValue - upgradeAddedValue
                                                           : d.startingValue + upgradeAddedValue;
    for (const StatMod& mod : d.statModifiers) v = mod.Apply(v);
    return NumberUtils::RoundHalfEven(v, 2);
}

// The exponent is the number of upgrades already bought: a price of 100 growing by 1.5 costs 100
// at level 0, 150 at level 1 and 225 at level 2.
Price UpgradableStat::UpgradePrice() const {
    const UpgradableStat& d = Config();
    Price price(d.upgradePrice);
    // A steep growth ends at the largest price rather than infinity (which no save can hold).
    price.amount = Finite::Amount(NumberUtils::RoundHalfEven(
        d.upgradePrice.amount * std::pow(static_cast<double>(d.upgradePriceMlt), static_cast<double>(level)),
        0));
    return price;
}

// Every refusal returns before the level is raised, so a refused upgrade leaves the level and the
// added value as they were.
ActionResult UpgradableStat::Upgrade(bool useChance, bool pay) {
    const UpgradableStat& d = Config();
    if (d.requiredPlayerLevel >= 1) {
        // The saved level counts from zero: saved 4 is displayed as 5 and meets a requirement of
        // 5. Without a player the displayed level is 1. The limit check avoids overflowing the
        // addition.
        const int32_t savedLevel = App::Player ? App::Player->playerExperience.level : 0;
        const int32_t displayedLevel =
            savedLevel < std::numeric_limits<int32_t>::max() ? savedLevel + 1 : savedLevel;
        if (displayedLevel < d.requiredPlayerLevel)
            return ActionResult::Refused(fmt::format("needs player level {}; the player is at level {}",
                                                     d.requiredPlayerLevel, displayedLevel));
    }
    if (pay) {
        if (!App::Player) return ActionResult::Refused("there is no player to pay");
        if (auto paid = App::Player->inventory.Pay(UpgradePrice()); !paid) return paid;
    }
    // The payment above stays spent when the roll or the maximum level refuses.
    if (useChance && !MRnd::Roll(d.upgradeChance))
        return ActionResult::Refused(
            fmt::format("the {}% chance failed; the price stays paid", d.upgradeChance));
    if (d.maxLevel > 0.0f && d.maxLevel <= static_cast<float>(level))
        return ActionResult::Refused(fmt::format("the highest level ({}) is reached", d.maxLevel));

    ++level;
    // Exponential growth replaces the added value, using the level just raised: a start of 10 with
    // base 1.5 gives 5 at level 1 and 12.5 at level 2. Linear growth adds to the previous value,
    // so any rounding below carries into the next step.
    if (d.scaleType == ScaleType::Exp) {
        upgradeAddedValue =
            d.startingValue * std::pow(static_cast<double>(d.changePerLvl), static_cast<double>(level)) -
            d.startingValue;
    } else {
        const float step =
            d.rndChangePerLevel
                ? static_cast<float>(MRnd::RandomRange(static_cast<double>(d.minChangePerLevel),
                                                       static_cast<double>(d.maxChangePerLevel)))
                : d.changePerLvl;
        upgradeAddedValue += step;
    }
    if (d.roundValue) upgradeAddedValue = NumberUtils::RoundHalfEven(upgradeAddedValue, 0);
    // Saved: it must stay a number however far the growth goes.
    upgradeAddedValue = Finite::Value(upgradeAddedValue);
    return ActionResult::Done();
}

// Looks at the price alone; the level gate and the maximum level are left to Upgrade and
// IsOnMaxLevel.
bool UpgradableStat::HasEnough() const {
    return App::Player && App::Player->inventory.HasEnough(UpgradePrice());
}

bool UpgradableStat::IsOnMaxLevel() const {
    const float maxLevel = Config().maxLevel;
    return maxLevel > 0.0f && maxLevel <= static_cast<float>(level);
}

// The memo needs no clearing, because the added value is part of its key.
void UpgradableStat::Reset() {
    level = 0;
    upgradeAddedValue = 0.0;
}

}  // namespace archipel
