/*
 * Adds one to the quest's progress for each chest-opened event that matches, and names the shop
 * panel as the window to go to.
 */
#include "game/quests/OpenChestQuest.h"

#include "core/app/Events.h"
#include "core/ui/WindowID.h"
#include "game/rewards/ChestData.h"

namespace archipel {

void OpenChestQuest::OnStart() {
    watch_ = Subscription(Events::OnChestOpened, [this](ChestData& chest) {
        if (chestConfig.id != 0 && chest.templateID != chestConfig.id) return;
        AddProgress(1.0);
        CompleteIfReached();
    });
}

std::optional<WindowID> OpenChestQuest::GoWindow() const {
    return WindowID::ShopPanel;
}

}  // namespace archipel
