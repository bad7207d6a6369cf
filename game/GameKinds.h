#pragma once

#include "core/configs/MasterConfig.h"

namespace archipel {

// Registers the configuration kinds of the game features (and the balance and player curve) that
// content files may name.
void RegisterGameKinds(ConfigKinds& kinds);

}  // namespace archipel
