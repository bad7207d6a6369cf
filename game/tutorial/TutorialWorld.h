#pragma once

#include <cstdint>
#include <string>

#include "core/ui/WindowID.h"
#include "engine/Object.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

class Generator;
class LevelSlotData;
class WindowManager;
enum class QuestState : int32_t;

// What the step kinds look up in the game: slots and their buildings by index, windows by id,
// quests by task id. Everything is read from the player's records and the scene by name, so the
// tutorial needs no feature's own classes.
class TutorialWorld {
public:
    static WindowManager* Windows();
    static bool IsOpened(WindowID id);
    // No panel and no popup is open.
    static bool IsBareIsland();

    // The island's plot object with that index (the children of "Slots" in order), or none.
    static engine::GameObject* SlotObject(int32_t slotIndex);
    static bool IsSlotBought(int32_t slotIndex);
    // The building record standing in the slot, or none.
    static Generator* SlotGenerator(int32_t slotIndex);

    // The saved state of a quest task: none (-1) when it is neither active nor claimed.
    static int32_t QuestStateOf(uint64_t questTask);
    static bool IsQuestInState(uint64_t questTask, QuestState state);

    // Moves the camera to a plot (plus `offset`) over a second, zooming to `zoom`; nothing for a
    // zoom of 0 or less.
    static void FocusSlot(int32_t slotIndex, float zoom, const engine::Vec3& offset = {});

    // Pointer presets.
    // A marker on a plot of the island, shown on the bare island.
    static DisplayOptions AtSlot(int32_t slotIndex, bool hold);
    // A tap marker on a control of an open window, shown while that window is open.
    static DisplayOptions AtControl(WindowID window, std::string row, std::string button);
    // A tap marker on a menu button of the HUD (a widget window), shown on the bare island.
    static DisplayOptions AtMenu(WindowID menu);
};

}  // namespace archipel
