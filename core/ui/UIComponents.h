#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// The interface components scenes may name: windows, their manager, animations and buttons, the
// canvas models, the world-space markers and the cloud transition. Also makes windows read their open
// requirements with the requirement kinds (which RegisterRequirementKinds registers).
void RegisterUIComponents(engine::ComponentFactory& factory);

}  // namespace archipel
