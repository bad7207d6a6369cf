#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// The production objects of the island scenes and templates, and the offline-income window.
void RegisterGeneratorComponents(engine::ComponentFactory& factory);

}  // namespace archipel
