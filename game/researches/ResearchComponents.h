#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// The research windows: the tree panel, the popup of one research and the upgrade list.
void RegisterResearchComponents(engine::ComponentFactory& factory);

}  // namespace archipel
