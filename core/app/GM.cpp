#include "core/app/GM.h"

#include <nlohmann/json.hpp>

#include "core/app/Events.h"

namespace archipel {

namespace {
const bool registered = [] {
    engine::Engine::AddStaticReset(&GM::ResetStatic);
    return true;
}();
}  // namespace

void GM::ResetStatic() {
    (void)registered;
    Camera = nullptr;
    buildingMode_ = BuildingMode::Default;
}

void GM::SetBuildingMode(BuildingMode mode) {
    buildingMode_ = mode;
    Events::OnBuildingModeChanged.Raise();
}

void GM::Load(const nlohmann::json& fields) {
    levelMain = fields.value("levelMain", levelMain);
    levelMap = fields.value("levelMap", levelMap);
    levelArena = fields.value("levelArena", levelArena);
}

}  // namespace archipel
