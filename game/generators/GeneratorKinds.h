#pragma once

namespace archipel {

class ConfigKinds;

// Registers the production configuration kinds that the game kinds do not already name.
void RegisterGeneratorKinds(ConfigKinds& kinds);

}  // namespace archipel
