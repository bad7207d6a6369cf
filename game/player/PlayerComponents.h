#pragma once

#include "engine/ComponentFactory.h"

namespace archipel {

// The player panel components a scene may name.
void RegisterPlayerComponents(engine::ComponentFactory& factory);

}  // namespace archipel
