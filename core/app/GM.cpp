#include "core/app/GM.h"

#include <nlohmann/json.hpp>

#include "core/app/Events.h"
#include "core/configs/GameConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemConfig.h"
#include "core/items/ItemIconsConfig.h"

namespace archipel {

namespace {
const bool gMRegistered = [] {
    engine::Engine::AddStaticReset(&GM::ResetStatic);
    return true;
}();
}  // namespace

void GM::ResetStatic() {
    (void)gMRegistered;
    Camera = nullptr;
    buildingMode_ = BuildingMode::Default;
}

void GM::SetBuildingMode(BuildingMode mode) {
    buildingMode_ = mode;
    Events::OnBuildingModeChanged.Raise();
}

void GM::OnEnable() {
    auto* registry = MasterConfig::Current();
    itemsConfig = registry ? registry->Get<ItemIconsConfig>() : nullptr;
}

ItemConfig* GM::SoftCurrencyConfig() const {
    auto* registry = MasterConfig::Current();
    return registry ? registry->Get<ItemConfig>(softCurrencyConfig) : nullptr;
}

ItemConfig* GM::HardCurrencyConfig() const {
    auto* registry = MasterConfig::Current();
    return registry ? registry->Get<ItemConfig>(hardCurrencyConfig) : nullptr;
}

GameConfig* GM::GetGameConfig() {
    auto* registry = MasterConfig::Current();
    return registry ? registry->Get<GameConfig>() : nullptr;
}

}  // namespace archipel
