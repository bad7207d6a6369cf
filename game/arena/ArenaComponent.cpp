/*
 * Runs one arena battle from the first enable to the payout of its rewards. The start gathers the
 * ids of the player's ready units and places the enemy squad, so BattleScenario has to be set
 * before that. Each tap then moves the units of the selected kind out of playerUnitDatas and puts
 * their bodies into spawnedUnits, the list that the end of the round and the spacing of bodies
 * both work on. A death takes its body off that list, and once a side has none left the result is
 * stored, the popup opens and ClaimRewards can pay.
 */
#include "game/arena/ArenaComponent.h"

#include <algorithm>
#include <cmath>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/arena/BattleHelper.h"
#include "game/arena/BattleScenariosConfig.h"
#include "game/arena/UnitController.h"
#include "game/arena/UnitManager.h"
#include "game/arena/UnitSquadComponent.h"
#include "game/rewards/AnalConsts.h"
#include "game/rewards/UIRewardPopup.h"

namespace archipel {

namespace {
// Bodies closer than this on the ground are pushed apart.
constexpr float kUnitSpacing = 0.9f;

// The running battle's scenario points into the content of one run: a run that ends in the middle
// of a battle (a restart, a quit) leaves nothing of it to the next run, whose content is another.
const bool arenaComponentRegistered = [] {
    engine::Engine::AddStaticReset([] {
        ArenaComponent::BattleScenario = nullptr;
        ArenaComponent::Instance = nullptr;
    });
    return true;
}();

template <class List>
std::vector<std::pair<uint64_t, int32_t>> CountByKind(const List& kinds) {
    // A linear search instead of a map keeps the order of first appearance: kinds 7, 3, 7 give (7,
    // 2), (3, 1).
    std::vector<std::pair<uint64_t, int32_t>> out;
    for (uint64_t kind : kinds) {
        auto it = std::find_if(out.begin(), out.end(), [kind](const auto& e) { return e.first == kind; });
        if (it == out.end())
            out.emplace_back(kind, 1);
        else
            ++it->second;
    }
    return out;
}

// The arena keeps unit ids and looks the record up at each use, so a record that has left the
// collection shows up as null instead of a dangling pointer.
UnitData* UnitRecord(uint64_t id) {
    if (!App::Player) return nullptr;
    auto& datas = App::Player->units.datas;
    auto it = datas.find(id);
    return it == datas.end() ? nullptr : &it->second;
}
}  // namespace

const BattleScenariosConfig* ArenaComponent::Scenarios() {
    (void)arenaComponentRegistered;
    const auto* registry = MasterConfig::Current();
    return registry ? registry->Get<BattleScenariosConfig>() : nullptr;
}

engine::GameObject* ArenaComponent::Child(const std::string& path) const {
    return path.empty() ? nullptr : gameObject().Find(path);
}

void ArenaComponent::OnEnable() {
    Instance = this;
    // Enabling the arena again does not restart the battle: started_ is never set back.
    if (!started_) StartBattle();
}

void ArenaComponent::OnDisable() {
    // Another arena may have taken Instance over in the meantime; its entry must stay.
    if (Instance == this) Instance = nullptr;
}

void ArenaComponent::SetSelectedUnitTplID(uint64_t tplID) {
    selectedUnitTplID = tplID;
    OnSelectedUnitChanged.Raise();
}

void ArenaComponent::StartBattle() {
    started_ = true;
    roundEnded = false;
    lostUnitsTplIds.clear();
    spawnedUnits.clear();
    playerUnitDatas.clear();
    if (App::Player)
        for (UnitData* unit : App::Player->units.ReadyUnits()) playerUnitDatas.push_back(unit->ID());
    if (auto* area = Child(spawnArea)) area->SetActive(true);
    if (!playerUnitDatas.empty()) {
        if (const UnitData* first = UnitRecord(playerUnitDatas.front())) SetSelectedUnitTplID(first->templateID);
    }
    SpawnEnemySquad();
}

void ArenaComponent::SpawnEnemySquad() {
    if (!BattleScenario) {
        // Without a squad the battle stays open: the end of the round is only tested when a unit
        // is killed.
        setupError = "there is no battle scenario";
        Log::Err("[Arena] " + setupError);
        return;
    }
    std::string error;
    auto tmpl = engine().LoadTemplate(BattleScenario->enemySquad, &error);
    if (!tmpl) {
        setupError = "the enemy squad " + BattleScenario->enemySquad + " is missing: " + error;
        Log::Err("[Arena] " + setupError);
        return;
    }
    engine::GameObject* parent = Child(enemySpawnArea);
    engine::GameObject& squad = engine().Instantiate(*tmpl, parent ? parent : &gameObject());
    // The squad stands at its authored parent, or at the arena itself when that path finds
    // nothing.
    squad.transform().SetPosition(parent ? parent->transform().Position() : Position());
    const auto* squadComponent = squad.GetComponent<UnitSquadComponent>();
    const UnitConfig* kind = squadComponent ? squadComponent->unitConfig.Get() : nullptr;
    std::vector<UnitController*> bodies;
    squad.GetComponentsInChildren(bodies, true);
    for (UnitController* body : bodies) {
        // Enemies have no record in the player's collection, hence the null.
        body->OnSpawn(nullptr, UnitTeam::Enemy);
        if (kind) body->OverrideStats(squadComponent->SquadStats(kind->stats));
        spawnedUnits.push_back(body);
    }
    // Raised only after the whole squad is listed, so a listener that looks at spawnedUnits sees
    // all of it.
    for (UnitController* body : bodies) Events::OnUnitSpawned.Raise(*body);
}

bool ArenaComponent::GridCell(const engine::Vec3& tap, int32_t n, int32_t i, engine::Vec3& cell) {
    const int32_t columns = std::min(n, kMaxColumns);
    const int32_t rows = std::min(n, kMaxColumns);
    // With n = 0 this returns before the division by rows below.
    if (i < 0 || i >= columns * rows) return false;
    // Column by column, each filled from row 0 upwards.
    const int32_t c = i / rows;
    const int32_t r = i % rows;
    // Cells are 2 units apart. For n = 5 the grid is 4 x 4: unit 0 stands at (-4, -4) from the tap
    // in x and z, unit 3 at (-4, 2), and unit 4 opens the next column at (-2, -4).
    cell = {tap.x - static_cast<float>(columns) + 2.f * static_cast<float>(c), 1.f,
            tap.z - static_cast<float>(rows) + 2.f * static_cast<float>(r)};
    return true;
}

void ArenaComponent::SpawnPlayerUnit(const engine::Vec3& position) {
    // After the end nothing joins: its deaths would count for nobody.
    if (playerUnitDatas.empty() || roundEnded) return;
    std::vector<uint64_t> group;
    // Walks from the back so that an erase shifts only entries already visited. The index is
    // signed so that it can pass below 0 and end the loop; the group comes out in reverse order.
    for (auto i = static_cast<int64_t>(playerUnitDatas.size()) - 1; i >= 0; --i) {
        const auto at = static_cast<size_t>(i);
        const UnitData* unit = UnitRecord(playerUnitDatas[at]);
        if (unit && unit->templateID != selectedUnitTplID) continue;
        // A record gone from the collection is dropped with the group.
        if (unit) group.push_back(playerUnitDatas[at]);
        playerUnitDatas.erase(playerUnitDatas.begin() + i);
    }
    // The whole group has left playerUnitDatas by now: of 20 units 16 get a cell, and a later tap
    // cannot deploy the other 4.
    const auto n = static_cast<int32_t>(group.size());
    std::vector<UnitController*> placed;
    for (int32_t i = 0; i < n; ++i) {
        engine::Vec3 cell;
        // Beyond the grid the rest of the kind sits this battle out, alive and ready.
        if (!GridCell(position, n, i, cell)) break;
        const UnitData* unit = UnitRecord(group[static_cast<size_t>(i)]);
        const UnitConfig* config = unit ? unit->Config() : nullptr;
        if (!config) continue;
        std::string error;
        auto tmpl = engine().LoadTemplate(config->prefab, &error);
        if (!tmpl) {
            Log::Err("[Arena] Missing unit body " + config->prefab + ": " + error);
            continue;
        }
        engine::GameObject* parent = Child(spawnTransform);
        engine::GameObject& body = engine().Instantiate(*tmpl, parent ? parent : &gameObject());
        body.transform().SetPosition(cell);
        auto* controller = body.GetComponent<UnitController>();
        if (!controller) {
            Log::Err("[Arena] The unit body " + config->prefab + " has no UnitController");
            // Destroyed before it is listed: a body without a controller could neither be counted
            // nor killed.
            engine().Destroy(body);
            continue;
        }
        controller->OnSpawn(unit, UnitTeam::Player);
        spawnedUnits.push_back(controller);
        placed.push_back(controller);
    }
    for (UnitController* controller : placed) Events::OnUnitSpawned.Raise(*controller);
    if (auto* arrow = Child(helperArrow)) arrow->SetActive(false);
    if (!playerUnitDatas.empty()) {
        if (const UnitData* first = UnitRecord(playerUnitDatas.front())) SetSelectedUnitTplID(first->templateID);
    } else {
        // The last kind is deployed and the selection keeps its old value; the event still tells
        // listeners that the waiting units have changed.
        OnSelectedUnitChanged.Raise();
    }
}

void ArenaComponent::OnUnitKilled(UnitController& unit) {
    // A death after the end (a shot still in flight) changes nothing.
    if (roundEnded) return;
    // Off the list before the sides are counted below, and before the body is destroyed, as
    // SeparateUnits uses every pointer in it.
    std::erase(spawnedUnits, &unit);
    if (unit.Team() == UnitTeam::Player) {
        if (UnitData* record = unit.GetUnitData()) {
            lostUnitsTplIds.push_back(record->templateID);
            record->isDead = true;
        }
    }
    // Listeners run before the Destroy call, so they can still read the unit.
    Events::OnUnitKilled.Raise(unit);
    engine().Destroy(unit.gameObject());

    // Only bodies on the field count. Units still waiting to be deployed do not keep the round
    // open, and if both sides are empty it is a loss.
    int32_t players = 0;
    int32_t enemies = 0;
    for (const UnitController* u : spawnedUnits) (u->unitDataID != 0 ? players : enemies) += 1;
    if (players != 0 && enemies != 0) return;
    EndRound(players != 0);
}

void ArenaComponent::EndRound(bool win) {
    // Both flags are set before the popup opens, since ClaimRewards depends on them.
    roundEnded = true;
    isWin = win;
    if (App::Player) {
        Player& player = *App::Player;
        // The count includes this fight when FightCompleted is called, and is cleared after it.
        // Starting from 0, two losses and a win make it 3 at that call, then 0 for the next
        // scenario.
        player.battleSquadFightCount += 1;
        if (win) {
            player.battleScenarioIndex += 1;
            AnalConsts::FightCompleted();
            player.battleSquadFightCount = 0;
        }
    }
    if (auto* windows = WindowManager::Instance())
        windows->Open(win ? WindowID::ArenaWinPopup : WindowID::ArenaLosePopup);
}

bool ArenaComponent::ClaimRewards() {
    if (!roundEnded || rewardsClaimed_) return false;
    // Set before anything is granted, so a second call pays nothing. The claim is also used up
    // when there is no config or scenario to pay from.
    rewardsClaimed_ = true;
    const auto* config = Scenarios();
    if (!config || !BattleScenario) return true;
    std::vector<const Reward*> rewards;
    for (const auto& reward : config->RewardsFor(*BattleScenario, isWin).rewards)
        if (reward) rewards.push_back(reward.get());
    UIRewardPopup::GrantNow(rewards);
    return true;
}

int32_t ArenaComponent::UnitCount(UnitTeam team) const {
    return static_cast<int32_t>(
        std::count_if(spawnedUnits.begin(), spawnedUnits.end(), [team](const UnitController* u) { return u->Team() == team; }));
}

void ArenaComponent::OnCloudsHided() {
    arenaUIShown = true;
    // An overlay that is already open is left alone, so a repeated call does not open a second
    // one.
    if (auto* windows = WindowManager::Instance())
        if (!windows->IsOpened(arenaUI)) windows->Open(arenaUI);
}

std::vector<std::pair<uint64_t, int32_t>> ArenaComponent::UndeployedByKind() const {
    std::vector<uint64_t> kinds;
    // Ids whose record is gone are not counted.
    for (uint64_t id : playerUnitDatas)
        if (const UnitData* unit = UnitRecord(id)) kinds.push_back(unit->templateID);
    return CountByKind(kinds);
}

std::vector<std::pair<uint64_t, int32_t>> ArenaComponent::LostByKind() const {
    return CountByKind(lostUnitsTplIds);
}

void ArenaComponent::Update() {
    battleTime += engine().Time().deltaTime;
}

void ArenaComponent::LateUpdate() {
    SeparateUnits();
}

void ArenaComponent::SeparateUnits() {
    const size_t n = spawnedUnits.size();
    for (size_t i = 0; i < n; ++i) {
        UnitController* a = spawnedUnits[i];
        for (size_t j = i + 1; j < n; ++j) {
            UnitController* b = spawnedUnits[j];
            // Read afresh for each pair, because an earlier pair may have moved either body.
            // Height is ignored, and both teams are treated alike.
            engine::Vec3 pa = a->Position();
            engine::Vec3 pb = b->Position();
            float dx = pa.x - pb.x;
            float dz = pa.z - pb.z;
            const float d = std::sqrt(dx * dx + dz * dz);
            if (d >= kUnitSpacing) continue;
            if (d > 1e-4f) {
                dx /= d;
                dz /= d;
            } else {
                // On one point: a direction of their places in the list, the same in every run.
                const float angle = static_cast<float>(i * 7 + j) * 0.7853982f;
                // Bodies 0 and 1 on one point part along 45 degrees; dividing by their distance
                // would have given no direction.
                dx = std::cos(angle);
                dz = std::sin(angle);
            }
            // Each body takes half of the missing distance: at 0.5 apart both move 0.2 and end 0.9
            // apart. A push can bring a body close to one handled earlier, which is left to the
            // next frame.
            const float push = (kUnitSpacing - d) * 0.5f;
            pa.x += dx * push;
            pa.z += dz * push;
            pb.x -= dx * push;
            pb.z -= dz * push;
            a->transform().SetPosition(pa);
            b->transform().SetPosition(pb);
        }
    }
}

}  // namespace archipel
