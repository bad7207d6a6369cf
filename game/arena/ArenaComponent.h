#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/ui/WindowID.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/arena/UnitTeam.h"

namespace archipel {

struct BattleScenario;
class BattleScenariosConfig;
class UnitController;

// One arena battle on the arena's island: the player's ready units wait to be deployed by taps on
// the spawn area, the scenario's enemy squad stands opposite, and the round ends as soon as one
// side has no unit left on the field. Player units that die are marked dead in their records; a
// win moves the player on to the next scenario. New for every battle.
//
// Authored (paths below the arena object): `spawnArea`, `enemySpawnArea`, `spawnTransform`,
// `helperArrow`.
class ArenaComponent : public engine::ComponentOf<ArenaComponent, MonoBase> {
public:
    // The most units one tap deploys (a 4 x 4 grid).
    static constexpr int32_t kMaxColumns = 4;

    static inline ArenaComponent* Instance = nullptr;
    // The scenario of the running battle; set by the switch to the arena, cleared on leaving.
    static inline const ::archipel::BattleScenario* BattleScenario = nullptr;

    std::string spawnArea = "SpawnArea";
    std::string enemySpawnArea = "EnemySide";
    std::string spawnTransform = "PlayerSide";
    std::string helperArrow = "HelperArrow";
    // How close the camera comes (the view's half height in world units).
    float cameraZoom = 24.f;

    // --- run time
    // Ready units not yet deployed, in the collection's order.
    std::vector<uint64_t> playerUnitDatas;
    std::vector<UnitController*> spawnedUnits;
    // Kind id of every player unit killed, one entry per death.
    std::vector<uint64_t> lostUnitsTplIds;
    bool roundEnded = false;
    bool isWin = false;
    // The battle overlay, shown once the clouds have opened.
    WindowID arenaUI = WindowID::ArenaContainer;
    bool arenaUIShown = false;
    // Game seconds since the battle started.
    double battleTime = 0.0;
    // Set when the squad of the scenario could not be set up (named in the log).
    std::string setupError;
    Event<> OnSelectedUnitChanged{"Arena.OnSelectedUnitChanged"};

    uint64_t SelectedUnitTplID() const { return selectedUnitTplID; }
    void SetSelectedUnitTplID(uint64_t tplID);
    const std::vector<UnitController*>& SpawnedUnits() const { return spawnedUnits; }
    const std::vector<uint64_t>& PlayerUnitDatas() const { return playerUnitDatas; }

    // Deploys every undeployed unit of the selected kind around the tapped point (at most 16).
    void SpawnPlayerUnit(const engine::Vec3& position);
    // Where the i-th of n units of one tap stands; none beyond the grid.
    static bool GridCell(const engine::Vec3& tap, int32_t n, int32_t i, engine::Vec3& cell);
    void OnUnitKilled(UnitController& unit);
    int32_t UnitCount(UnitTeam team) const;
    void OnCloudsHided();
    // The undeployed units by kind, in order of first appearance: (kind id, count).
    std::vector<std::pair<uint64_t, int32_t>> UndeployedByKind() const;
    // The lost units by kind, in order of first appearance.
    std::vector<std::pair<uint64_t, int32_t>> LostByKind() const;

    static const BattleScenariosConfig* Scenarios();
    // Pays the outcome's rewards once (leaving the result popup); false when already paid or the
    // round has not ended.
    bool ClaimRewards();
    bool RewardsClaimed() const { return rewardsClaimed_; }

    template <class V>
    void Fields(V& v) {
        v("spawnArea", spawnArea);
        v("enemySpawnArea", enemySpawnArea);
        v("spawnTransform", spawnTransform);
        v("helperArrow", helperArrow);
        v("cameraZoom", cameraZoom);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void StartBattle();
    void SpawnEnemySquad();
    void EndRound(bool win);
    // Keeps the bodies of the field from standing on one point.
    void SeparateUnits();
    engine::GameObject* Child(const std::string& path) const;

    uint64_t selectedUnitTplID = 0;
    bool started_ = false;
    bool rewardsClaimed_ = false;
};

}  // namespace archipel
