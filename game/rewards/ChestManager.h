#pragma once

#include "core/configs/DataHolder.h"
#include "game/rewards/ChestConfig.h"
#include "game/rewards/ChestData.h"

namespace archipel {

// One chest record per chest configuration.
class ChestManager : public DataHolder<ChestData, ChestConfig> {};

}  // namespace archipel
