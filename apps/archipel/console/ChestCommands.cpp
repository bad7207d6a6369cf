// The console's reward commands: chests, and the timeline of the island's small rewards.
#include <fmt/format.h>

#include "apps/archipel/console/Console.h"
#include "core/app/App.h"
#include "core/common/CommandArgs.h"
#include "core/configs/ConfigResolver.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "game/expeditions/ShipPassage.h"
#include "game/rewards/ChestManager.h"
#include "game/rewards/MiniRewardComponent.h"
#include "game/rewards/MiniRewardsManager.h"
#include "game/rewards/SeagullComponent.h"
#include "game/rewards/TimelinePlayer.h"
#include "game/rewards/UIChestPopup.h"

namespace archipel {

namespace {

using Json = Console::Json;
using Args = Console::Args;

// Shared entry check of the chest handlers, which use the player's chest records directly.
Player& ChestPlayer() {
    if (!App::Player) throw CommandError("there is no player");
    return *App::Player;
}

// A price whose currency does not resolve keeps its amount and gives an empty item name.
Json ChestPriceJson(const Price& price) {
    const auto* item = price.currency.Get();
    return Json{{"item", item ? item->name : ""}, {"amount", price.amount}};
}

// Tells free, key and currency apart in that order, so a chest that is free while a key is held
// reports "free".
Json ChestJson(const ChestData& chest) {
    const auto* config = chest.Config();
    // A record whose configuration is not found is cut down to its ID, because nearly everything
    // below reads the configuration.
    if (!config) return Json{{"id", chest.ID()}};
    // "freeIn" is null for a kind that can never be free, which keeps it apart from a number of
    // seconds that has run down.
    return Json{{"id", chest.ID()},
                {"name", config->name},
                {"title", config->title},
                {"type", config->type == ChestType::Manager ? "Manager" : "Worker"},
                {"free", chest.IsFree()},
                {"freeIn", config->canBeFree ? Json(chest.FreeInSeconds()) : Json(nullptr)},
                {"nextFreeTimestamp", chest.nextFreeTimestamp},
                {"lastOpenedTimestamp", chest.lastOpenedTimestamp},
                {"keys", chest.KeyCount()},
                {"keyPrice", ChestPriceJson(config->keyPrice)},
                {"currencyPrice", ChestPriceJson(config->currencyPrice)},
                {"pays", chest.IsFree() ? "free" : (chest.PlayerHasKey() ? "key" : "currency")},
                {"canBeOpened", chest.CanBeOpened(false)},
                {"openButton", ChestManager::IsOpenButtonUnlocked(config->type)}};
}

const char* TriggerName(TriggerType type) {
    // Without a default case, compilers can warn when a trigger type is added and not named here.
    // The "?" after the switch covers a value outside the enumeration.
    switch (type) {
        case TriggerType::Empty:
            return "Empty";
        case TriggerType::Monster:
            return "Monster";
        case TriggerType::Animal:
            return "Animal";
        case TriggerType::Chest:
            return "Chest";
        case TriggerType::NPCIdea:
            return "NPCIdea";
        case TriggerType::Seagull:
            return "Seagull";
    }
    return "?";
}

}  // namespace

void Console::RegisterChestCommands() {
    AddCommand(
        "chests", "chests", "every chest kind: free or the time left, keys held, prices, whether it opens",
        [](const Args& args) {
            CommandArgs::Expect(args, 0, 0, "chests");
            auto& player = ChestPlayer();
            Json list = Json::array();
            for (auto& [id, chest] : player.chests.datas) list.push_back(ChestJson(chest));
            return Json{
                {"now", Epoch::Timestamp()}, {"anyFree", player.chests.IsAnyChestFree()}, {"chests", list}};
        });

    AddCommand(
        "chest", "chest open CHEST", "opens a chest (by id, name or title): free, with a key or paid",
        [](const Args& args) {
            CommandArgs::Expect(args, 2, 2, "chest open CHEST");
            if (args[0] != "open") throw CommandError("usage: chest open CHEST");
            auto& player = ChestPlayer();
            // The name, title or ID is resolved to a configuration first, and the player's record
            // is then found by the configuration's ID; a known chest without a record is a
            // separate error.
            const auto& config = ConfigResolver().Resolve<ChestConfig>(args[1], "chest");
            auto it = player.chests.datas.find(config.id);
            if (it == player.chests.datas.end())
                throw CommandError(fmt::format("the chest {} has no record", config.name));
            // Decided before OpenChest, which uses up the free turn, the key or the currency.
            // Asked afterwards, the same calls would describe the next opening.
            const std::string pays =
                it->second.IsFree() ? "free" : (it->second.PlayerHasKey() ? "key" : "currency");
            // Emptied by the braces, so a slot that OpenChest leaves alone reads as not filled.
            std::array<UIChestPopup::Holder, UIChestPopup::kSlots> gave{};
            const auto opened = UIChestPopup::OpenChest(config.id, &gave);
            if (!opened) throw CommandError(opened.Reason());
            Json rewards = Json::array();
            for (const auto& holder : gave) {
                // An unfilled holder becomes null instead of being skipped, so the position in
                // "rewards" stays the position in the popup: with only the first and third filled,
                // the second entry is null.
                if (!holder.filled) {
                    rewards.push_back(nullptr);
                    continue;
                }
                // An itemID of 0 stands for a reward without an item; its kind and amount are
                // still listed, with an empty item name.
                const auto* item =
                    holder.itemID ? MasterConfig::Current()->Get<ItemConfig>(holder.itemID) : nullptr;
                rewards.push_back(
                    {{"kind", holder.kind}, {"item", item ? item->name : ""}, {"amount", holder.amount}});
            }
            // "paid" is how this opening was covered, while "chest" is read again from the record
            // and shows the state after it, such as the next free time.
            return Json{{"opened", config.name},
                        {"paid", pays},
                        {"rewards", rewards},
                        {"chest", ChestJson(it->second)}};
        });

    AddCommand(
        "timeline", "timeline",
        "the island's timeline: its entries, where it stands, what holds it, what is showing, time to the "
        "next",
        [](const Args& args) {
            CommandArgs::Expect(args, 0, 0, "timeline");
            auto* player = TimelinePlayer::Current();
            if (!player) throw CommandError("no timeline on this island");
            Json entries = Json::array();
            for (const auto& entry : player->timeline.entries)
                entries.push_back({{"type", TriggerName(entry.type)},
                                   {"timeStart", entry.timeStart},
                                   {"duration", entry.duration}});
            // Parts appear only when the island has them, so a missing key differs from a null: no
            // "miniReward" means there is no manager, and a null one means a manager with nothing
            // showing.
            Json showing = Json::object();
            if (auto* manager = MiniRewardsManager::Current()) {
                auto* current = manager->CurrentReward();
                const auto* settings = manager->Config();
                // With a duration of 30 and a timer at 12 the reward has 18 s left. The result
                // stops at 0 when the timer has run past the duration, and it is also 0 when there
                // are no settings.
                showing["miniReward"] =
                    current ? Json{{"place", current->gameObject().Name()},
                                   {"type", current->type == MiniRewardType::Animal ? "Animal" : "Chest"},
                                   {"secondsLeft",
                                    std::max(0, (settings ? settings->duration : 0) - manager->timer)}}
                            : Json(nullptr);
                showing["places"] = manager->miniRewards.size();
            }
            if (auto* seagull = SeagullComponent::Current()) showing["seagull"] = seagull->IsActive();
            // While the ship is absent, "shipIn" is its interval less the timer: 300 s with the
            // timer at 120 gives 180. It is 0 while the ship is active and never negative.
            if (auto* ship = ShipPassage::Current()) {
                showing["ship"] = ship->IsActive();
                showing["shipIn"] =
                    ship->IsActive() ? 0.0 : std::max(0.0, double(ship->ShowEverySeconds() - ship->timer));
            }
            // A negative number means that no next start is known and is answered as null, as is
            // an empty reason in "heldBy", so readers need not know these special values.
            const int32_t next = player->SecondsToNextStart();
            const std::string held = player->HeldBecause();
            return Json{{"entries", entries},
                        {"duration", player->duration},
                        {"timestamp", player->timestamp},
                        {"progress", player->Progress()},
                        {"heldBy", held.empty() ? Json(nullptr) : Json(held)},
                        {"nextStartIn", next < 0 ? Json(nullptr) : Json(next)},
                        {"showing", showing}};
        });
}

}  // namespace archipel
