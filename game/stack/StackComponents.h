#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// The storage's scene components: the storage building, its windows (stock list, upgrade, top-bar
// counter), the sell panel and the full markers.
void RegisterStackComponents(engine::ComponentFactory& factory);

}  // namespace archipel
