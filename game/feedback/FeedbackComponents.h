#pragma once

namespace archipel {
namespace engine {
class ComponentFactory;
}

// The components that answer the player's actions with floating amounts, flights and refusals.
void RegisterFeedbackComponents(engine::ComponentFactory& factory);

}  // namespace archipel
