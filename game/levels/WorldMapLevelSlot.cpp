/*
 * Finds the map's places in the running engine and switches each one between its locked and
 * unlocked child objects, according to the player's levels.
 */
#include "game/levels/WorldMapLevelSlot.h"

#include "core/app/App.h"
#include "core/app/GM.h"
#include "core/save/Player.h"
#include "engine/Engine.h"

namespace archipel {

std::vector<WorldMapLevelSlot*> WorldMapLevelSlot::All() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->FindObjectsOfType<WorldMapLevelSlot>() : std::vector<WorldMapLevelSlot*>{};
}

// Without a player every place counts as locked.
bool WorldMapLevelSlot::IsUnlocked() const {
    return App::Player && App::Player->levels.IsLevelUnlocked(levelTplID);
}

void WorldMapLevelSlot::OnEnable() {
    Refresh();
}

void WorldMapLevelSlot::Refresh() {
    const bool unlocked = IsUnlocked();
    // An empty path or a child that isn't found is skipped, so a place may have just one of the
    // looks.
    if (auto* part = contentUnlocked.empty() ? nullptr : gameObject().Find(contentUnlocked))
        part->SetActive(unlocked);
    if (auto* part = contentLocked.empty() ? nullptr : gameObject().Find(contentLocked))
        part->SetActive(!unlocked);
}

void WorldMapLevelSlot::OnClick() {
    GM::OpenArena();
}

}  // namespace archipel
