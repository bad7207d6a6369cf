#pragma once

#include "core/configs/MasterConfig.h"

namespace archipel {

// Registers every configuration kind and every polymorphic element kind (rewards, requirements)
// that content files may name.
void RegisterContentKinds(ConfigKinds& kinds);

}  // namespace archipel
