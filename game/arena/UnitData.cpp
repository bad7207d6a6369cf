/*
 * Reckons a unit's training state from its stored end time and the clock, and reads or writes its
 * stats by kind, both through one switch that yields the address of the matching field.
 */
#include "game/arena/UnitData.h"

#include <algorithm>
#include <cmath>

#include "core/app/Log.h"
#include "core/common/IntExtensions.h"
#include "core/timers/Epoch.h"

namespace archipel {

float UnitData::TrainingProgress(int32_t trainingSeconds) const {
    if (IsTrained() || trainingSeconds <= 0) return 1.f;
    const auto total = static_cast<double>(trainingSeconds);
    const auto left = static_cast<double>(trainEndTimestamp - Epoch::Timestamp());
    // With 60 seconds in total and 45 left, the share is 15 / 60 = 0.25. An end already past gives
    // more than 1 and an end farther off than the total gives less than 0, hence the clamp.
    return static_cast<float>(std::clamp((total - left) / total, 0.0, 1.0));
}

std::string UnitData::TrainingTimeLeftTxt() const {
    return IntExtensions::Time(std::max<int64_t>(trainEndTimestamp - Epoch::Timestamp(), 0), false);
}

float* UnitData::StatSlot(UnitStat stat) {
    switch (stat) {
        case UnitStat::Damage:
            return &stats.damage;
        case UnitStat::Health:
            return &stats.health;
        case UnitStat::Range:
            return &stats.range;
        case UnitStat::AttackSpeed:
            return &stats.attackSpeed;
        case UnitStat::Speed:
            return &stats.moveSpeed;
    }
    Log::Wrn("Missing stat type: " + std::to_string(static_cast<int32_t>(stat)));
    return &stats.attackSpeed;
}

float UnitData::GetStatRef(UnitStat stat) const {
    // StatSlot writes nothing to the unit, so a const unit stays unchanged.
    return *const_cast<UnitData*>(this)->StatSlot(stat);
}

void UnitData::SetStatRef(UnitStat stat, float value) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const bool whole = stat == UnitStat::Damage || stat == UnitStat::Health;
    *StatSlot(stat) = whole ? std::nearbyint(value) : value;
}

}  // namespace archipel
