// The console's production commands: plots, buildings, workers, the storage, taps and holds.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "apps/archipel/console/Console.h"
#include "core/app/App.h"
#include "core/common/CommandArgs.h"
#include "core/common/NumberUtils.h"
#include "core/configs/ConfigResolver.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "engine/Gestures.h"
#include "engine/Physics.h"
#include "game/camera/CameraView.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorComponent.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorSlot.h"
#include "game/generators/GeneratorsManager.h"
#include "game/generators/UIClaimGenerator.h"
#include "game/generators/WorkerController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSlotComponent.h"
#include "game/levels/LevelSlotPriceComponent.h"
#include "game/stack/StackData.h"

namespace archipel {

namespace {

using Json = Console::Json;
using Args = Console::Args;

Player& RequirePlayer() {
    if (!App::Player) throw CommandError("there is no player");
    return *App::Player;
}

// Slots are found by their own index, not by their position in the component list, so the order of
// that list does not matter here.
LevelSlotComponent& RequireSlot(const std::string& text) {
    const int64_t index = CommandArgs::Integer(text, "INDEX");
    for (auto* slot : LevelManager::SlotComponents())
        if (slot->SlotIndex() == index) return *slot;
    throw CommandError(fmt::format("there is no building slot {} on this island", index));
}

// Builds on RequireSlot, which gives two distinct errors: the slot does not exist, or it exists
// and is empty.
Generator& RequireBuilding(const std::string& text) {
    auto& slot = RequireSlot(text);
    auto* generator = slot.GetGenerator();
    if (!generator) throw CommandError(fmt::format("no building stands on slot {}", slot.SlotIndex()));
    return *generator;
}

const GeneratorConfig& ResolveGenerator(const std::string& text) {
    return ConfigResolver().Resolve<GeneratorConfig>(text, "building kind");
}

// Matches a figure's name without regard to case and returns a reference into the given building,
// so an upgrade through it changes that building's own figure.
UpgradableStat& ResolveStat(Generator& generator, const std::string& text) {
    std::string key;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII text.
    for (char c : text) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Pairs lower-case names with pointers to members, so one table serves any building.
    // "WorkerSpeed" becomes "workerspeed", and generator.*member then yields that building's
    // WorkerSpeed. A new figure needs a row here, a name in the error text and an entry in
    // BuildingJson.
    const std::pair<const char*, UpgradableStat Generator::*> stats[] = {
        {"productionpercycle", &Generator::ProductionPerCycle},
        {"productiontime", &Generator::ProductionTime},
        {"capacity", &Generator::Capacity},
        {"workercount", &Generator::WorkerCount},
        {"workerspeed", &Generator::WorkerSpeed},
        {"workersentrate", &Generator::WorkerSentRate},
    };
    for (const auto& [name, member] : stats)
        if (key == name) return generator.*member;
    throw CommandError(
        "unknown figure '" + text +
        "' (ProductionPerCycle, ProductionTime, Capacity, WorkerCount, WorkerSpeed, WorkerSentRate)");
}

// The level, value and next price are read together, so calling this after an upgrade describes
// the new level. "baseValue" and "modifiers" are present only when there are modifiers.
Json StatJson(const UpgradableStat& stat) {
    const Price price = stat.UpgradePrice();
    Json out{{"level", stat.level},
             {"value", stat.Value()},
             {"upgradePrice", {{"currency", price.currency.id}, {"amount", price.amount}}},
             {"maxed", stat.IsOnMaxLevel()}};
    // Research bonuses, where the kind has any: the value above includes them.
    if (!stat.StatModifiers().empty()) {
        Json modifiers = Json::array();
        for (const StatMod& mod : stat.StatModifiers()) modifiers.push_back(mod.value);
        out["baseValue"] = stat.BaseValue();
        out["modifiers"] = modifiers;
    }
    return out;
}

// The slot may be null: the record is still described in full, with "working" false and the badge
// null.
Json BuildingJson(const Generator& generator, const GeneratorSlot* slot) {
    const auto* config = generator.Config();
    Json badge = nullptr;
    // Guards against two gaps at once, no slot and a slot without a badge. Either leaves badge as
    // JSON null rather than as an object of false flags.
    if (auto* claim = slot ? slot->Badge() : nullptr) {
        badge = Json{{"noWorkers", claim->noWorkers},
                     {"paused", claim->paused},
                     {"noResources", claim->noResources},
                     {"readyToSend", claim->readyToSend},
                     {"full", claim->full},
                     {"ready", claim->producedAmount},
                     {"progress", claim->progress}};
    }
    Json inputs = Json::array();
    for (const auto& entry : generator.inventory.items)
        inputs.push_back({{"item", entry.itemID}, {"amount", entry.amount}});
    return Json{{"slot", generator.levelSlotIndex},
                {"id", generator.ID()},
                {"kind", config ? config->name : ""},
                {"producedItem", config ? config->producedItem.id : 0},
                {"producedAmount", generator.producedAmount},
                {"productionTimer", generator.productionTimer},
                {"capacity", generator.Capacity.Value()},
                {"workersOut", generator.UsedWorkers},
                {"paused", generator.IsPaused},
                {"motivated", generator.IsMotivationActive()},
                {"inputs", inputs},
                {"working", slot ? slot->IsWorking() : false},
                {"figures",
                 {{"ProductionPerCycle", StatJson(generator.ProductionPerCycle)},
                  {"ProductionTime", StatJson(generator.ProductionTime)},
                  {"Capacity", StatJson(generator.Capacity)},
                  {"WorkerCount", StatJson(generator.WorkerCount)},
                  {"WorkerSpeed", StatJson(generator.WorkerSpeed)},
                  {"WorkerSentRate", StatJson(generator.WorkerSentRate)}}},
                {"badge", badge}};
}

// Asks the engine's own lookup first and then walks all loaded scenes for a plain name. Returns
// null when neither finds anything, and callers turn that into their own error.
engine::GameObject* FindByName(engine::Engine& engine, const std::string& name) {
    if (auto* byPath = engine.FindObject(name)) return byPath;
    std::vector<engine::GameObject*> stack;
    // The roots are pushed in order and popped from the back, so with several matches under
    // different roots the later root is searched first.
    for (auto* scene : engine.Scenes())
        for (const auto& root : scene->Roots()) stack.push_back(root.get());
    while (!stack.empty()) {
        auto* object = stack.back();
        stack.pop_back();
        // An inactive object with the right name does not end the search; the walk goes on through
        // its children and the rest of the stack.
        if (object->Name() == name && object->ActiveInHierarchy()) return object;
        // Pushed in reverse so that the first child is popped first: for children A and B, B goes
        // in, then A, and A with everything below it is visited before B.
        for (auto it = object->Children().rbegin(); it != object->Children().rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

// Written as a number, even one out of range or not finite ("1e39", "nan").
bool ReadsAsNumber(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    // Only the end position is compared, not the error code: for "1e999" from_chars reports a
    // range error but has still consumed the whole text, so it reads as a number. "12x" stops at
    // the x and does not. Empty text needs its own test, since its start already equals its end.
    return !text.empty() && std::from_chars(text.data(), end, value).ptr == end;
}

// Throws when there is no main camera, which is why the tap command can use CameraView::Main()
// without a test of its own after calling this.
engine::Vec3 ScreenOf(const engine::Vec3& world) {
    auto* camera = CameraView::Main();
    if (!camera) throw CommandError("there is no camera to tap through");
    return camera->WorldToScreen(world);
}

}  // namespace

Console::Json Console::PauseBuilding(const std::string& slotIndex) {
    auto& player = RequirePlayer();
    auto& generator = RequireBuilding(slotIndex);
    // Works as a toggle: it asks for the opposite of the current flag. The answer reads the flag
    // again afterwards, so it shows the resulting state and not the request.
    player.generators.Pause(generator.ID(), !generator.IsPaused);
    return Json{{"slot", generator.levelSlotIndex}, {"paused", generator.IsPaused}};
}

// Most handlers need only the player and the level's components. Those that use the engine capture
// this to reach host_, so they depend on the Console object staying alive.
void Console::RegisterProductionCommands() {
    AddCommand(
        "slots", "slots", "the building slots of the island: availability, purchase, building, price label",
        [](const Args& args) {
            CommandArgs::Expect(args, 0, 0, "slots");
            auto& player = RequirePlayer();
            // A vector of its own, because the sort below reorders it in place and must not
            // disturb any list held elsewhere.
            std::vector<LevelSlotComponent*> slots = LevelManager::SlotComponents();
            std::sort(slots.begin(), slots.end(),
                      [](auto* a, auto* b) { return a->SlotIndex() < b->SlotIndex(); });
            Json list = Json::array();
            for (auto* slot : slots) {
                const auto p = slot->Position();
                auto* generator = slot->GetGenerator();
                Json price = nullptr;
                // The price stays null unless the slot has a label that is visible, so a hidden
                // label's leftover text is not reported as a price.
                if (auto* label = slot->gameObject().GetComponentInChildren<LevelSlotPriceComponent>(true);
                    label && label->visible)
                    price = Json{{"text", label->text}, {"affordable", label->affordable}};
                // The position holds x and z only, the same two ground coordinates that "tap X Z"
                // takes, so it can be passed on to that command.
                list.push_back(
                    Json{{"index", slot->SlotIndex()},
                         {"biome", static_cast<int32_t>(slot->Biome())},
                         {"position", {p.x, p.z}},
                         {"available", slot->IsAvailable()},
                         {"bought", slot->IsBought()},
                         {"building", generator && generator->Config() ? generator->Config()->name : ""},
                         {"price", price}});
            }
            // GetSlotPrice takes no slot: there is one price for the next purchase, so it stands
            // beside the list and not inside each entry.
            const Price next = player.levels.GetSlotPrice();
            return Json{{"nextSlotPrice", {{"currency", next.currency.id}, {"amount", next.amount}}},
                        {"slots", list}};
        });

    AddCommand("slot", "slot buy INDEX", "buys a building slot of the island (paying its price)",
               [](const Args& args) {
                   CommandArgs::Expect(args, 2, 2, "slot buy INDEX");
                   if (args[0] != "buy") throw CommandError("usage: slot buy INDEX");
                   auto& player = RequirePlayer();
                   auto& slot = RequireSlot(args[1]);
                   // A slot that is already bought gets past this test, which leaves the answer
                   // for that case to BuyLevelSlot and its reason.
                   if (!slot.IsAvailable() && !slot.IsBought())
                       throw CommandError(fmt::format("slot {} is not available yet", slot.SlotIndex()));
                   // Must be read before buying, because it is the price of the next slot to be
                   // bought and a purchase can move it on. Read afterwards, the answer could quote
                   // the wrong amount.
                   const Price price = player.levels.GetSlotPrice();
                   const auto bought = player.levels.BuyLevelSlot(slot.SlotIndex(), true);
                   if (!bought) throw CommandError(bought.Reason());
                   return Json{{"bought", true},
                               {"slot", slot.SlotIndex()},
                               {"price", {{"currency", price.currency.id}, {"amount", price.amount}}}};
               });

    AddCommand("build", "build INDEX GENERATOR",
               "buys a building of a kind (id, name or title) on a bought slot", [](const Args& args) {
                   CommandArgs::Expect(args, 2, 2, "build INDEX GENERATOR");
                   auto& player = RequirePlayer();
                   auto& slot = RequireSlot(args[0]);
                   const auto& config = ResolveGenerator(args[1]);
                   // Quoted before the purchase for the same reason as the slot price: the answer
                   // should show the price as it stood when the command was given.
                   const Price price = config.GetBuyPrice();
                   const auto bought = player.generators.Buy(config.id, slot.SlotIndex(), true);
                   if (!bought)
                       throw CommandError(fmt::format("cannot build {} on slot {}: {}", config.name,
                                                      slot.SlotIndex(), bought.Reason()));
                   // Looked up on the slot after buying, to report the id of the new building; the
                   // id is 0 if the slot shows none.
                   auto* generator = slot.GetGenerator();
                   return Json{{"bought", true},
                               {"slot", slot.SlotIndex()},
                               {"kind", config.name},
                               {"id", generator ? generator->ID() : 0},
                               {"price", {{"currency", price.currency.id}, {"amount", price.amount}}}};
               });

    AddCommand("sell", "sell INDEX", "demolishes the building on a slot (no refund)", [](const Args& args) {
        CommandArgs::Expect(args, 1, 1, "sell INDEX");
        auto& player = RequirePlayer();
        auto& generator = RequireBuilding(args[0]);
        // Copied before the sale, because generator refers to the record that Sell is asked to
        // remove and must not be used afterwards.
        const uint64_t id = generator.ID();
        player.generators.Sell(id);
        // Success is judged by the record being gone, so "sold" is false if Sell left the building
        // in place.
        return Json{{"sold", player.generators.datas.count(id) == 0}, {"id", id}};
    });

    AddCommand("upgrade", "upgrade INDEX STAT", "buys one level of a building's figure",
               [](const Args& args) {
                   CommandArgs::Expect(args, 2, 2, "upgrade INDEX STAT");
                   auto& generator = RequireBuilding(args[0]);
                   auto& stat = ResolveStat(generator, args[1]);
                   // Tested first so that a figure at its top level gets a clear message and no
                   // price is asked for.
                   if (stat.IsOnMaxLevel()) throw CommandError(args[1] + " is at its highest level");
                   // Kept from before the upgrade. In the answer "paid" is this price, while
                   // "upgradePrice" from StatJson is already the price of the following level.
                   const Price price = stat.UpgradePrice();
                   const auto upgraded = generator.UpgradeStat(stat);
                   if (!upgraded)
                       throw CommandError(fmt::format("{} of slot {} not upgraded: {}", args[1],
                                                      generator.levelSlotIndex, upgraded.Reason()));
                   Json out = StatJson(stat);
                   out["upgraded"] = true;
                   out["paid"] = Json{{"currency", price.currency.id}, {"amount", price.amount}};
                   return out;
               });

    AddCommand("motivate", "motivate INDEX",
               "pays the motivation price and doubles a building's pace for a while", [](const Args& args) {
                   CommandArgs::Expect(args, 1, 1, "motivate INDEX");
                   auto& player = RequirePlayer();
                   auto& generator = RequireBuilding(args[0]);
                   const auto motivated = player.generators.Motivate(generator.ID(), true);
                   if (!motivated)
                       throw CommandError(fmt::format("slot {} not motivated: {}", generator.levelSlotIndex,
                                                      motivated.Reason()));
                   // Both values are read from the building after the call, so they show the state
                   // it is actually in.
                   return Json{{"motivated", generator.IsMotivationActive()},
                               {"motivationEndTimestamp", generator.motivationEndTimestamp}};
               });

    AddCommand(
        "tap", "tap X Z | tap NAME", "taps the world at a ground point or on a named object",
        [this](const Args& args) {
            CommandArgs::Expect(args, 1, 2, "tap X Z | tap NAME");
            auto& engine = host_->Engine();
            engine::Vec3 world;
            // Two words are taken as a ground point at height zero, one word as an object name. A
            // name with a blank therefore has to arrive as a single quoted word.
            if (args.size() == 2) {
                try {
                    world = {CommandArgs::Float(args[0], "X"), 0.f, CommandArgs::Float(args[1], "Z")};
                } catch (const ArgumentError& e) {
                    // "tap Slot 1": a name with a blank, split in two.
                    const std::string joined = args[0] + " " + args[1];
                    // For "tap Slot 1" the first word fails as a number, the two are joined to
                    // "Slot 1", and if such an object exists the error spells out the quoted form
                    // to type.
                    if (FindByName(engine, joined))
                        throw CommandError(
                            fmt::format("{}; to tap the object named {}, quote its name: tap {}", e.what(),
                                        joined, CommandArgs::Quote(joined)));
                    // No object has the joined name, but at least one word is not a number, so a
                    // name was probably meant and the general quoting hint is added.
                    if (!ReadsAsNumber(args[0]) || !ReadsAsNumber(args[1]))
                        throw CommandError(fmt::format("{}; {}", e.what(), CommandArgs::quoteHint));
                    // Both words are written as numbers, as in "1e39 0", so quoting would not help
                    // and the original error is passed on unchanged.
                    throw;
                }
            } else {
                auto* object = FindByName(engine, args[0]);
                if (!object) throw CommandError("no active object named '" + args[0] + "'");
                world = object->transform().Position();
            }
            const engine::Vec3 screen = ScreenOf(world);
            // Stops a point that has no usable screen position before it reaches the raycast and
            // the gestures.
            if (!std::isfinite(screen.x) || !std::isfinite(screen.y))
                throw CommandError(
                    fmt::format("the point {} {} lies outside what the camera can show", world.x, world.z));
            // This ray only names what lies under the point for the answer; the tap itself goes
            // through the gestures. It is cast first because the tap may change what stands there.
            const auto hit = engine.Physics().Raycast(CameraView::Main()->ScreenPointToRay(screen));
            // Down and up use the same finger and the same point with no engine step between them,
            // so no time passes and no movement is reported during the touch.
            engine.Gestures().Down(0, screen, false);
            engine.Gestures().Up(0, screen);
            // One frame lets windows asked for during the tap open.
            engine.Step(1.0 / 60.0);
            return Json{{"point", {world.x, world.z}}, {"hit", hit ? hit.object->Name() : std::string()}};
        });

    AddCommand("hold", "hold NAME SECONDS",
               "holds a finger on a named object for some seconds, then lifts it", [this](const Args& args) {
                   CommandArgs::Expect(args, 2, 2, "hold NAME SECONDS");
                   auto& engine = host_->Engine();
                   auto* object = FindByName(engine, args[0]);
                   if (!object) throw CommandError("no active object named '" + args[0] + "'");
                   // Parsed before the finger goes down, so a bad number is refused without
                   // leaving a touch open.
                   const double seconds = CommandArgs::Number(args[1], "SECONDS", 0.0, 3600.0);
                   // Worked out once: the finger stays at this screen point for the whole hold,
                   // even if the object or the camera moves meanwhile.
                   const engine::Vec3 screen = ScreenOf(object->transform().Position());
                   engine.Gestures().Down(0, screen, false);
                   // The time has to pass between down and up, since that is what makes this a
                   // hold and not a tap.
                   engine.Advance(seconds);
                   engine.Gestures().Up(0, screen);
                   engine.Step(1.0 / 60.0);
                   return Json{{"held", object->Name()}, {"seconds", seconds}};
               });

    AddCommand("buildings", "buildings",
               "every building of the island with its figures, output, timer and badge",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "buildings");
                   auto& player = RequirePlayer();
                   Json list = Json::array();
                   const uint64_t island = player.levels.CurrentLevelId();
                   for (auto& [id, generator] : player.generators.datas) {
                       // The player's records cover more than the current island, so buildings of
                       // other maps are left out.
                       if (generator.mapID != island) continue;
                       list.push_back(BuildingJson(generator, player.generators.GetGeneratorSlot(id)));
                   }
                   // Sorted by slot number after the list is built, so the output does not depend
                   // on the order of the records.
                   std::sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
                       return a["slot"].get<int>() < b["slot"].get<int>();
                   });
                   return Json{{"buildings", list}};
               });

    AddCommand(
        "workers", "workers", "every worker out: its building, where it is, what it carries",
        [this](const Args& args) {
            CommandArgs::Expect(args, 0, 0, "workers");
            Json list = Json::array();
            for (auto* worker : host_->Engine().FindObjectsOfType<WorkerController>()) {
                const auto p = worker->Position();
                auto* generator = worker->GetGenerator();
                // A worker whose building cannot be found is still listed, with slot -1. Empty
                // hands are shown as null and not as an item with amount zero.
                list.push_back(Json{{"building", worker->generatorID},
                                    {"slot", generator ? generator->levelSlotIndex : -1},
                                    {"phase", WorkerController::PhaseName(worker->CurrentPhase())},
                                    {"position", {p.x, p.z}},
                                    {"carrying", worker->IsCarrying() ? Json{{"item", worker->item.itemID},
                                                                             {"amount", worker->item.amount}}
                                                                      : Json(nullptr)},
                                    {"speed", worker->CurrentSpeed()}});
            }
            return Json{{"workers", list}};
        });

    AddCommand("stack", "stack", "the storage: stored goods, count, capacity, level", [](const Args& args) {
        CommandArgs::Expect(args, 0, 0, "stack");
        auto& player = RequirePlayer();
        auto& inventory = player.inventory;
        // The capacity, level and full flag all come from this record, so the command cannot
        // answer without it and says so before dereferencing.
        if (!inventory.stackData) throw CommandError("there is no storage record");
        Json goods = Json::array();
        for (auto* item : inventory.GetItemsFromStack())
            goods.push_back({{"item", item->ID()}, {"amount", item->amount}});
        const auto& stack = *inventory.stackData;
        return Json{{"count", StackData::ItemsCount(inventory)},
                    {"capacity", stack.capacity},
                    {"level", stack.level},
                    {"full", stack.IsFull(inventory)},
                    {"goods", goods}};
    });
}

}  // namespace archipel
