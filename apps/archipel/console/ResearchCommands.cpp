// The console's research commands: the tree, adding points, filling a level, buying an upgrade point.
#include <fmt/format.h>

#include "apps/archipel/console/Console.h"
#include "core/app/App.h"
#include "core/common/CommandArgs.h"
#include "core/configs/ConfigResolver.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "game/researches/Research.h"
#include "game/researches/ResearchConfig.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/UIReserachTreeSlot.h"
#include "game/researches/UIResearchTreePanel.h"
#include "game/researches/UnlockBuildingResearchConfig.h"
#include "game/researches/UpgradeBuildingResearchConfig.h"

namespace archipel {

namespace {

using Json = Console::Json;
using Args = Console::Args;

// Looks the player up on every call, so a handler starts from the current player and a missing one
// becomes a command error instead of a null dereference.
ResearchManager& RequireResearches() {
    if (!App::Player) throw CommandError("there is no player");
    return App::Player->researches;
}

// Resolves the text to a config first, then uses its id to find the player's record. A config can
// exist without a record, which is reported separately. The returned reference points into the
// manager's own map, so changes made through the manager show in it.
Research& RequireResearch(ResearchManager& manager, const std::string& text) {
    const auto& config = ConfigResolver().Resolve<ResearchConfig>(text, "research");
    auto it = manager.datas.find(config.id);
    if (it == manager.datas.end()) throw CommandError(fmt::format("research {} has no record", config.name));
    return it->second;
}

Json PriceJson(const Price& price) {
    return Json{{"currency", price.currency.id}, {"amount", price.amount}};
}

// The kind follows from the config's class; a class that is neither of these two falls back to
// "research".
std::string KindOf(const ResearchConfig& config) {
    if (dynamic_cast<const UnlockBuildingResearchConfig*>(&config)) return "unlock";
    if (dynamic_cast<const UpgradeBuildingResearchConfig*>(&config)) return "upgrade";
    return "research";
}

// The research's node in the research tree, which alone says what it waits for; null for a
// research the tree does not show (upgrade researches).
const UIReserachTreeSlot* NodeOf(const Research& data) {
    // Without a window manager or a tree panel there is no node either. Callers then see a
    // research that is not locked and has no prerequisites.
    auto* windows = WindowManager::Instance();
    auto* tree = windows ? windows->Get<UIResearchTreePanel>() : nullptr;
    return tree ? tree->SlotOf(data.ID()) : nullptr;
}

// A research without a node counts as unlocked.
bool IsLocked(const Research& data) {
    const UIReserachTreeSlot* node = NodeOf(data);
    return node && node->IsLocked();
}

// The order decides: completed wins over locked, and locked wins over progress. Past those, level
// 0 with 3 points is "started", while level 0 with no points is "open".
std::string StateOf(const Research& data) {
    if (data.IsCompleted()) return "completed";
    if (IsLocked(data)) return "locked";
    return data.level > 0 || data.expPoints > 0 ? "started" : "open";
}

// Needs a record whose config exists, since the config is dereferenced at once. The listing
// filters for that, and the verbs find their record through a config.
Json ResearchJson(ResearchManager& manager, Research& data) {
    const ResearchConfig& config = *data.Config();
    Json required = Json::array();
    if (const UIReserachTreeSlot* node = NodeOf(data))
        for (const auto& ref : node->RequiredNodes()) {
            const UIReserachTreeSlot* other = ref.Get();
            // A reference that leads to no node is left out of the prerequisites.
            if (!other) continue;
            const auto* otherConfig = other->researchTpl.Get();
            // A prerequisite without a config is named by its numeric id, so it still appears in
            // the list.
            required.push_back(
                Json{{"research", otherConfig ? otherConfig->name : std::to_string(other->ResearchID())},
                     {"completed", manager.IsCompleted(other->ResearchID())}});
        }
    Json out{{"id", config.id},
             {"name", config.name},
             {"title", config.GetTitle()},
             {"kind", KindOf(config)},
             {"state", StateOf(data)},
             {"level", data.level},
             {"maxLevel", config.MaxLevel()},
             {"points", data.expPoints},
             {"threshold", data.CurrentExpThreshold()},
             {"thresholds", config.expThresholds},
             {"requires", required}};
    // Prices are asked for only while something is left to buy; a completed research has none of
    // these three keys.
    if (!data.IsCompleted()) {
        out["pointPrice"] = PriceJson(data.BuyPrice());
        out["canBeBought"] = data.CanBeBought();
        out["fillPrice"] = PriceJson(manager.GetFillPriceInHC(data.ID()));
    }
    // The fields from here on depend on the kind of research. A building reference that leads
    // nowhere gives an empty name, so the key itself stays present.
    if (const auto* unlock = dynamic_cast<const UnlockBuildingResearchConfig*>(&config)) {
        const auto* building = unlock->buildingConfig.Get();
        out["unlocks"] = building ? building->name : "";
    }
    if (const auto* upgrade = dynamic_cast<const UpgradeBuildingResearchConfig*>(&config)) {
        const auto* building = upgrade->generatorConfig.Get();
        out["building"] = building ? building->name : "";
        out["figure"] = upgrade->stat;
        out["bonusPerLevel"] = upgrade->SignedModValue();
        Json materials = Json::array();
        // The materials are those for the current level. A completed research keeps the key with
        // an empty array, and the config is not asked about a level beyond its last.
        if (!data.IsCompleted())
            for (const auto& item : upgrade->GetRequiredMaterials(data.level).requiredItems)
                materials.push_back(Json{{"item", item.item.id}, {"amount", item.Amount()}});
        out["materials"] = materials;
    }
    return out;
}

}  // namespace

// One command covers all the verbs, told apart by the first argument. The acting verbs share a
// pattern: check the arguments, find the record, let the manager make the change, then describe
// the research afterwards so that the answer shows the new state.
void Console::RegisterResearchCommands() {
    AddCommand(
        "research",
        "research | research add RESEARCH POINTS | research fill RESEARCH | research upgrade RESEARCH",
        "the research tree (level, points, thresholds, state, prerequisites); add pays points one at a time, "
        "fill completes the current level for hard currency, upgrade buys one point of an upgrade research",
        [](const Args& args) {
            auto& manager = RequireResearches();
            if (args.empty()) {
                Json list = Json::array();
                // Records without a config are skipped, because describing one would dereference
                // null.
                for (auto& [id, data] : manager.datas)
                    if (data.Config()) list.push_back(ResearchJson(manager, data));
                return Json{{"researches", list},
                            {"completedBuildingResearches", manager.CompletedBuildingResearcheCount()}};
            }
            const std::string& verb = args[0];
            // Used by add and fill, before anything is paid. The upgrade verb does without it, as
            // upgrade researches have no node in the tree that could lock them.
            auto refuseLocked = [](Research& data) {
                if (IsLocked(data))
                    throw CommandError(fmt::format(
                        "{} is locked until the researches it requires are completed", data.Config()->name));
            };
            if (verb == "add") {
                CommandArgs::Expect(args, 3, 3, "research add RESEARCH POINTS");
                auto& data = RequireResearch(manager, args[1]);
                // With at least one point asked for, a count of zero after the loop can only mean
                // that the first attempt was refused.
                const int64_t points = CommandArgs::Integer(args[2], "POINTS", 1, 1000000);
                refuseLocked(data);
                // Point by point, as the research window buys them: each pays the price of its moment.
                int64_t added = 0;
                std::string stopped;
                // Points bought before a refusal are kept. Asking for 5 and being refused on the
                // third gives "added": 2 with the reason in "stopped", and the command still
                // succeeds.
                for (; added < points; ++added) {
                    auto result = manager.TryAddExp(data.ID(), 1, true);
                    if (!result) {
                        stopped = result.Reason();
                        break;
                    }
                }
                // Nothing changed in this case, so it is an error and not a partial success.
                if (added == 0)
                    throw CommandError(fmt::format("no point added to {}: {}", data.Config()->name, stopped));
                Json out = ResearchJson(manager, data);
                out["added"] = added;
                // Present only when the loop ended early.
                if (!stopped.empty()) out["stopped"] = stopped;
                return out;
            }
            if (verb == "fill") {
                CommandArgs::Expect(args, 2, 2, "research fill RESEARCH");
                auto& data = RequireResearch(manager, args[1]);
                refuseLocked(data);
                // Read before the fill: completing the level changes what the next fill costs, so
                // asking afterwards would report the wrong amount as paid.
                const Price price = manager.GetFillPriceInHC(data.ID());
                const auto filled = manager.TryUpgradeForHC(data.ID());
                if (!filled)
                    throw CommandError(
                        fmt::format("{} not filled: {}", data.Config()->name, filled.Reason()));
                Json out = ResearchJson(manager, data);
                out["paid"] = PriceJson(price);
                return out;
            }
            if (verb == "upgrade") {
                CommandArgs::Expect(args, 2, 2, "research upgrade RESEARCH");
                auto& data = RequireResearch(manager, args[1]);
                // Other researches are turned away here; their points are bought with add, which
                // also checks the lock.
                if (!dynamic_cast<const UpgradeBuildingResearchConfig*>(data.Config()))
                    throw CommandError(fmt::format("{} is not an upgrade research", data.Config()->name));
                // Taken before the purchase for the same reason as in fill, since the buy moves
                // the research on to its next price.
                const Price price = data.BuyPrice();
                const auto bought = manager.TryAddExp(data.ID(), 1, true);
                if (!bought)
                    throw CommandError(
                        fmt::format("{} not upgraded: {}", data.Config()->name, bought.Reason()));
                Json out = ResearchJson(manager, data);
                out["paid"] = PriceJson(price);
                return out;
            }
            // Reached only by an unknown verb, since each branch above returns or throws.
            throw CommandError(
                "usage: research | research add RESEARCH POINTS | research fill RESEARCH | "
                "research upgrade RESEARCH");
        });
}

}  // namespace archipel
