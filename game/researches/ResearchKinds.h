#pragma once

namespace archipel {

// Registers the research's requirement kind (a research completed) that content may name in a
// list of requirements.
void RegisterResearchKinds();

}  // namespace archipel
