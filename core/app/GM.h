#pragma once

#include <cstdint>

#include "core/app/Singleton.h"
#include "engine/Math.h"

namespace archipel {

class CameraController;
class GameConfig;
class ItemConfig;
class ItemIconsConfig;
class MiniGameMonsterFight;
class MiniRewardsManager;
class ParticleToTarget;
class SeagullComponent;
class ShipPassage;

enum class BuildingMode : int32_t { Default = 0, Upgrade = 1, Sell = 2 };

// The gameplay scene's game manager: the scene-set references and ids, and the building mode.
class GM : public Singleton<GM> {
public:
    // island template ids, set in the scene
    uint64_t levelMain = 0;
    uint64_t levelMap = 0;
    uint64_t levelArena = 0;

    // the two currencies, set in the scene (the same kinds the icons configuration names)
    uint64_t softCurrencyConfig = 0;
    uint64_t hardCurrencyConfig = 0;
    // looked up each time the manager is enabled
    ItemIconsConfig* itemsConfig = nullptr;

    uint64_t LevelMain() const { return levelMain; }
    uint64_t LevelMap() const { return levelMap; }
    ItemConfig* SoftCurrencyConfig() const;
    ItemConfig* HardCurrencyConfig() const;
    ItemIconsConfig* ItemsConfig() const { return itemsConfig; }
    static GameConfig* GetGameConfig();

    // --- the world components of the gameplay scene and its island, each of which registers
    // itself when it is created; nothing while the scene holds none.
    // The currency flight that carries paid-out currency to its counter.
    static ParticleToTarget* RewardTweener();
    static MiniRewardsManager* MiniRewards();
    static SeagullComponent* Seagull();
    static archipel::ShipPassage* ShipPassage();
    static MiniGameMonsterFight* Monster();
    // Where flying soft currency, hard currency and experience land: the screen points of their
    // counters, as the interface last placed them (the origin without a currency flight).
    static engine::Vec3 SoftCurrencyTopTransform();
    static engine::Vec3 HardCurrencyTopTransform();
    static engine::Vec3 ExpCurrencyTopTransform();

    static inline CameraController* Camera = nullptr;
    // A development switch that only acts inside an editor; there is none here.
    static inline bool IsLoadingPanelSkipped = true;

    // --- island switches, each hidden behind the cloud transition
    // The caption of the clouds while an arena battle is found.
    static constexpr const char* kSearchingText = "Searching for oponent...";
    // Goes to the arena for the next battle scenario. With `checkUnits`, a player whose trained
    // units are all missing (none alive, or any dead) gets the missing-units popup instead. When
    // no scenario is left to fight, says so and stays. False when the switch did not start.
    static bool OpenArena(bool checkUnits = true);
    // Back from the arena to the home island.
    static bool OpenMain();
    // Move the camera to the storage (the port) and open its window; nothing without one.
    static bool GoToStackAndOpen();
    static bool GoToPortAndOpen();
    // A switch of island is under way (from covering to uncovering).
    static bool IsSwitching() { return switching_; }

    static BuildingMode GetBuildingMode() { return buildingMode_; }
    static void SetBuildingMode(BuildingMode mode);

    template <class V>
    void Fields(V& v) {
        v("softCurrencyConfig", softCurrencyConfig);
        v("hardCurrencyConfig", hardCurrencyConfig);
        v("levelMain", levelMain);
        v("levelMap", levelMap);
        v("levelArena", levelArena);
    }
    static void ResetStatic();

protected:
    void OnEnable() override;

private:
    static inline BuildingMode buildingMode_ = BuildingMode::Default;
    static inline bool switching_ = false;
};

}  // namespace archipel
