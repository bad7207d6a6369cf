/*
 * Shows the unlock researches grouped by tier and opens the research popup for a chosen node.
 * Display and OpenNode both build their lock reason with MissingPrerequisites, so a locked row and
 * a refused request give the same text. Progress and completion are read from the player's
 * ResearchManager on each call, and the panel keeps no state of its own. Adding points happens in
 * the popup, not here.
 */
#include "game/researches/UIResearchTreePanel.h"

#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/configs/ConfigResolver.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/UIResearchTreePopup.h"
#include "game/researches/UnlockBuildingResearchConfig.h"

namespace archipel {

namespace {

ResearchManager* TreeResearches() {
    return App::Player ? &App::Player->researches : nullptr;
}

// "Needs Sawmill, Quarry" for the prerequisites still missing; empty when none is.
std::string MissingPrerequisites(const ResearchManager& manager, const ResearchConfig& config) {
    // Walks the direct prerequisites and joins the unfinished ones with commas. An empty result
    // doubles as the unlocked signal for both callers, so any text returned here locks the node.
    std::string names;
    for (const auto& ref : config.requiredResearches) {
        if (manager.IsCompleted(ref.id)) continue;
        const auto* other = ref.Get();
        if (!names.empty()) names += ", ";
        // A reference that does not resolve is named by its id, so the node still reports a reason
        // instead of appearing unlocked.
        names += other ? Lang::GetText(other->GetTitle()) : std::to_string(ref.id);
    }
    return names.empty() ? std::string() : fmt::format("{} {}", Lang::GetText("Needs"), names);
}

}  // namespace

UIResearchTreePanel::UIResearchTreePanel() {
    AddButton(
        "Open",
        [this](const std::vector<std::string>& args) {
            if (args.empty()) throw std::runtime_error("name the research to open");
            OpenNode(args[0]);
        },
        "Open");
}

// Locking is checked again here because a request can name any research, whatever the row's state.
// The name is resolved against the base configuration type, so this is not limited to the unlock
// researches that Display lists.
void UIResearchTreePanel::OpenNode(const std::string& research) {
    ResearchManager* manager = TreeResearches();
    if (!manager) throw std::runtime_error("there is no player");
    const auto& config = ConfigResolver().Resolve<ResearchConfig>(research, "research");
    if (const std::string missing = MissingPrerequisites(*manager, config); !missing.empty())
        throw std::runtime_error(missing);
    auto* windows = WindowManager::Instance();
    auto* popup = windows ? windows->Get<UIResearchTreePopup>() : nullptr;
    if (!popup) throw std::runtime_error("there is no research window");
    // The research is set before the window opens, so the popup already points at this node when
    // it is first shown.
    popup->Set(config.id);
    windows->Open(*popup);
}

WindowDisplay UIResearchTreePanel::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("Research");
    display.closable = FindButton("Close") != nullptr;
    ResearchManager* manager = TreeResearches();
    if (!manager) return display;
    display.text = Lang::GetText("Research unlocks new buildings. Finish a node to open the ones after it.");
    // An ordered map, so sections come out from the lowest tier up even though configurations
    // arrive in their own order. Within a tier, rows keep the order in which they were visited.
    std::map<int32_t, std::vector<DisplayRow>> tiers;
    for (auto* config : manager->GetAllConfigs<UnlockBuildingResearchConfig>()) {
        auto it = manager->datas.find(config->id);
        // A configuration without a player record gets no node, since progress and level are read
        // from the record.
        if (it == manager->datas.end()) continue;
        const Research& data = it->second;
        DisplayRow row;
        row.key = config->name;
        row.picture = config->GetIcon();
        row.label = Lang::GetText(config->GetTitle());
        if (const auto* building = config->Building(); building && building->producedItem.id != 0)
            row.itemID = building->producedItem.id;
        const std::string missing = MissingPrerequisites(*manager, *config);
        if (data.IsCompleted()) {
            row.value = Lang::GetText("Researched");
            row.progress = 1.0f;
        } else {
            row.progress = data.Progress();
            row.progressText = fmt::format("{0}/{1}", data.expPoints, data.CurrentExpThreshold());
            // Level counts finished levels, so the one in progress is level + 1: a fresh record
            // with three levels reads 1/3, and after two are finished it reads 3/3.
            row.value = fmt::format("{} {}/{}", Lang::GetText("Level"), data.level + 1, config->MaxLevel());
        }
        DisplayButton open = DisplayButtonOf("Open");
        open.args = {config->name};
        // A completed node keeps its button under another label, so its popup can still be opened
        // to look at.
        open.label = Lang::GetText(data.IsCompleted() ? "View" : "Research");
        if (!missing.empty()) {
            row.enabled = false;
            row.whyNot = missing;
            open.DisabledBecause(missing);
        }
        // Assigned after the lock has been applied, so choosing the row carries the same disabled
        // state and reason as the button.
        row.choose = open;
        // A research with no prerequisites goes to tier 1; one that needs it goes to tier 2, and
        // one that needs both goes to tier 3, after the deeper of the two.
        tiers[manager->Tier(*config)].push_back(std::move(row));
    }
    for (auto& [tier, rows] : tiers) {
        auto& section = display.Section(fmt::format("{} {}", Lang::GetText("Tier"), tier));
        section.rows = std::move(rows);
    }
    return display;
}

void UIResearchTreePanel::DescribeContent(nlohmann::ordered_json& out) const {
    ResearchManager* manager = TreeResearches();
    nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
    // Without a player the nodes array is still written, empty. Configurations are listed here
    // even when they have no record, unlike in Display.
    if (manager)
        for (auto* config : manager->GetAllConfigs<UnlockBuildingResearchConfig>())
            nodes.push_back({{"research", config->name},
                             {"tier", manager->Tier(*config)},
                             {"completed", manager->IsCompleted(config->id)},
                             {"locked", !manager->ArePrerequisitesCompleted(*config)}});
    out["nodes"] = nodes;
}

}  // namespace archipel
