#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// The islands' scene components: the building plots, their price labels and the building choice
// window.
void RegisterLevelComponents(engine::ComponentFactory& factory);

}  // namespace archipel
