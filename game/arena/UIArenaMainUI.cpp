/*
 * Feeds the battle overlay and the deploy bar from the running arena, which both windows look up
 * through ArenaComponent::Instance on each call instead of holding on to it. Without an arena the
 * unit counts read 0 and the bar is empty. The bar's Display gives each slot a Select button that
 * carries the slot's kind; pressing it hands the choice to the arena, and the next Display marks
 * that slot as selected.
 */
#include "game/arena/UIArenaMainUI.h"

#include <stdexcept>

#include "core/configs/ConfigResolver.h"
#include "core/configs/MasterConfig.h"
#include "core/configs/NameListConfig.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/UnitConfig.h"

namespace archipel {

// Draws a new opponent name each time the window is enabled. A nameList of 0, a null registry, a
// list that is not found and a draw that yields nothing all fall back to the translated
// "Opponent".
void UIArenaMainUI::OnEnable() {
    UIWindow::OnEnable();
    const auto* registry = MasterConfig::Current();
    const auto* names = registry && nameList != 0 ? registry->Get<NameListConfig>(nameList) : nullptr;
    const auto name = names ? names->GetRandom() : std::nullopt;
    txtEnemyPlayerName = name ? *name : Lang::GetText("Opponent");
}

void UIArenaMainUI::DescribeContent(nlohmann::ordered_json& out) const {
    const auto* arena = ArenaComponent::Instance;
    out["opponent"] = txtEnemyPlayerName;
    out["enemies"] = arena ? arena->UnitCount(UnitTeam::Enemy) : 0;
    out["players"] = arena ? arena->UnitCount(UnitTeam::Player) : 0;
}

WindowDisplay UIArenaMainUI::Display() const {
    WindowDisplay display;
    display.title = txtEnemyPlayerName;
    const auto* arena = ArenaComponent::Instance;
    DisplayRow players;
    players.key = "players";
    players.label = Lang::GetText("Your units");
    players.value = std::to_string(arena ? arena->UnitCount(UnitTeam::Player) : 0);
    display.header.push_back(std::move(players));
    DisplayRow enemies;
    enemies.key = "enemies";
    enemies.label = Lang::GetText("Enemies");
    enemies.value = std::to_string(arena ? arena->UnitCount(UnitTeam::Enemy) : 0);
    display.header.push_back(std::move(enemies));
    return display;
}

UIArenaUnitSlots::UIArenaUnitSlots() {
    AddButton(
        "Select",
        [](const std::vector<std::string>& args) {
            if (args.size() != 1) throw std::runtime_error("usage: Select KIND");
            auto* arena = ArenaComponent::Instance;
            if (!arena) throw std::runtime_error("no battle is running");
            // Display passes the content name, or the id when the kind has no config, so both
            // forms have to resolve here.
            const auto& kind = ConfigResolver().Resolve<UnitConfig>(args[0], "unit kind");
            // A known kind is not enough: it must still have undeployed units. Otherwise the
            // arena's selection stays as it was and the error names the kind.
            for (const auto& [id, count] : arena->UndeployedByKind())
                if (id == kind.id && count > 0) {
                    arena->SetSelectedUnitTplID(id);
                    return;
                }
            throw std::runtime_error("no " + kind.name + " is left to deploy");
        },
        "Select");
}

// Reports every undeployed kind, including those past slotCount that Display leaves out.
void UIArenaUnitSlots::DescribeContent(nlohmann::ordered_json& out) const {
    const auto* arena = ArenaComponent::Instance;
    out["selected"] = arena ? arena->SelectedUnitTplID() : 0;
    out["kinds"] = nlohmann::ordered_json::array();
    if (!arena) return;
    for (const auto& [kind, count] : arena->UndeployedByKind()) out["kinds"].push_back({{"kind", kind}, {"count", count}});
}

WindowDisplay UIArenaUnitSlots::Display() const {
    WindowDisplay display;
    const auto* arena = ArenaComponent::Instance;
    if (!arena) return display;
    const auto* registry = MasterConfig::Current();
    auto& bar = display.Section();
    int32_t shown = 0;
    for (const auto& [kind, count] : arena->UndeployedByKind()) {
        // The counter is compared before it grows: with slotCount 4, kinds 0 to 3 get a row and
        // the fifth ends the loop.
        if (shown++ >= slotCount) break;
        // A kind without a config still gets a working row, with its id as key and argument but no
        // picture or label.
        const UnitConfig* config = registry ? registry->Get<UnitConfig>(kind) : nullptr;
        DisplayRow row;
        row.key = config ? config->name : std::to_string(kind);
        row.picture = config ? config->avatar : std::string();
        row.label = config ? Lang::GetText(config->title) : std::string();
        row.value = LanguageExtensions::Format("{0}", count);
        row.selected = kind == arena->SelectedUnitTplID();
        DisplayButton choose = DisplayButtonOf("Select");
        choose.args = {config ? config->name : std::to_string(kind)};
        row.choose = std::move(choose);
        bar.rows.push_back(std::move(row));
    }
    return display;
}

}  // namespace archipel
