#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// The storage's scene components: the storage building, its windows (stock list, upgrade, top-bar
// counter), the sell panel, the full markers and the world-space icon they use; and the
// offline-income window.
void RegisterStackComponents(engine::ComponentFactory& factory);

}  // namespace archipel
