#pragma once

#include "core/configs/MasterConfig.h"

namespace archipel {

// Registers the item configuration kinds (items, icons, storage) and the item reward kind.
void RegisterItemKinds(ConfigKinds& kinds);

}  // namespace archipel
