#pragma once

namespace archipel {

// Registers the requirement kinds of the framework (none, items held, a window open or closed) that
// content may name in a list of requirements; the features register their own kinds.
void RegisterRequirementKinds();

}  // namespace archipel
