#pragma once

namespace archipel {

namespace engine {
class ComponentFactory;
}

// Registers the tutorial's requirement kinds (a tutorial completed, a tutorial step reached) and
// its step kinds, which content may name.
void RegisterTutorialKinds();
// The tutorial's scene components: the helper naming the initial tutorial, the pointer widget and
// the quest-giver dialog.
void RegisterTutorialComponents(engine::ComponentFactory& factory);

}  // namespace archipel
