/*
 * Registers GeneratorsMainConfig, the shared settings that GeneratorsManager later fetches from
 * MasterConfig by type.
 */
#include "game/generators/GeneratorKinds.h"

#include "core/configs/MasterConfig.h"
#include "game/generators/GeneratorsMainConfig.h"

namespace archipel {

void RegisterGeneratorKinds(ConfigKinds& kinds) {
    kinds.Register<GeneratorsMainConfig>();
}

}  // namespace archipel
