/*
 * Adds the localisation's scene components and configuration kinds to the registries passed in.
 */
#include "core/language/LanguageModule.h"

#include "core/language/Lang.h"
#include "core/language/LanguageConfig.h"
#include "core/language/LanguageTemplate.h"
#include "core/language/UICurrentLanguageIcon.h"
#include "core/language/UILanguagePopup.h"
#include "core/language/UITranslate.h"

namespace archipel {

void RegisterLanguageComponents(engine::ComponentFactory& factory) {
    factory.Register<Lang>();
    factory.Register<UITranslate>();
    factory.Register<UICurrentLanguageIcon>();
    factory.Register<UILanguagePopup>();
}

// Lang.cpp keeps its own registration of these kinds for the language document, so a change here
// does not reach it.
void RegisterLanguageKinds(ConfigKinds& kinds) {
    kinds.Register<LanguageTemplate>();
    kinds.Register<LanguageConfig>();
}

}  // namespace archipel
