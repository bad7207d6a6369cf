/*
 * Registers the configuration types and then calls each module's own registration, so that content
 * files can refer to those kinds by name. It has to run before such content is read, since a kind
 * can be resolved only once it is registered.
 */
#include "core/app/ContentKinds.h"
#include "core/ui/UIKinds.h"
#include "game/generators/GeneratorKinds.h"
#include "game/generators/OfflineIncomeKinds.h"

#include "core/audio/AudioModule.h"
#include "core/configs/BiomesConfig.h"
#include "core/configs/GameConfig.h"
#include "core/configs/LevelsConfig.h"
#include "core/configs/NameListConfig.h"
#include "core/configs/PlayerNamesConfig.h"
#include "core/items/ItemKinds.h"
#include "core/items/RequirementKinds.h"
#include "core/language/LanguageModule.h"
#include "game/GameKinds.h"
#include "game/researches/ResearchKinds.h"
#include "game/stack/StackData.h"
#include "game/tutorial/TutorialKinds.h"

namespace archipel {

void RegisterContentKinds(ConfigKinds& kinds) {
    // A new configuration type needs a line here or in one of the module functions below.
    kinds.Register<GameConfig>();
    kinds.Register<LevelsConfig>();
    kinds.Register<BiomesConfig>();
    kinds.Register<NameListConfig>();
    kinds.Register<PlayerNamesConfig>();
    RegisterItemKinds(kinds);
    // The inventory keeps the storage's record.
    StackData::Install();
    // This call and the next two take no registry, so nothing they add passes through the `kinds`
    // argument.
    RegisterRequirementKinds();
    RegisterTutorialKinds();
    RegisterResearchKinds();
    RegisterLanguageKinds(kinds);
    RegisterAudioKinds(kinds);
    RegisterGameKinds(kinds);
    RegisterGeneratorKinds(kinds);
    RegisterOfflineIncomeKinds(kinds);
    RegisterUIKinds(kinds);
}

}  // namespace archipel
