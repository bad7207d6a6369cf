#pragma once

#include "core/configs/MasterConfig.h"
#include "engine/ComponentFactory.h"

namespace archipel {

// The scene components of localisation: Lang, UITranslate, UICurrentLanguageIcon, UILanguagePopup.
void RegisterLanguageComponents(engine::ComponentFactory& factory);
// The localisation configuration kinds: LanguageTemplate, LanguageConfig.
void RegisterLanguageKinds(ConfigKinds& kinds);

}  // namespace archipel
