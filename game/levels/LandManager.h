#pragma once

#include "core/configs/DataHolder.h"
#include "game/levels/LandConfig.h"
#include "game/levels/LandData.h"

namespace archipel {

// One land record per land configuration.
class LandManager : public DataHolder<LandData, LandConfig> {};

}  // namespace archipel
