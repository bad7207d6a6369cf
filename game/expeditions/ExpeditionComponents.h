#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// Makes the expedition windows known to the scene factory.
void RegisterExpeditionComponents(engine::ComponentFactory& factory);

}  // namespace archipel
