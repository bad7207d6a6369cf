#pragma once

#include "core/configs/DataHolder.h"
#include "game/researches/Research.h"
#include "game/researches/ResearchConfig.h"

namespace archipel {

// One research record per research configuration.
class ResearchManager : public DataHolder<Research, ResearchConfig> {};

}  // namespace archipel
