#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// The research windows: the tree panel and the popup of one research.
void RegisterResearchComponents(engine::ComponentFactory& factory);

}  // namespace archipel
