#pragma once

#include <cstdint>

namespace archipel {

// The stats that can be addressed by kind.
enum class UnitStat : int32_t { Damage = 0, Health = 1, Range = 2, AttackSpeed = 3, Speed = 4 };

// The fighting figures of a unit.
struct UnitStats {
    // A unit in battle dies when its current health drops below zero.
    float health = 0.0f;
    // Hit points taken from the target per hit.
    float damage = 0.0f;
    // Attack reach in world units.
    float range = 0.0f;
    // Carried with the others; the battle's rhythm is the attack clip's length.
    float attackSpeed = 0.0f;
    // World units per second.
    float moveSpeed = 0.0f;

    bool operator==(const UnitStats&) const = default;

    template <class V>
    void Fields(V& v) {
        v("health", health);
        v("damage", damage);
        v("range", range);
        v("attackSpeed", attackSpeed);
        v("moveSpeed", moveSpeed);
    }
};

}  // namespace archipel
