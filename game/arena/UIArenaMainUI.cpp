/*
 * Drives two battle windows: one shows the opponent's name and both sides' unit counts, the other
 * a bar of slots for the undeployed unit kinds. Both refresh on unit events while enabled. Both
 * also compare a remembered arena with ArenaComponent::Instance in Update, so a new or ended
 * battle shows without an event. A tap on the bar sets the selection in the arena, and the bar
 * reads it back when it refreshes.
 */
#include "game/arena/UIArenaMainUI.h"

#include <algorithm>
#include <stdexcept>

#include "core/app/Events.h"
#include "engine/Engine.h"
#include "core/configs/ConfigResolver.h"
#include "core/configs/MasterConfig.h"
#include "core/configs/NameListConfig.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/ui/UIAnimSequence.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/UnitConfig.h"

namespace archipel {

void UIArenaMainUI::OnEnable() {
    UIWindow::OnEnable();
    Arena = ArenaComponent::Instance;
    const auto* registry = MasterConfig::Current();
    // A missing registry, a list id of 0, a list that is not found and a draw without a result all
    // end in the translated "Opponent".
    const auto* names = registry && nameList != 0 ? registry->Get<NameListConfig>(nameList) : nullptr;
    const auto name = names ? names->GetRandom() : std::nullopt;
    txtEnemyPlayerName = name ? *name : Lang::GetText("Opponent");
    if (!uiAnimation.Get()) uiAnimation = gameObject().GetComponent<UIAnimSequence>();
    if (auto* animation = uiAnimation.Get()) animation->StartSeq();
    RefreshCounts();
    subscriptions_.Add(Events::OnUnitKilled, [this](UnitController&) { RefreshCounts(); });
    subscriptions_.Add(Events::OnUnitResurrected, [this](UnitController&) { RefreshCounts(); });
    subscriptions_.Add(Events::OnUnitSpawned, [this](UnitController&) { RefreshCounts(); });
}

void UIArenaMainUI::OnDisable() {
    // The handlers capture this window, so they are dropped as soon as it is disabled.
    subscriptions_.Clear();
    UIWindow::OnDisable();
}

void UIArenaMainUI::Update() {
    // A new battle's arena (or none once it is gone).
    if (Arena != ArenaComponent::Instance) {
        Arena = ArenaComponent::Instance;
        RefreshCounts();
    }
}

void UIArenaMainUI::RefreshCounts() {
    // A unit event can arrive before Update has noticed a new arena, so the pointer is brought up
    // to date before it is used.
    if (Arena != ArenaComponent::Instance) Arena = ArenaComponent::Instance;
    txtEnemyCount = std::to_string(Arena ? Arena->UnitCount(UnitTeam::Enemy) : 0);
    txtPlayerCount = std::to_string(Arena ? Arena->UnitCount(UnitTeam::Player) : 0);
}

void UIArenaMainUI::DescribeContent(nlohmann::ordered_json& out) const {
    out["opponent"] = txtEnemyPlayerName;
    // Asks the arena directly, so these counts do not depend on when the texts were last
    // refreshed.
    const ArenaComponent* arena = ArenaComponent::Instance;
    out["enemies"] = arena ? arena->UnitCount(UnitTeam::Enemy) : 0;
    out["players"] = arena ? arena->UnitCount(UnitTeam::Player) : 0;
}

WindowDisplay UIArenaMainUI::Display() const {
    WindowDisplay display;
    display.title = txtEnemyPlayerName;
    DisplayRow players;
    players.key = "players";
    players.label = Lang::GetText("Your units");
    players.value = txtPlayerCount.empty() ? "0" : txtPlayerCount;
    display.header.push_back(std::move(players));
    DisplayRow enemies;
    enemies.key = "enemies";
    enemies.label = Lang::GetText("Enemies");
    enemies.value = txtEnemyCount.empty() ? "0" : txtEnemyCount;
    display.header.push_back(std::move(enemies));
    return display;
}

// Assigning a fresh slot resets every field to its default, so a field added to the class later is
// cleared too.
void UIArenaUnitSlot::Clear() {
    *this = UIArenaUnitSlot{};
}

void UIArenaUnitSlot::Set(const UnitConfig& kind, int32_t count, bool selected, std::function<void()> tap) {
    shown = true;
    // Keeps a pointer and no copy, so the config must stay alive for as long as the slot shows it.
    config = &kind;
    imgIcon = kind.avatar;
    countLeft = count;
    txtCount = LanguageExtensions::Format("{0}", count);
    objSelection = selected;
    onTap = std::move(tap);
}

bool UIArenaUnitSlot::OnTap() const {
    if (countLeft <= 0 || !onTap) return false;
    onTap();
    return true;
}

UIArenaUnitSlots::UIArenaUnitSlots() {
    AddButton(
        "Select",
        [this](const std::vector<std::string>& args) {
            if (args.size() != 1) throw std::runtime_error("usage: Select KIND");
            if (!ArenaComponent::Instance) throw std::runtime_error("no battle is running");
            const auto& kind = ConfigResolver().Resolve<UnitConfig>(args[0], "unit kind");
            // The slots may lag behind the arena until the next event or Update, so they are
            // rebuilt before the kind is looked up.
            Refresh();
            for (const UIArenaUnitSlot& slot : slots)
                if (slot.shown && slot.config && slot.config->id == kind.id && slot.OnTap()) {
                    // Refresh resizes and clears the slots this loop is walking, so the return
                    // must follow directly.
                    Refresh();
                    return;
                }
            throw std::runtime_error("no " + kind.name + " is left to deploy");
        },
        "Select");
}

void UIArenaUnitSlots::OnEnable() {
    UIWindow::OnEnable();
    Refresh();
    subscriptions_.Add(Events::OnUnitKilled, [this](UnitController&) { Refresh(); });
    subscriptions_.Add(Events::OnUnitSpawned, [this](UnitController&) { Refresh(); });
}

void UIArenaUnitSlots::OnDisable() {
    subscriptions_.Clear();
    UIWindow::OnDisable();
}

void UIArenaUnitSlots::Update() {
    const ArenaComponent* arena = ArenaComponent::Instance;
    // Once the arena is gone, one refresh empties the bar. After that both pointers are null and
    // nothing is rebuilt.
    if (arena != shownArena_ || (arena && arena->SelectedUnitTplID() != shownSelection_)) Refresh();
}

void UIArenaUnitSlots::Refresh() {
    // A negative slotCount is raised to 0, since the cast would otherwise turn it into a huge
    // size.
    slots.resize(static_cast<size_t>(std::max(slotCount, 0)));
    for (UIArenaUnitSlot& slot : slots) slot.Clear();
    ArenaComponent* arena = ArenaComponent::Instance;
    shownArena_ = arena;
    shownSelection_ = arena ? arena->SelectedUnitTplID() : 0;
    if (!arena) return;
    const auto* registry = MasterConfig::Current();
    size_t i = 0;
    for (const auto& [kind, count] : arena->UndeployedByKind()) {
        if (i >= slots.size()) break;
        const UnitConfig* config = registry ? registry->Get<UnitConfig>(kind) : nullptr;
        // A kind without a config is skipped before i grows, so it leaves no gap. If the second of
        // three kinds has none, the first and third fill slots 0 and 1.
        if (!config) continue;
        const uint64_t id = kind;
        // Captures the id but not the arena, which is looked up at the tap. A tap after the battle
        // has gone therefore does nothing.
        slots[i++].Set(*config, count, id == arena->SelectedUnitTplID(), [id] {
            if (auto* current = ArenaComponent::Instance) current->SetSelectedUnitTplID(id);
        });
    }
}

void UIArenaUnitSlots::DescribeContent(nlohmann::ordered_json& out) const {
    out["selected"] = shownSelection_;
    out["kinds"] = nlohmann::ordered_json::array();
    for (const UIArenaUnitSlot& slot : slots)
        if (slot.shown && slot.config)
            out["kinds"].push_back({{"kind", slot.config->id}, {"count", slot.countLeft}});
}

WindowDisplay UIArenaUnitSlots::Display() const {
    WindowDisplay display;
    if (!ArenaComponent::Instance) return display;
    auto& bar = display.Section();
    for (const UIArenaUnitSlot& slot : slots) {
        if (!slot.shown || !slot.config) continue;
        DisplayRow row;
        row.key = slot.config->name;
        row.picture = slot.imgIcon;
        row.label = Lang::GetText(slot.config->title);
        row.value = slot.txtCount;
        row.selected = slot.objSelection;
        DisplayButton choose = DisplayButtonOf("Select");
        // The row's button passes the config's name to Select, whose handler resolves it back to
        // the kind.
        choose.args = {slot.config->name};
        row.choose = std::move(choose);
        bar.rows.push_back(std::move(row));
    }
    return display;
}

}  // namespace archipel
