#include "core/common/Stats.h"

namespace archipel {

// Constant-initialised, so a reader during another file's static start-up already sees 1.
constinit Stat Stats::MiniGameRewardsMlt{1.0};

}  // namespace archipel
