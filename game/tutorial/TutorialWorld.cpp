/*
 * Answers questions about the island, its windows and its quests, and builds the pointer settings
 * that steps hand to the visual widget. It keeps no state: each call reads the current engine,
 * window manager or player record again, and a missing one yields a neutral answer such as null,
 * false or -1. Plot lookups go through the scene tree, while building lookups go through the saved
 * slot record, so the two can succeed independently.
 */
#include "game/tutorial/TutorialWorld.h"

#include "core/app/App.h"
#include "core/app/GM.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "core/ui/WindowType.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraMovement.h"

namespace archipel {

WindowManager* TutorialWorld::Windows() {
    return WindowManager::Instance();
}

bool TutorialWorld::IsOpened(WindowID id) {
    auto* windows = Windows();
    return windows && windows->IsOpened(id);
}

// Without a window manager nothing can cover the island, so it counts as bare.
bool TutorialWorld::IsBareIsland() {
    auto* windows = Windows();
    return !windows ||
           (!windows->IsAnyTypeOpened(WindowType::Panel) && !windows->IsAnyTypeOpened(WindowType::Popup));
}

namespace {
// Depth-first search that tests the object itself before its children, so the first match in tree
// order wins. The const_cast lets a walk over const children return an object the caller may use
// mutably.
engine::GameObject* FindNamed(const engine::GameObject& object, const std::string& name) {
    if (object.Name() == name) return const_cast<engine::GameObject*>(&object);
    for (const auto& child : object.Children())
        if (auto* found = FindNamed(*child, name)) return found;
    return nullptr;
}
}  // namespace

engine::GameObject* TutorialWorld::SlotObject(int32_t slotIndex) {
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine || slotIndex < 0) return nullptr;
    for (const auto& scene : engine->Scenes()) {
        for (const auto& root : scene->Roots()) {
            engine::GameObject* slots = FindNamed(*root, "Slots");
            if (!slots) continue;
            const auto& children = slots->Children();
            // An index beyond this "Slots" object does not end the search: the remaining roots and
            // scenes are still tried.
            if (static_cast<size_t>(slotIndex) < children.size())
                return children[static_cast<size_t>(slotIndex)].get();
        }
    }
    return nullptr;
}

bool TutorialWorld::IsSlotBought(int32_t slotIndex) {
    return App::Player && App::Player->levels.IsSlotBought(slotIndex);
}

Generator* TutorialWorld::SlotGenerator(int32_t slotIndex) {
    if (!App::Player) return nullptr;
    const LevelSlotData* slot = App::Player->levels.GetLevelSlotData(slotIndex);
    // A slot record can exist before anything is built on it, so the building id is used only once
    // one is assigned.
    if (!slot || !slot->IsBuildingAssigned()) return nullptr;
    return App::Player->generators.GetData(slot->buildingDataID);
}

// Active quests are searched before claimed ones, so an id present in both reports its active
// state. Id 0 means no quest and is not looked up.
int32_t TutorialWorld::QuestStateOf(uint64_t questTask) {
    if (!App::Player || questTask == 0) return -1;
    for (const auto& quest : App::Player->quests.activeQuests)
        if (quest.ID() == questTask) return static_cast<int32_t>(quest.state);
    for (uint64_t claimed : App::Player->quests.completedQuests)
        if (claimed == questTask) return static_cast<int32_t>(QuestState::Completed);
    return -1;
}

bool TutorialWorld::IsQuestInState(uint64_t questTask, QuestState state) {
    return QuestStateOf(questTask) == static_cast<int32_t>(state);
}

void TutorialWorld::FocusSlot(int32_t slotIndex, float zoom, const engine::Vec3& offset) {
    // Written as a negated comparison so that a NaN zoom is refused along with 0 and negative
    // values.
    if (!(zoom > 0.0f) || !GM::Camera) return;
    engine::GameObject* slot = SlotObject(slotIndex);
    CameraMovement* movement = GM::Camera->Movement();
    if (!slot || !movement) return;
    movement->Teleport(slot->transform().Position() + offset, 1.0, zoom);
}

DisplayOptions TutorialWorld::AtSlot(int32_t slotIndex, bool hold) {
    DisplayOptions options;
    options.showTap = !hold;
    options.showHold = hold;
    options.space = PositionSpace::World;
    options.showOnlyIfNoPopupsAndPanelsAreOpened = true;
    // If the plot object is not found, the options still come back, with no target to follow and
    // the default position.
    if (auto* slot = SlotObject(slotIndex)) {
        options.customPositionTarget = slot;
        options.position = slot->transform().Position();
    }
    options.targetName = "slot " + std::to_string(slotIndex);
    return options;
}

DisplayOptions TutorialWorld::AtControl(WindowID window, std::string row, std::string button) {
    DisplayOptions options;
    options.showTap = true;
    options.space = PositionSpace::Screen;
    options.requiredWindow = window;
    options.targetWindow = window;
    // The description must be built before the next two lines move `row` and `button` away. An
    // empty row adds no extra space.
    options.targetName = std::string(WindowIDName(window)) + (row.empty() ? "" : " " + row) + " " + button;
    options.targetRow = std::move(row);
    options.targetControl = std::move(button);
    return options;
}

// The row and control stay empty because the menu window itself is the target.
DisplayOptions TutorialWorld::AtMenu(WindowID menu) {
    DisplayOptions options;
    options.showTap = true;
    options.space = PositionSpace::Screen;
    options.showOnlyIfNoPopupsAndPanelsAreOpened = true;
    options.targetWindow = menu;
    options.targetName = std::string(WindowIDName(menu));
    return options;
}

}  // namespace archipel
