#pragma once

#include "core/configs/DataHolder.h"
#include "game/player/Achievement.h"
#include "game/player/AchievementConfig.h"

namespace archipel {

// One achievement record per achievement configuration.
class AchievementManager : public DataHolder<Achievement, AchievementConfig> {};

}  // namespace archipel
