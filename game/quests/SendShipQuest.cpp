/*
 * Counts expeditions: each OnExpeditionStarted event adds 1 to the progress whatever its id, then
 * tests whether the target is reached.
 */
#include "game/quests/SendShipQuest.h"

#include "core/app/Events.h"
#include "core/ui/WindowID.h"

namespace archipel {

void SendShipQuest::OnStart() {
    watch_ = Subscription(Events::OnExpeditionStarted, [this](uint64_t) {
        AddProgress(1.0);
        CompleteIfReached();
    });
}

std::optional<WindowID> SendShipQuest::GoWindow() const {
    return WindowID::Expeditions;
}

}  // namespace archipel
