#pragma once

namespace archipel::engine {
class ComponentFactory;
}

namespace archipel {

// The reward and feedback components a scene document can name.
void RegisterRewardComponents(engine::ComponentFactory& factory);

}  // namespace archipel
