/*
 * Wraps the engine's notification service, which may be null; every method then does nothing. The
 * constructor sets up the channel first and clears old reminders only if the service reports
 * itself initialized. Switching notifications off blocks new reminders but not CancelScheduled.
 */
#include "game/rewards/NotificationManager.h"

#include "core/save/AppSettings.h"
#include "engine/Platform.h"

namespace archipel {

NotificationManager::NotificationManager(engine::NotificationService* manager) : manager_(manager) {
    if (!manager_) return;
    manager_->Initialize({{CHANNEL_ID, "Brovik", "Notifications"}});
    if (manager_->IsInitialized()) {
        manager_->CancelAll();
        manager_->DismissAll();
    }
}

void NotificationManager::Schedule(const std::string& title, const std::string& desc, int64_t timestamp) {
    if (!manager_ || !AppSettings::NotificationsEnabled()) return;
    manager_->Schedule({title, desc, timestamp});
}

void NotificationManager::CancelScheduled() {
    if (manager_ && manager_->IsInitialized()) manager_->CancelAll();
}

}  // namespace archipel
