/*
 * Caches the base value multiplied by each modifier's factor; changes recompute at once, so a read
 * seldom has to.
 */
#include "core/common/Stat.h"

#include "core/common/NumberUtils.h"

namespace archipel {

double Stat::Value() const {
    if (isDirty) Recalculate();
    return value;
}

void Stat::SetBaseValue(double newBaseValue) {
    baseValue = newBaseValue;
    Recalculate();
}

void Stat::Add(StatMod mod, bool /*recalculate*/) {
    statModifiers.push_back(mod);
    isDirty = true;
    Recalculate();
}

void Stat::Add(StatMod mod, int count) {
    for (int i = 0; i < count; ++i) statModifiers.push_back(mod);
    Recalculate();
}

void Stat::Recalculate() const {
    isDirty = false;
    double v = baseValue;
    for (const StatMod& mod : statModifiers) v *= 1.0 + mod.value;
    // Rounded once, after the whole product: base 10 with two 0.25 modifiers gives 15.625, cached
    // as 15.62.
    value = NumberUtils::RoundHalfEven(v, 2);
}

}  // namespace archipel
