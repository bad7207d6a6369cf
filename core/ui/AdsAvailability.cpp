/*
 * Holds one process-wide readiness check that the ad service installs and buttons query. An empty
 * check counts as not ready.
 */
#include "core/ui/AdsAvailability.h"

#include "core/app/Events.h"
#include "engine/Engine.h"

namespace archipel {

namespace {
// A new run starts without the previous run's service.
const bool adsAvailabilityRegistered = [] {
    engine::Engine::AddStaticReset([] { AdsAvailability::SetReadyCheckQuietly(nullptr); });
    return true;
}();
}  // namespace

AdsAvailability::ReadyCheck& AdsAvailability::Check() {
    (void)adsAvailabilityRegistered;
    // Created on first use, so it exists even when called during static initialisation.
    static ReadyCheck check;
    return check;
}

void AdsAvailability::SetReadyCheckQuietly(ReadyCheck check) {
    Check() = std::move(check);
}

bool AdsAvailability::IsRewardedReady() {
    const auto& check = Check();
    return check && check();
}

void AdsAvailability::SetReadyCheck(ReadyCheck check) {
    // Stored before the event is raised, so handlers that query readiness already get the new
    // check's answer.
    Check() = std::move(check);
    NotifyChanged();
}

bool AdsAvailability::HasReadyCheck() {
    return static_cast<bool>(Check());
}

void AdsAvailability::NotifyChanged() {
    Events::OnRewardedAdStatusChanged.Raise();
}

}  // namespace archipel
