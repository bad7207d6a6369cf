#pragma once

namespace archipel {

// Registers the tutorial's requirement kinds (a tutorial completed, a tutorial step reached) that
// content may name in a list of requirements.
void RegisterTutorialKinds();

}  // namespace archipel
