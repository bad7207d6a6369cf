// The console's army commands: units, barrack training and the arena battle.
#include <fmt/format.h>

#include "apps/archipel/console/Console.h"
#include "core/app/App.h"
#include "core/app/GM.h"
#include "core/common/CommandArgs.h"
#include "core/configs/ConfigResolver.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/UIClouds.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/BattleScenariosConfig.h"
#include "game/arena/UnitController.h"
#include "game/arena/UnitManager.h"
#include "game/arena/UIResultPopup.h"
#include "game/generators/BarrackActions.h"
#include "game/generators/GeneratorsManager.h"

namespace archipel {

namespace {

using Json = Console::Json;
using Args = Console::Args;

// How long an island switch may take before the command gives up.
constexpr double kSwitchSeconds = 10.0;

// Shared entry check of the army handlers, so that the rest of each can use the player record
// without testing it.
Player& ArmyPlayer() {
    if (!App::Player) throw CommandError("there is no player");
    return *App::Player;
}

Json StatsJson(const UnitStats& s) {
    return Json{{"health", s.health}, {"damage", s.damage}, {"range", s.range}, {"attackSpeed", s.attackSpeed},
                {"moveSpeed", s.moveSpeed}};
}

// The barrack and slot that hold a unit; none for a unit of no barrack.
Generator* BarrackOf(Player& player, uint64_t unitID, int32_t& slot) {
    // Walks the unit slots of every generator, so the cost grows with all barracks. Empty slots
    // hold 0, so a unitID of 0 would match the first empty slot; callers pass the ID of a real
    // unit.
    for (auto& [id, generator] : player.generators.datas)
        for (const auto& [index, held] : generator.barracks.units)
            if (held == unitID) {
                // Written on a hit and otherwise left alone, which is why callers start slot at -1
                // and can report that value for a unit without a barrack.
                slot = index;
                return &generator;
            }
    return nullptr;
}

// "barrack" is the building's slot on the island and "slot" the place inside that barrack, the
// same two numbers that train takes as SLOT and UNITSLOT. Both are -1 for a unit in no barrack. A
// unit whose configuration is not found shows its template number as kind.
Json UnitJson(Player& player, UnitData& unit) {
    const UnitConfig* config = unit.Config();
    int32_t slot = -1;
    Generator* barrack = BarrackOf(player, unit.ID(), slot);
    return Json{{"id", unit.ID()},
                {"kind", config ? config->name : std::to_string(unit.templateID)},
                {"level", unit.level},
                {"dead", unit.isDead},
                {"trained", unit.IsTrained()},
                {"trainingLeft", unit.IsTrained() ? 0 : Epoch::Duration(unit.trainEndTimestamp)},
                {"barrack", barrack ? barrack->levelSlotIndex : -1},
                {"slot", slot},
                {"stats", StatsJson(unit.stats)}};
}

// The minimum of 1 shuts out 0, the value that marks an empty unit slot. The reference returned
// points into the player's own record, so changes made by an action show through it.
UnitData& RequireUnit(Player& player, const std::string& text) {
    const auto id = static_cast<uint64_t>(CommandArgs::Integer(text, "UNIT", 1));
    auto it = player.units.datas.find(id);
    if (it == player.units.datas.end()) throw CommandError(fmt::format("there is no unit {}", id));
    return it->second;
}

// Goes from building slot to building ID to generator, then asks the generator's configuration
// whether it is a barrack. The upper limit on SLOT keeps the cast to 32 bits from losing digits.
Generator& RequireBarrackAt(Player& player, const std::string& text) {
    const auto slot = static_cast<int32_t>(CommandArgs::Integer(text, "SLOT", 0, 1'000'000));
    LevelSlotData* data = player.levels.GetLevelSlotData(slot);
    if (!data || data->buildingDataID == 0) throw CommandError(fmt::format("slot {} holds no building", slot));
    auto it = player.generators.datas.find(data->buildingDataID);
    // The tests rely on their order: the iterator is compared with end before it is followed, and
    // the configuration is tested for null before isBarrack is read.
    if (it == player.generators.datas.end() || !it->second.Config() || !it->second.Config()->isBarrack)
        throw CommandError(fmt::format("the building in slot {} is not a barrack", slot));
    return it->second;
}

// Bridges the game's way of refusing, a result with a reason, to the console's, an exception. The
// game's own reason thus reaches the answer unchanged.
void RefuseUnlessDone(const ActionResult& result) {
    if (!result) throw CommandError(result.Reason());
}

ArenaComponent& RequireArena() {
    if (!ArenaComponent::Instance) throw CommandError("no battle is running: arena open first");
    return *ArenaComponent::Instance;
}

// Describes a unit on the field, which may have no record behind it: "unit" is then 0. A unit
// without a target gives an empty name.
Json FieldUnitJson(const UnitController& unit) {
    const UnitController* target = unit.target.Get();
    const UnitData* record = unit.GetUnitData();
    const engine::Vec3 p = unit.Position();
    return Json{{"name", unit.gameObject().Name()},
                {"team", unit.Team() == UnitTeam::Player ? "player" : "enemy"},
                {"unit", record ? record->ID() : 0},
                {"health", unit.Stats().health},
                {"maxHealth", unit.StartingStats().health},
                {"state", unit.StateName()},
                {"target", target ? target->gameObject().Name() : ""},
                {"position", Json{p.x, p.y, p.z}}};
}

Json ArenaJson(const ArenaComponent& arena) {
    Json players = Json::array();
    Json enemies = Json::array();
    // The conditional yields a reference to one of the two lists, so each unit is appended to its
    // own side's list and not to a copy.
    for (const UnitController* unit : arena.SpawnedUnits())
        (unit->Team() == UnitTeam::Player ? players : enemies).push_back(FieldUnitJson(*unit));
    Json undeployed = Json::array();
    // May be null; the kinds are then listed by number and the selected unit's name is left empty,
    // instead of the command failing.
    const auto* registry = MasterConfig::Current();
    for (const auto& [kind, count] : arena.UndeployedByKind()) {
        const UnitConfig* config = registry ? registry->Get<UnitConfig>(kind) : nullptr;
        undeployed.push_back({{"kind", config ? config->name : std::to_string(kind)}, {"count", count}});
    }
    // Remains JSON null until the round has ended, so a reader can tell a battle still running
    // from one that was lost.
    Json result = nullptr;
    if (arena.roundEnded) {
        Json lost = Json::array();
        for (const auto& [kind, count] : arena.LostByKind()) {
            const UnitConfig* config = registry ? registry->Get<UnitConfig>(kind) : nullptr;
            lost.push_back({{"kind", config ? config->name : std::to_string(kind)}, {"count", count}});
        }
        result = Json{{"win", arena.isWin}, {"lost", lost}, {"rewardsClaimed", arena.RewardsClaimed()}};
    }
    const UnitConfig* selected = registry ? registry->Get<UnitConfig>(arena.SelectedUnitTplID()) : nullptr;
    return Json{{"time", arena.battleTime},
                {"scenario", ArenaComponent::BattleScenario ? ArenaComponent::BattleScenario->enemySquad : ""},
                {"selected", selected ? selected->name : ""},
                {"undeployed", undeployed},
                {"players", players},
                {"enemies", enemies},
                {"roundEnded", arena.roundEnded},
                {"result", result}};
}

}  // namespace

// Drives the game in frames of 1/60 s until done() holds: 10 s allows 600 frames, 0.1 s allows 6.
// The condition is tested before each step, so no frame runs when it already holds, and once more
// at the end, so a condition met by the last frame still counts. The limit is in game frames, not
// in time on a real clock.
bool Console::RunUntil(const std::function<bool()>& done, double seconds) {
    auto& engine = host_->Engine();
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames && !done(); ++i) engine.Step(1.0 / 60.0);
    return done();
}

void Console::RegisterArenaCommands() {
    AddCommand("units", "units", "every unit: kind, level, stats, dead, training left and its barrack slot",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "units");
                   auto& player = ArmyPlayer();
                   Json list = Json::array();
                   for (auto& [id, unit] : player.units.datas) list.push_back(UnitJson(player, unit));
                   return Json{{"units", list},
                               {"ready", player.units.ReadyUnits().size()},
                               {"battleScenarioIndex", player.battleScenarioIndex},
                               {"battleSquadFightCount", player.battleSquadFightCount}};
               });

    AddCommand("train", "train SLOT [UNITSLOT]",
               "trains a unit in the barrack of building slot SLOT, in its first empty unit slot or UNITSLOT, "
               "for the barrack's training price",
               [](const Args& args) {
                   CommandArgs::Expect(args, 1, 2, "train SLOT [UNITSLOT]");
                   auto& player = ArmyPlayer();
                   Generator& barrack = RequireBarrackAt(player, args[0]);
                   // A value of -1 means that no slot was found. A UNITSLOT typed by the user is
                   // not checked for being open or empty here; Train decides, and its refusal
                   // becomes the error.
                   int32_t unitSlot = -1;
                   if (args.size() > 1) {
                       unitSlot = static_cast<int32_t>(CommandArgs::Integer(args[1], "UNITSLOT", 0, 1'000'000));
                   } else {
                       // Takes the first slot, in the container's order, that is both empty (held
                       // is 0) and open. With slot 0 holding unit 17 and slots 1 and 2 empty, slot
                       // 1 is chosen if it is open, otherwise slot 2 is tried.
                       for (const auto& [index, held] : barrack.barracks.units)
                           if (held == 0 && BarrackActions::SlotOpen(barrack, index)) {
                               unitSlot = index;
                               break;
                           }
                       if (unitSlot < 0) throw CommandError("every open unit slot of the barrack is taken");
                   }
                   RefuseUnlessDone(BarrackActions::Train(barrack, unitSlot));
                   // Looked up after Train, since the slot was empty before and the new unit's ID
                   // is not known here. If the slot yields no unit, "unit" is null.
                   UnitData* unit = barrack.barracks.GetUnit(unitSlot);
                   return Json{{"slot", unitSlot}, {"unit", unit ? UnitJson(player, *unit) : Json()}};
               });

    AddCommand("unit", "unit upgrade UNIT | unit resurrect UNIT|all | unit skip UNIT hc|ad",
               "upgrades a unit, resurrects one (its barrack's price) or all (10 gems each), or skips its "
               "training for gems or an advertisement",
               [this](const Args& args) {
                   const char* usage = "unit upgrade UNIT | unit resurrect UNIT|all | unit skip UNIT hc|ad";
                   // A loose check that lets args[0] and args[1] be read; each verb then checks
                   // its exact number of words, since skip takes three and the others two.
                   CommandArgs::Expect(args, 2, 3, usage);
                   auto& player = ArmyPlayer();
                   const std::string& verb = args[0];
                   // Handled before RequireUnit, which would reject the word "all" as not being a
                   // number.
                   if (verb == "resurrect" && args[1] == "all") {
                       CommandArgs::Expect(args, 2, 2, "unit resurrect all");
                       auto* windows = WindowManager::Instance();
                       if (!windows) throw CommandError("there is no window manager");
                       // Paid the way the missing-units popup pays it.
                       if (!windows->IsOpened(WindowID::UIMissingUnits)) windows->Open(WindowID::UIMissingUnits);
                       // Console::Press runs frames while the popup's opening animation plays and
                       // throws if the button refuses, so the answer below is reached only after
                       // an accepted press. DeadTrainedCount then tells how many are still dead.
                       Press({"UIMissingUnits", "Resurrect"});
                       return Json{{"dead", player.units.DeadTrainedCount()}};
                   }
                   UnitData& unit = RequireUnit(player, args[1]);
                   int32_t slot = -1;
                   Generator* barrack = BarrackOf(player, unit.ID(), slot);
                   // The barrack actions take a barrack and a slot, not a unit, so a unit outside
                   // every barrack is refused before the verb is examined.
                   if (!barrack) throw CommandError("the unit stands in no barrack");
                   if (verb == "upgrade") {
                       CommandArgs::Expect(args, 2, 2, "unit upgrade UNIT");
                       RefuseUnlessDone(BarrackActions::Upgrade(*barrack, slot));
                   } else if (verb == "resurrect") {
                       CommandArgs::Expect(args, 2, 2, "unit resurrect UNIT|all");
                       RefuseUnlessDone(BarrackActions::Resurrect(*barrack, slot));
                   } else if (verb == "skip") {
                       // Has to come before args[2] is read: the loose check above also lets two
                       // words through.
                       CommandArgs::Expect(args, 3, 3, "unit skip UNIT hc|ad");
                       if (args[2] == "hc")
                           RefuseUnlessDone(BarrackActions::SkipForHardCurrency(*barrack, slot));
                       else if (args[2] == "ad")
                           RefuseUnlessDone(BarrackActions::SkipByAd(*barrack, slot));
                       else
                           throw CommandError("unit skip UNIT hc|ad");
                   } else {
                       throw CommandError(std::string("usage: ") + usage);
                   }
                   // The reference was taken before the action and is read after it, so the answer
                   // shows the new level, life or training time. This relies on the actions
                   // leaving the unit's entry in the map.
                   return UnitJson(player, unit);
               });

    AddCommand("arena", "arena | arena open | arena deploy KIND X Z | arena leave",
               "the battle (both sides with health, target and state; time; result); goes to the arena "
               "(checking the units), deploys the undeployed units of a kind around a point, or leaves "
               "through the result popup, which pays the rewards",
               [this](const Args& args) {
                   CommandArgs::Expect(args, 0, 4, "arena | arena open | arena deploy KIND X Z | arena leave");
                   auto& player = ArmyPlayer();
                   if (args.empty()) return ArenaJson(RequireArena());
                   const std::string& verb = args[0];
                   if (verb == "open") {
                       CommandArgs::Expect(args, 1, 1, "arena open");
                       // Opening is refused while a battle exists, because the wait below would
                       // otherwise be satisfied by the old arena at once.
                       if (ArenaComponent::Instance) throw CommandError("a battle is running already");
                       if (!GM::OpenArena(true)) {
                           auto* windows = WindowManager::Instance();
                           // The condition never holds, so this always runs its full 6 frames.
                           // They give the missing-units popup time to open, and the test after
                           // them picks the more precise of the two error messages.
                           RunUntil([] { return false; }, 0.1);
                           if (windows && windows->IsOpened(WindowID::UIMissingUnits))
                               throw CommandError("units are missing: the missing-units popup is open");
                           throw CommandError("the arena did not open (no battle is left, or a switch runs)");
                       }
                       // Both parts are needed: the arena component can exist while the island
                       // switch is still going on, and describing or using it should wait until
                       // the switch is over.
                       if (!RunUntil([] { return ArenaComponent::Instance && !GM::IsSwitching(); }, kSwitchSeconds))
                           throw CommandError("the arena did not load");
                       return ArenaJson(*ArenaComponent::Instance);
                   }
                   if (verb == "deploy") {
                       CommandArgs::Expect(args, 4, 4, "arena deploy KIND X Z");
                       ArenaComponent& arena = RequireArena();
                       // The kind and both coordinates are resolved before the arena is touched,
                       // so a bad word or number leaves the current selection as it was.
                       const auto& kind = ConfigResolver().Resolve<UnitConfig>(args[1], "unit kind");
                       const float x = CommandArgs::Float(args[2], "X", -1e6f, 1e6f);
                       const float z = CommandArgs::Float(args[3], "Z", -1e6f, 1e6f);
                       // Becomes true if any entry has this kind with a count above 0. An entry
                       // that remains with a count of 0 does not qualify, and a later entry cannot
                       // undo an earlier match.
                       bool left = false;
                       for (const auto& [id, count] : arena.UndeployedByKind()) left |= id == kind.id && count > 0;
                       if (!left) throw CommandError("no " + kind.name + " is left to deploy");
                       // The selection has to come first, since SpawnPlayerUnit is given a
                       // position and no kind. The selection stays in place after the command and
                       // shows as "selected" in later answers.
                       arena.SetSelectedUnitTplID(kind.id);
                       arena.SpawnPlayerUnit({x, 0.f, z});
                       return ArenaJson(arena);
                   }
                   if (verb == "leave") {
                       CommandArgs::Expect(args, 1, 1, "arena leave");
                       ArenaComponent& arena = RequireArena();
                       // Leaving goes through the result popup, which depends on how the battle
                       // ended, so a battle still running has no way out here.
                       if (!arena.roundEnded) throw CommandError("the battle has not ended");
                       auto* windows = WindowManager::Instance();
                       if (!windows) throw CommandError("there is no window manager");
                       const WindowID popup = arena.isWin ? WindowID::ArenaWinPopup : WindowID::ArenaLosePopup;
                       // Gives the popup up to 120 frames to appear. The result is ignored on
                       // purpose: if it did not open, the press that follows is refused and that
                       // refusal becomes the error.
                       RunUntil([&] { return windows->IsOpened(popup); }, 2.0);
                       // The button differs with the result, Claim after a win and Exit after a
                       // defeat, and must match the popup waited for above.
                       Press({arena.isWin ? "ArenaWinPopup" : "ArenaLosePopup", arena.isWin ? "Claim" : "Exit"});
                       // The reverse of the wait in open: the arena component must be gone and the
                       // switch finished. A timeout here does not undo the press, so the rewards
                       // may have been handled although the command reports an error.
                       if (!RunUntil([] { return !ArenaComponent::Instance && !GM::IsSwitching(); }, kSwitchSeconds))
                           throw CommandError("the home island did not load");
                       // The counters are read after the return home, so they include what the
                       // finished battle changed.
                       return Json{{"left", true},
                                   {"battleScenarioIndex", player.battleScenarioIndex},
                                   {"battleSquadFightCount", player.battleSquadFightCount}};
                   }
                   throw CommandError("usage: arena | arena open | arena deploy KIND X Z | arena leave");
               });
}

}  // namespace archipel
