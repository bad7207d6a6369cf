#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// Makes the monster fight and its windows known to the scene factory.
void RegisterMonsterComponents(engine::ComponentFactory& factory);

}  // namespace archipel
