/*
 * Finds the research nodes under the panel once, sorts them into tiers by how deep their
 * requirements go, and turns them into display sections or a JSON description. Each row's button
 * carries the config name back to the "Open" command, which goes through OpenNode to the node's
 * own OnClick, so the node decides whether it may open. Display refreshes every slot before
 * reading it, while DescribeContent reads the slots without refreshing them.
 */
#include "game/researches/UIResearchTreePanel.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/configs/ConfigResolver.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/UIReserachTreeSlot.h"
#include "game/researches/UnlockBuildingResearchConfig.h"

namespace archipel {

UIResearchTreePanel::UIResearchTreePanel() {
    // Failures leave this command as exceptions: a missing name is caught here, an unknown node or
    // a refused click in OpenNode.
    AddButton(
        "Open",
        [this](const std::vector<std::string>& args) {
            if (args.empty()) throw std::runtime_error("name the research to open");
            OpenNode(args[0]);
        },
        "Open");
}

void UIResearchTreePanel::Awake() {
    UIWindow::Awake();
    Slots();
}

// The search runs on the first call from whichever method needs the nodes, const ones included,
// which is why found_ is mutable and the list is filled through a const_cast. The flag is set even
// if nothing is found, so nodes added under the panel later are not picked up.
const std::vector<UIReserachTreeSlot*>& UIResearchTreePanel::Slots() const {
    if (!found_) {
        found_ = true;
        auto& self = const_cast<UIResearchTreePanel&>(*this);
        self.slots.clear();
        gameObject().GetComponentsInChildren<UIReserachTreeSlot>(self.slots, true);
    }
    return slots;
}

UIReserachTreeSlot* UIResearchTreePanel::SlotOf(uint64_t researchID) const {
    for (auto* slot : Slots())
        if (slot && slot->ResearchID() == researchID) return slot;
    return nullptr;
}

// Takes the longest chain of requirements, not their number: with A requiring nothing, B requiring
// A, and C requiring both A and B, the tiers are 1, 2 and max(1 + 1, 1 + 2) = 3.
int32_t UIResearchTreePanel::Tier(const UIReserachTreeSlot& slot) {
    // A std::function, because the lambda has to call itself by name; it holds itself by reference
    // and so must not outlive this call.
    std::function<int32_t(const UIReserachTreeSlot&, int32_t)> tier = [&tier](const UIReserachTreeSlot& s,
                                                                              int32_t depth) {
        int32_t t = 1;
        // Ends a circular layout: a node that requires only itself counts down from depth 65 and
        // comes out as tier 66.
        if (depth > 64) return t;
        for (const auto& ref : s.RequiredNodes())
            if (const auto* other = ref.Get()) t = std::max(t, 1 + tier(*other, depth + 1));
        return t;
    };
    return tier(slot, 0);
}

void UIResearchTreePanel::OpenNode(const std::string& research) {
    const auto& config = ConfigResolver().Resolve<ResearchConfig>(research, "research");
    UIReserachTreeSlot* slot = SlotOf(config.id);
    // The name can resolve to a valid research that has no node here, for instance one that is not
    // part of the tree, so this is checked apart from the lookup.
    if (!slot) throw std::runtime_error(config.name + " is not a node of the research tree");
    if (const ActionResult opened = slot->OnClick(); !opened) throw std::runtime_error(opened.Reason());
}

WindowDisplay UIResearchTreePanel::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("Research");
    display.closable = FindButton("Close") != nullptr;
    // Without a player there are no records to show, so only the title and the close state are
    // filled in.
    if (!App::Player) return display;
    display.text = Lang::GetText("Research unlocks new buildings. Finish a node to open the ones after it.");
    // The ordered map gives the sections in ascending tier order, and within a tier the rows keep
    // the order of Slots().
    std::map<int32_t, std::vector<DisplayRow>> tiers;
    for (UIReserachTreeSlot* slot : Slots()) {
        // The node as it stands now, whether or not the panel has been shown since the last change.
        slot->Refresh();
        const ResearchConfig* config = slot->researchTpl.Get();
        const Research* data = slot->data;
        // Checked after Refresh; a node without a config or a record gets no row.
        if (!config || !data) continue;
        DisplayRow row;
        row.key = config->name;
        row.picture = slot->icon.sprite;
        row.label = Lang::GetText(config->GetTitle());
        if (const auto* unlock = dynamic_cast<const UnlockBuildingResearchConfig*>(config))
            if (const auto* building = unlock->Building(); building && building->producedItem.id != 0)
                row.itemID = building->producedItem.id;
        // A completed node says so; a full bar would read as something running over.
        if (slot->objCompleted) {
            row.value = Lang::GetText("Researched");
            // Authored flavour text, shown as written.
            row.detail = config->description;
        } else {
            row.progress = data->Progress();
            row.progressText = slot->txtProgress.text;
            // Levels are stored from zero and shown from one: level 0 of 3 reads "Level 1/3".
            row.value = fmt::format("{} {}/{}", Lang::GetText("Level"), data->level + 1, config->MaxLevel());
        }
        DisplayButton open = DisplayButtonOf("Open");
        open.args = {config->name};
        open.label = Lang::GetText(slot->objCompleted ? "View" : "Research");
        // The same reason goes on the row and on its button, so both explain the lock.
        if (slot->isLocked) {
            const std::string missing = fmt::format("{} {}", Lang::GetText("Needs"), slot->MissingTitles());
            row.enabled = false;
            row.whyNot = missing;
            open.DisabledBecause(missing);
        }
        row.choose = open;
        tiers[Tier(*slot)].push_back(std::move(row));
    }
    for (auto& [tier, rows] : tiers) {
        auto& section = display.Section(fmt::format("{} {}", Lang::GetText("Tier"), tier));
        section.rows = std::move(rows);
    }
    return display;
}

void UIResearchTreePanel::DescribeContent(nlohmann::ordered_json& out) const {
    nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
    for (UIReserachTreeSlot* slot : Slots()) {
        const ResearchConfig* config = slot->researchTpl.Get();
        nlohmann::ordered_json required = nlohmann::ordered_json::array();
        for (const auto& ref : slot->RequiredNodes())
            if (const auto* other = ref.Get()) required.push_back(other->gameObject().Name());
        // Nodes are identified by object name, which is also what "requires" lists, so the two can
        // be matched. A node whose config does not resolve is still listed, with its numeric id in
        // place of the name.
        nodes.push_back({{"node", slot->gameObject().Name()},
                         {"research", config ? config->name : std::to_string(slot->ResearchID())},
                         {"tier", Tier(*slot)},
                         {"requires", required},
                         {"completed", slot->IsCompleted()},
                         {"locked", slot->IsLocked()}});
    }
    out["nodes"] = nodes;
}

}  // namespace archipel
