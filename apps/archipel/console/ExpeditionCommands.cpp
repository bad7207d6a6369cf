// The console's harbour commands: expeditions, ships and the dock.
#include <fmt/format.h>

#include "apps/archipel/console/Console.h"
#include "core/app/App.h"
#include "core/common/CommandArgs.h"
#include "core/configs/ConfigResolver.h"
#include "core/items/ItemReward.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/expeditions/ShipReward.h"

namespace archipel {

namespace {

using Json = Console::Json;
using Args = Console::Args;

// Turns a missing player into a CommandError before the pointer is dereferenced. The handlers
// below call it after their first argument check, so a wrong word count is reported first.
Player& HarbourPlayer() {
    if (!App::Player) throw CommandError("there is no player");
    return *App::Player;
}

// Goes from the typed text to a config, then from the config's id to the player's record. The two
// steps fail separately: a config can resolve while the player holds no record for it. The
// returned reference points into player.expeditions.datas, so a command can act through the
// manager and then print the same record.
Expedition& RequireExpedition(Player& player, const std::string& text) {
    const auto& config = ConfigResolver().Resolve<ExpeditionConfig>(text, "expedition");
    auto it = player.expeditions.datas.find(config.id);
    if (it == player.expeditions.datas.end())
        throw CommandError(fmt::format("the expedition {} has no record", config.name));
    return it->second;
}

// Same two steps as RequireExpedition, on the ship configs and player.ships. The reference is to
// the stored record, not to a copy.
Ship& RequireShip(Player& player, const std::string& text) {
    const auto& config = ConfigResolver().Resolve<ShipConfig>(text, "ship");
    auto it = player.ships.datas.find(config.id);
    if (it == player.ships.datas.end())
        throw CommandError(fmt::format("the ship {} has no record", config.name));
    return it->second;
}

Json HarbourPriceJson(const Price& price) {
    return Json{{"currency", price.currency.id}, {"amount", price.amount}};
}

// Lists the rewards in config order. The kind is always given; what else an entry holds depends on
// which concrete reward class the dynamic_casts find.
Json HarbourRewardsJson(const ExpeditionConfig& config) {
    Json list = Json::array();
    for (const auto& reward : config.rewards) {
        // An empty pointer has to be skipped here, because each branch below, the last one
        // included, calls reward->Kind().
        if (!reward) continue;
        if (auto* item = dynamic_cast<const ItemReward*>(reward.get())) {
            Json entry{{"kind", reward->Kind()}, {"item", item->item.id}};
            // A random amount is written as a pair and a fixed one as a single number: a minimum
            // of 2 and a maximum of 5 give "amount": [2, 5], while a fixed 3 gives "amount": 3.
            // Readers of the JSON must accept both shapes.
            if (item->amountType == ItemReward::AmountType::Random)
                entry["amount"] = Json{item->amountMin, item->amountMax};
            else
                entry["amount"] = item->amount;
            list.push_back(std::move(entry));
        } else if (auto* ship = dynamic_cast<const ShipReward*>(reward.get())) {
            // The ship reference may resolve to nothing; the entry is then still listed, with an
            // empty ship name.
            const auto* target = ship->config.Get();
            list.push_back({{"kind", reward->Kind()}, {"ship", target ? target->name : ""}});
        } else {
            // A reward class without a branch of its own still appears, by kind alone. A new class
            // needs its own branch above for its details to show.
            list.push_back({{"kind", reward->Kind()}});
        }
    }
    return list;
}

// Id 0 means no ship and gives an empty string. An id whose record or config cannot be found is
// printed as digits, so 42 becomes "42" and the reader can still see that some ship is set.
std::string HarbourShipName(Player& player, uint64_t id) {
    if (id == 0) return "";
    auto it = player.ships.datas.find(id);
    // The end test must come first, since an end iterator may not be dereferenced.
    const auto* config = it == player.ships.datas.end() ? nullptr : it->second.Config();
    return config ? config->name : std::to_string(id);
}

// Builds the answer shared by the list and by the start, skip and claim verbs. Fields taken from
// the config fall back to empty text, zero, false, null or an empty array when the record has no
// config, so the set of keys stays the same.
Json ExpeditionJson(Player& player, Expedition& e) {
    auto& manager = player.expeditions;
    const auto* config = e.Config();
    // Both states count as running for the time left, so a finished but unclaimed expedition still
    // asks SecondsLeft. The skip price is narrower: it is worked out only while the expedition is
    // in progress and is null otherwise.
    const bool running = e.state == ExpeditionState::InProgress || e.state == ExpeditionState::ReadyForClaim;
    return Json{{"id", e.ID()},
                {"name", config ? config->name : ""},
                {"title", config ? config->title : ""},
                {"state", ExpeditionsManager::StateName(e.state)},
                {"offered", manager.IsOffered(e.ID())},
                {"levelRange", config ? Json{config->levelRange.min, config->levelRange.max} : Json(nullptr)},
                {"duration", config ? config->duration : 0},
                {"experience", config ? config->experience : 0.0},
                {"tutorial", config ? config->showInInitialTutorial : false},
                {"ship", HarbourShipName(player, e.shipID)},
                {"timestampEnd", e.timestampEnd},
                {"secondsLeft", running ? e.SecondsLeft() : 0},
                {"skipPrice", e.state == ExpeditionState::InProgress ? HarbourPriceJson(manager.SkipPrice(e))
                                                                     : Json(nullptr)},
                {"rewards", config ? HarbourRewardsJson(*config) : Json::array()}};
}

// A ship counts as in port only when it is active and not away. The name of its expedition is
// found by looking the stored expedition id up in the player's records; with no match the name is
// empty, while the raw id is still given under "expedition".
Json ShipJson(Player& player, Ship& ship) {
    const auto* config = ship.Config();
    return Json{{"id", ship.ID()},
                {"name", config ? config->name : ""},
                {"title", config ? config->title : ""},
                {"owned", ship.amount},
                {"inPort", ship.IsActive() && !ship.IsOnExpedition()},
                {"expedition", ship.expeditionID},
                {"requiredCrew", config ? config->requiredCrew : 0},
                {"baseSpeed", config ? config->baseSpeed : 0.f},
                {"onExpeditionName", [&]() -> std::string {
                     auto it = player.expeditions.datas.find(ship.expeditionID);
                     const auto* c = it == player.expeditions.datas.end() ? nullptr : it->second.Config();
                     return c ? c->name : "";
                 }()}};
}

// Reads the figures from the manager at the time of the call, so a command that changes the dock
// must call this afterwards, as the claim verb does.
Json DockJson(ExpeditionsManager& manager) {
    return Json{{"level", manager.level},
                {"experience", manager.experience},
                {"threshold", manager.DockThreshold()},
                {"progress", manager.DockProgress()},
                {"crew", manager.MaxCrewCount()},
                {"freeCrew", manager.AvailableCrewCount()},
                {"shipsOut", manager.ShipsOnExpedition()},
                {"canStart", manager.GetNumberOfExpeditionsThatCanBeStarted()},
                {"anyToClaim", manager.IsAnyToClaim()}};
}

}  // namespace

// Each handler checks its words, fetches the player, and either returns JSON or throws
// CommandError. The handlers capture nothing and look the player up on every call, so no player
// reference outlives a command.
void Console::RegisterExpeditionCommands() {
    AddCommand("expeditions", "expeditions",
               "every expedition: state, whether offered, time left, ship, rewards; and the dock",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "expeditions");
                   auto& player = HarbourPlayer();
                   Json list = Json::array();
                   for (auto& [id, e] : player.expeditions.datas) list.push_back(ExpeditionJson(player, e));
                   return Json{{"now", Epoch::Timestamp()},
                               {"dailyResetIn", Epoch::Duration(player.GlobalResetTimestamp())},
                               {"expeditions", list},
                               {"dock", DockJson(player.expeditions)}};
               });

    AddCommand("ships", "ships", "every ship: copies owned, in port or out, crew and speed",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "ships");
                   auto& player = HarbourPlayer();
                   Json list = Json::array();
                   for (auto& [id, ship] : player.ships.datas) list.push_back(ShipJson(player, ship));
                   return Json{{"ships", list}};
               });

    AddCommand("dock", "dock", "the dock: level, experience, threshold, crew and free crew",
               [](const Args& args) {
                   CommandArgs::Expect(args, 0, 0, "dock");
                   return DockJson(HarbourPlayer().expeditions);
               });

    AddCommand(
        "expedition",
        "expedition start EXPEDITION SHIP | expedition skip EXPEDITION hc|ad | expedition claim EXPEDITION | "
        "expedition reset",
        "sends a ship out, skips (hard currency or advertisement), claims the rewards, or pays to reset "
        "the completed expeditions",
        [](const Args& args) {
            const std::string usage =
                "expedition start EXPEDITION SHIP | expedition skip EXPEDITION hc|ad | expedition claim "
                "EXPEDITION | expedition reset";
            // This wide check guarantees that args[0] exists before the verb is read. Each verb
            // then narrows the count to its own form, with a shorter usage text.
            CommandArgs::Expect(args, 1, 3, usage);
            auto& player = HarbourPlayer();
            auto& manager = player.expeditions;
            const std::string& verb = args[0];
            if (verb == "start") {
                CommandArgs::Expect(args, 3, 3, "expedition start EXPEDITION SHIP");
                auto& e = RequireExpedition(player, args[1]);
                auto& ship = RequireShip(player, args[2]);
                // Asked for before the start, for this pairing of expedition and ship. It later
                // replaces the plain config duration that ExpeditionJson put under the same key.
                const int32_t duration = manager.GetDurationForShip(e.ID(), ship.ID());
                const auto started = manager.StartExpedition(e.ID(), ship.ID());
                if (!started)
                    throw CommandError(fmt::format("cannot start {} with {}: {}", e.Config()->name,
                                                   ship.Config()->name, started.Reason()));
                // Built only after the start succeeded, so state, ship and end time are those of
                // the expedition now under way.
                Json out = ExpeditionJson(player, e);
                out["started"] = true;
                out["duration"] = duration;
                return out;
            }
            if (verb == "skip") {
                CommandArgs::Expect(args, 3, 3, "expedition skip EXPEDITION hc|ad");
                auto& e = RequireExpedition(player, args[1]);
                // Anything but the two known words is refused before the manager is touched. After
                // this test a false withHC can only mean "ad".
                if (args[2] != "hc" && args[2] != "ad")
                    throw CommandError("skip with hc or ad, not '" + args[2] + "'");
                const bool withHC = args[2] == "hc";
                // The price must be read while the expedition is still in progress, because
                // afterwards the manager would be asked about a record that Skip has changed. It
                // is reported as paid only for "hc".
                const Price price = manager.SkipPrice(e);
                const auto skipped = manager.Skip(e.ID(), withHC);
                if (!skipped)
                    throw CommandError(fmt::format("cannot skip {}: {}", e.Config()->name, skipped.Reason()));
                Json out = ExpeditionJson(player, e);
                out["skipped"] = args[2];
                if (withHC) out["paid"] = HarbourPriceJson(price);
                return out;
            }
            if (verb == "claim") {
                CommandArgs::Expect(args, 2, 2, "expedition claim EXPEDITION");
                auto& e = RequireExpedition(player, args[1]);
                const auto claimed = manager.ClaimRewards(e.ID());
                if (!claimed)
                    throw CommandError(
                        fmt::format("cannot claim {}: {}", e.Config()->name, claimed.Reason()));
                Json out = ExpeditionJson(player, e);
                out["claimed"] = true;
                // Taken after the claim, so the level, experience and free crew shown already
                // include what the claim changed.
                out["dock"] = DockJson(manager);
                return out;
            }
            if (verb == "reset") {
                CommandArgs::Expect(args, 1, 1, "expedition reset");
                // Kept from before the reset so the answer can quote the price as it stood when
                // the command was given. A refused reset throws below and reports no payment.
                const Price price = manager.ResetPrice();
                const auto reset = manager.ResetCompletedForHC();
                if (!reset) throw CommandError("cannot reset the expeditions: " + reset.Reason());
                return Json{{"reset", true}, {"paid", HarbourPriceJson(price)}};
            }
            // Reached when the first word is none of the four verbs: "expedition send" has a valid
            // count but ends here.
            throw CommandError("usage: " + usage);
        });
}

}  // namespace archipel
