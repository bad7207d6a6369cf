#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// The building window, its tab and rows, the new-building notice and the screen toast.
void RegisterBuildingWindowComponents(engine::ComponentFactory& factory);

}  // namespace archipel
