// The console's commands for the island's lands and bridges, the world map and the monster fight.
#include <fmt/format.h>

#include "apps/archipel/console/Console.h"
#include "core/app/App.h"
#include "core/common/CommandArgs.h"
#include "core/configs/ConfigResolver.h"
#include "core/items/ItemDatabase.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "game/arena/MiniGameMonsterFight.h"
#include "game/arena/UIMonsterFightButton.h"
#include "game/arena/UIMonsterFightPopup.h"
#include "game/levels/BridgeComponent.h"
#include "game/levels/LandManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSlotComponent.h"
#include "game/levels/UIWorldMapWindow.h"
#include "game/levels/WorldMapLevelSlot.h"

namespace archipel {

namespace {

using Json = Console::Json;
using Args = Console::Args;

Player& LandPlayer() {
    if (!App::Player) throw CommandError("there is no player");
    return *App::Player;
}

// Resolves the text to a land config first and then looks for the player's record of it; either
// step can fail. The record comes back by reference, so callers see the effect of later payments
// on the same object.
LandData& RequireLand(Player& player, const std::string& text) {
    const auto& config = ConfigResolver().Resolve<LandConfig>(text, "land");
    auto* land = player.lands.Find(config.id);
    if (!land) throw CommandError(fmt::format("the land {} has no record", config.name));
    return *land;
}

// Searches the bridge components for the one that names this land. Null is an ordinary result, and
// both callers have a path for it.
BridgeComponent* BridgeOf(uint64_t landID) {
    for (auto* bridge : BridgeComponent::All())
        if (bridge->landConfig == landID) return bridge;
    return nullptr;
}

// Gathers one land from three places: the saved record, its config, and the slot and bridge
// components of the island. Without a config the price list is empty and the config fields fall
// back to empty text or zero.
Json LandJson(Player& player, const LandData& land) {
    const auto* config = land.Config();
    auto& lands = player.lands;
    Json price = Json::array();
    if (config)
        for (const auto& entry : config->unlockPrice.items) {
            // An item that the database does not know is shown by its id as digits, so the price
            // entry is kept either way.
            const auto* item = ItemDatabase::FindAnywhere(entry.itemID);
            price.push_back({{"item", item ? item->name : std::to_string(entry.itemID)},
                             {"required", entry.amount},
                             {"paid", land.payedAmount.GetAmount(entry.itemID)},
                             {"held", player.inventory.GetAmount(entry.itemID)}});
        }
    // The pair is printed as a fraction: 2 and 5 give the progress text "2/5".
    const auto [paid, total] = lands.Progress(land.ID());
    Json plots = Json::array();
    // Plots come from the slot components, not from the saved land, so only slots whose component
    // names this land are listed.
    for (auto* slot : LevelManager::SlotComponents())
        if (slot && slot->landConfig == land.ID())
            plots.push_back({{"slot", slot->SlotIndex()},
                             {"available", slot->IsAvailable()},
                             {"bought", slot->IsBought()}});
    Json out{{"id", land.ID()},
             {"name", config ? config->name : ""},
             {"title", config ? config->title : ""},
             {"unlocked", land.isUnlocked},
             {"requiredPlayerLevel", config ? config->requiredPlayerLevel : 0},
             {"playerLevel", LandManager::DisplayedPlayerLevel()},
             {"canBeUnlocked", lands.CanBeUnlocked(land.ID())},
             {"price", price},
             {"progress", fmt::format("{}/{}", paid, total)},
             {"payedUp", lands.IsPayedUp(land.ID())},
             {"plots", plots}};
    // The "clouds" key is added only when a bridge for the land exists. Its absence means that no
    // bridge was found, which differs from a bridge whose clouds are gone.
    if (auto* bridge = BridgeOf(land.ID())) out["clouds"] = bridge->CloudsShown();
    return out;
}

// Reads the fight that is current at the time of the call and throws when there is none. The start
// and tap verbs call it last, so they answer with the state after their action.
Json FightJson() {
    auto* game = MiniGameMonsterFight::Current();
    if (!game) throw CommandError("there is no monster on this island");
    return Json{{"active", game->IsActive()},
                {"phase", MiniGameMonsterFight::PhaseName(game->CurrentPhase())},
                {"boosted", game->boosted},
                {"amountEarned", game->amountEearned},
                {"tapValue", MiniGameMonsterFight::TapValue(game->boosted)},
                {"timer", game->ui.txtTimer},
                {"amountText", game->ui.txtAmount},
                {"lastPayout", game->LastPayout()}};
}

}  // namespace

// As with the other command groups, a handler returns JSON on success and throws CommandError on
// refusal. The land commands work on the player's data, while the map and monster commands go
// through windows and components.
void Console::RegisterLandCommands() {
    AddCommand("lands", "lands",
               "every land of the island: unlocked, level needed, price paid so far, its plots and clouds",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "lands");
                   auto& player = LandPlayer();
                   Json list = Json::array();
                   for (auto& [id, land] : player.lands.datas) list.push_back(LandJson(player, land));
                   return Json{{"lands", list}};
               });

    AddCommand(
        "land", "land pay LAND [ITEM [AMOUNT]]",
        "pays toward a land: with ITEM that good (at most AMOUNT), as much as is missing and held; without, "
        "every good it can and then unlocks the land once all is paid",
        [](const Args& args) {
            const std::string usage = "land pay LAND [ITEM [AMOUNT]]";
            // Two words are the least that "land pay LAND" can have, so args[0] and args[1] may be
            // read below. The third and fourth are optional and choose between the two ways of
            // paying.
            CommandArgs::Expect(args, 2, 4, usage);
            if (args[0] != "pay") throw CommandError("usage: " + usage);
            auto& player = LandPlayer();
            auto& land = RequireLand(player, args[1]);
            auto& lands = player.lands;
            const auto* config = land.Config();
            // Checked before either way of paying, so no goods are handed to a land that is
            // already open.
            if (land.isUnlocked)
                throw CommandError(fmt::format("the land {} is unlocked already", config->name));
            Json out;
            // Paying a single named good ends inside this block: it answers with the land's state
            // and does not go on to the unlocking step at the bottom.
            if (args.size() >= 3) {
                const uint64_t item = ConfigResolver().Resolve<ItemConfig>(args[2], "item").id;
                // Stays empty unless AMOUNT was typed, which leaves PayIn without a limit from the
                // player.
                std::optional<double> cap;
                if (args.size() == 4) cap = static_cast<double>(CommandArgs::Integer(args[3], "AMOUNT", 1));
                // PayIn's result tells only whether it worked, so the amount is found by
                // difference. If 30 was recorded before and 45 afterwards, "paid" is 15, even when
                // AMOUNT was larger.
                const double before = land.payedAmount.GetAmount(item);
                const auto paid = lands.PayIn(land.ID(), item, cap);
                if (!paid)
                    throw CommandError(fmt::format("cannot pay toward {}: {}", config->name, paid.Reason()));
                out = LandJson(player, land);
                out["paid"] = land.payedAmount.GetAmount(item) - before;
                return out;
            }
            // Tested before the loop, so a land that cannot be unlocked yet takes no goods through
            // this path.
            if (!lands.CanBeUnlocked(land.ID()))
                throw CommandError(fmt::format("the land {} needs player level {}", config->name,
                                               config->requiredPlayerLevel));
            bool paidSome = false;
            // PayIn stands to the left of || on purpose: it then runs for each good that is still
            // missing. With paidSome first, the short circuit would stop paying after the first
            // success. A good that cannot be paid does not end the loop.
            for (const auto& entry : config->unlockPrice.items)
                if (!land.payedAmount.IsPayedUp(entry))
                    paidSome = lands.PayIn(land.ID(), entry.itemID).Ok() || paidSome;
            // There are three outcomes. Fully paid goes on to unlock, partly paid returns the new
            // state, and nothing moved is an error. A land fully paid by earlier calls skips all
            // payments, leaves paidSome false, and still passes this test to be unlocked.
            if (!lands.IsPayedUp(land.ID())) {
                // What was paid stays with the land; only a call that moved nothing is a refusal.
                if (!paidSome)
                    throw CommandError(
                        fmt::format("nothing to pay toward {}: none of the missing goods is held ({} paid)",
                                    config->name, LandJson(player, land)["progress"].get<std::string>()));
                return LandJson(player, land);
            }
            // The bridge's own pay action when the island shows one: it flies there and lifts the clouds.
            if (auto* bridge = BridgeOf(land.ID()))
                bridge->OnClickPay();
            else
                lands.TryUnlock(land.ID());
            // Read after the unlock attempt, so "unlocked" shows what the record says now and not
            // what was asked for.
            return LandJson(player, land);
        });

    AddCommand("worldmap", "worldmap [open PLACE]",
               "opens the world map and lists its places; open PLACE (number or title) starts a battle there",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 2, "worldmap [open PLACE]");
                   auto* manager = WindowManager::Instance();
                   auto* window = manager ? manager->Get<UIWorldMapWindow>() : nullptr;
                   // A missing manager also leaves window null, so this one test covers both, and
                   // manager may be dereferenced below.
                   if (!window) throw CommandError("there is no world map window");
                   // Open is called only when the window is not showing yet, so repeating the
                   // command with the map open just lists it again.
                   if (!manager->IsOpen(*window) && !manager->Open(*window))
                       throw CommandError("the world map cannot open now");
                   if (args.size() == 2 && args[0] == "open") {
                       // Goes through the window's own "Open" action with the place as typed, so
                       // the window decides what the text matches, and its message becomes the
                       // error.
                       const auto result = window->Press("Open", {args[1]});
                       if (!result.Ok()) throw CommandError(result.message);
                   } else if (!args.empty()) {
                       throw CommandError("usage: worldmap [open PLACE]");
                   }
                   nlohmann::ordered_json content;
                   // The content and the "open" flag are both read after the press, so they show
                   // the window as the press left it.
                   window->DescribeContent(content);
                   return Json{{"open", manager->IsOpen(*window)}, {"map", content}};
               });

    AddCommand(
        "monster", "monster [start [normal|boosted] | tap [N] | button [SECONDS]]",
        "the monster fight: its state; start one (boosted after an advertisement); tap the monster N times; "
        "show the monster button for SECONDS as the timeline does",
        [](const Args& args) {
            const std::string usage = "monster [start [normal|boosted] | tap [N] | button [SECONDS]]";
            CommandArgs::Expect(args, 0, 2, usage);
            // With no words this is a plain state query. It must return here, because args[0] is
            // read below.
            if (args.empty()) return FightJson();
            auto* game = MiniGameMonsterFight::Current();
            if (!game) throw CommandError("there is no monster on this island");
            if (args[0] == "start") {
                // Leaving out the second word means a normal fight. Any second word other than
                // "normal" or "boosted" is refused by the next test, before anything starts.
                const bool boosted = args.size() == 2 && args[1] == "boosted";
                if (args.size() == 2 && !boosted && args[1] != "normal")
                    throw CommandError("usage: " + usage);
                if (boosted) {
                    auto* manager = WindowManager::Instance();
                    auto* popup = manager ? manager->Get<UIMonsterFightPopup>() : nullptr;
                    if (!popup) throw CommandError("there is no monster fight popup");
                    // The popup reports a refusal by throwing, while game->Play returns a result
                    // that can be tested. Both are turned into a CommandError so the console shows
                    // them alike.
                    try {
                        popup->PlayBoosted();
                    } catch (const std::exception& e) {
                        throw CommandError(std::string("cannot start a boosted fight: ") + e.what());
                    }
                } else {
                    const auto started = game->Play(false);
                    if (!started) throw CommandError("cannot start a fight: " + started.Reason());
                }
                return FightJson();
            }
            if (args[0] == "tap") {
                const int64_t taps = args.size() == 2 ? CommandArgs::Integer(args[1], "N", 1, 100000) : 1;
                // The first refused tap ends the command with an error. If "tap 5" is refused on
                // its third tap, the first two have already been made and the answer carries no
                // state.
                for (int64_t i = 0; i < taps; ++i) {
                    const auto tapped = game->Tap();
                    if (!tapped) throw CommandError("cannot tap: " + tapped.Reason());
                }
                Json out = FightJson();
                out["taps"] = taps;
                return out;
            }
            if (args[0] == "button") {
                // Without SECONDS the button is asked to show for 30; the value used is repeated
                // in the answer.
                const int64_t seconds =
                    args.size() == 2 ? CommandArgs::Integer(args[1], "SECONDS", 1, 86400) : 30;
                if (!UIMonsterFightButton::OnMonsterEntryStarted(static_cast<int32_t>(seconds)))
                    throw CommandError("the monster button cannot show now");
                return Json{{"button", true}, {"seconds", seconds}};
            }
            throw CommandError("usage: " + usage);
        });
}

}  // namespace archipel
