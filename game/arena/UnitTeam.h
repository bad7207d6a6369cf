#pragma once

#include <cstdint>

namespace archipel {

// The side a unit fights on.
enum class UnitTeam : int32_t { Player = 0, Enemy = 1 };

inline UnitTeam Opposite(UnitTeam team) {
    return team == UnitTeam::Player ? UnitTeam::Enemy : UnitTeam::Player;
}

}  // namespace archipel
