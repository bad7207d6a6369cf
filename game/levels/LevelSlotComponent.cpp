#include "game/levels/LevelSlotComponent.h"

#include <nlohmann/json.hpp>

#include "game/levels/LevelManager.h"

namespace archipel {

void LevelSlotComponent::Load(const nlohmann::json& fields) {
    biome = static_cast<::archipel::Biome>(fields.value("biome", static_cast<int32_t>(biome)));
    landConfig = fields.value("landConfig", landConfig);
    requiredSlos = fields.value("requiredSlos", requiredSlos);
}

void LevelSlotComponent::Awake() {
    slotIndex = 0;
    if (auto* parent = gameObject().Parent()) {
        const auto& siblings = parent->Children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == &gameObject()) slotIndex = static_cast<int32_t>(i);
    }
    LevelManager::AddSlotComponent(this);
}

void LevelSlotComponent::OnDestroy() {
    LevelManager::RemoveSlotComponent(this);
}

}  // namespace archipel
