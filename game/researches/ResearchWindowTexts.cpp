/*
 * Gives the research windows one place to reach the current player's records and the icon texts of
 * items. Each call looks up the player and the icon configuration afresh, so nothing here goes
 * stale when either is replaced.
 */
#include "game/researches/ResearchWindowTexts.h"

#include "core/app/App.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/save/Player.h"
#include "game/researches/ResearchManager.h"

namespace archipel {

namespace {
const ItemIconsConfig* Icons() {
    const auto* registry = MasterConfig::Current();
    return registry ? registry->Get<ItemIconsConfig>() : nullptr;
}
}  // namespace

ResearchManager* ResearchWindowTexts::Manager() {
    return App::Player ? &App::Player->researches : nullptr;
}

Research* ResearchWindowTexts::Record(uint64_t researchID) {
    ResearchManager* manager = Manager();
    if (!manager) return nullptr;
    auto it = manager->datas.find(researchID);
    // A record without a bound config counts as missing, so callers may use Config() on a non-null
    // result.
    return it == manager->datas.end() || !it->second.Config() ? nullptr : &it->second;
}

std::string ResearchWindowTexts::IconText(uint64_t item) {
    const auto* icons = Icons();
    return icons ? icons->GetIconText(item) : std::string();
}

std::string ResearchWindowTexts::SpriteOf(uint64_t item) {
    const auto* icons = Icons();
    return ItemIconsConfig::SpriteText(icons ? icons->GetItemSpriteIndex(item) : 0);
}

}  // namespace archipel
