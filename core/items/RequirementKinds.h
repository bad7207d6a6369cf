#pragma once

namespace archipel {

// Registers every requirement kind that content may name in a list of requirements.
void RegisterRequirementKinds();

}  // namespace archipel
