#pragma once

#include "engine/ComponentFactory.h"

namespace archipel {

// The camera components a scene may name.
void RegisterCameraComponents(engine::ComponentFactory& factory);

}  // namespace archipel
