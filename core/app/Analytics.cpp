/*
 * Gates the analytics service behind one flag: Initialize sets it and turns collection on, Log
 * drops events until then, and the engine's static reset clears it for the next run.
 */
#include "core/app/Analytics.h"

#include "core/save/Player.h"
#include "engine/Engine.h"

namespace archipel {

namespace {
const bool analyticsRegistered = [] {
    engine::Engine::AddStaticReset([] { Analytics::isInitialized = false; });
    return true;
}();
}  // namespace

void Analytics::Initialize() {
    (void)analyticsRegistered;
    if (isInitialized) return;
    isInitialized = true;
    // A missing service still leaves the flag set, so Log has to check for the service again.
    if (auto& service = engine::Engine::Current().Services().analytics) {
        service->SetCollectionEnabled(true);
        service->SetUserProperty("app_version", Player::AppVersion());
    }
}

void Analytics::Log(const std::string& name, const nlohmann::ordered_json& parameters) {
    if (!isInitialized) return;
    if (auto& service = engine::Engine::Current().Services().analytics) service->LogEvent(name, parameters);
}

}  // namespace archipel
