#pragma once

#include <cstdint>

#include "core/app/Singleton.h"

namespace archipel {

class CameraController;

enum class BuildingMode : int32_t { Default = 0, Upgrade = 1 };

// The gameplay scene's game manager: the scene-set references and ids, and the building mode.
class GM : public Singleton<GM> {
public:
    // island template ids, set in the scene
    uint64_t levelMain = 0;
    uint64_t levelMap = 0;
    uint64_t levelArena = 0;

    uint64_t LevelMain() const { return levelMain; }
    uint64_t LevelMap() const { return levelMap; }

    static inline CameraController* Camera = nullptr;
    // A development switch that only acts inside an editor; there is none here.
    static inline bool IsLoadingPanelSkipped = true;

    static BuildingMode GetBuildingMode() { return buildingMode_; }
    static void SetBuildingMode(BuildingMode mode);

    void Load(const nlohmann::json& fields) override;
    static void ResetStatic();

private:
    static inline BuildingMode buildingMode_ = BuildingMode::Default;
};

}  // namespace archipel
