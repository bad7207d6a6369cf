#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// The research windows: the tree panel and its nodes, the popup of one research, the upgrade
// list and its slots, and the material list.
void RegisterResearchComponents(engine::ComponentFactory& factory);

}  // namespace archipel
