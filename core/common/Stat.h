#pragma once

#include <vector>

#include "core/common/StatMod.h"

namespace archipel {

// A base value scaled by percentage modifiers, applied in order; the result is cached and rounded
// to two decimals (half to even). It is the hook for bonuses, so every stat stays at its base
// value until something adds a modifier.
class Stat {
public:
    Stat() = default;
    constexpr explicit Stat(double baseValue) : baseValue(baseValue) {}

    // Recomputes when dirty, then returns the cached value.
    double Value() const;
    double BaseValue() const { return baseValue; }
    const std::vector<StatMod>& StatModifiers() const { return statModifiers; }
    bool IsDirty() const { return isDirty; }

    void SetBaseValue(double value);
    // Recomputes at once whatever `recalculate` says, so a read never sees a stale value.
    void Add(StatMod mod, bool recalculate = true);
    // Appends the modifier `count` times, then recomputes.
    void Add(StatMod mod, int count);

private:
    void Recalculate() const;

    double baseValue = 0.0;
    std::vector<StatMod> statModifiers;
    mutable double value = 0.0;
    mutable bool isDirty = true;
};

}  // namespace archipel
