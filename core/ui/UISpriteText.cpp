/*
 * Answers item icon questions for labels from the current registry's icons configuration. The
 * configuration is looked up again on each call and nothing is cached, so a replaced registry
 * takes effect at once.
 */
#include "core/ui/UISpriteText.h"

#include "core/app/GM.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "engine/Engine.h"

namespace archipel {

const ItemIconsConfig* UISpriteText::Icons() {
    const auto* registry = MasterConfig::Current();
    return registry ? registry->Get<ItemIconsConfig>() : nullptr;
}

int32_t UISpriteText::Index(uint64_t itemID) {
    const auto* icons = Icons();
    return icons ? icons->GetItemSpriteIndex(itemID) : 0;
}

uint64_t UISpriteText::SoftCurrencyID() {
    // An id of 0 counts as unset and falls through to the game manager.
    if (const auto* icons = Icons(); icons && icons->SoftCurrency.id != 0) return icons->SoftCurrency.id;
    // The game manager is only looked for: asking for its instance would make one.
    if (auto* engine = engine::Engine::CurrentOrNull())
        if (auto* gm = engine->FindObjectOfType<GM>(true)) return gm->softCurrencyConfig;
    return 0;
}

}  // namespace archipel
