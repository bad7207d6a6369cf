/*
 * Keeps count of the owned copies of each ship and answers which ships are free, which are out and
 * how much crew the latter hold.
 */
#include "game/expeditions/ShipManager.h"

#include "core/app/Events.h"

namespace archipel {

bool ShipManager::AddNewShip(uint64_t id) {
    Ship* ship = GetData(id);
    if (!ship) return false;
    ship->amount += 1;
    Events::OnShipsChanged.Raise();
    return true;
}

std::vector<Ship*> ShipManager::GetAvailable() {
    std::vector<Ship*> out;
    for (auto& [id, ship] : datas)
        if (ship.IsActive() && !ship.IsOnExpedition() && ship.Config()) out.push_back(&ship);
    return out;
}

std::vector<Ship*> ShipManager::GetOnExpedition() {
    std::vector<Ship*> out;
    for (auto& [id, ship] : datas)
        if (ship.IsOnExpedition()) out.push_back(&ship);
    return out;
}

// Counts a ship once however many copies are owned: two ships out that need 10 and 15 give 25.
int32_t ShipManager::GetActiveCrewCount() {
    int32_t crew = 0;
    for (auto& [id, ship] : datas)
        if (ship.IsOnExpedition())
            if (const auto* config = ship.Config()) crew += config->requiredCrew;
    return crew;
}

}  // namespace archipel
