#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// Makes the arena's bodies, the battle and its windows known to the scene factory.
void RegisterArenaComponents(engine::ComponentFactory& factory);

}  // namespace archipel
