/*
 * Counts starts of one expedition: OnExpeditionStarted events with another id are dropped, and a
 * matching one adds 1 before the completion test.
 */
#include "game/quests/SendShipToQuest.h"

#include "core/app/Events.h"
#include "core/ui/WindowID.h"

namespace archipel {

void SendShipToQuest::OnStart() {
    watch_ = Subscription(Events::OnExpeditionStarted, [this](uint64_t expeditionID) {
        if (expeditionID != expeditionConfig.id) return;
        AddProgress(1.0);
        CompleteIfReached();
    });
}

std::optional<WindowID> SendShipToQuest::GoWindow() const {
    return WindowID::Expeditions;
}

void SendShipToQuest::CheckReference(FieldReader& reader) const {
    // Id 0 means the reference was left unset, which is reported under its field name.
    if (expeditionConfig.id != 0) return;
    reader.Enter("expeditionConfig");
    reader.Fail("expected the expedition to send ships to");
}

}  // namespace archipel
