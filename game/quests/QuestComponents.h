#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// Makes the quest window and its badge known to the scene factory.
void RegisterQuestComponents(engine::ComponentFactory& factory);

}  // namespace archipel
