#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// The production objects of the island scenes and templates.
void RegisterGeneratorComponents(engine::ComponentFactory& factory);

}  // namespace archipel
