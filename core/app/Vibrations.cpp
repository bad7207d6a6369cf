/*
 * Plays a haptic pattern through the engine's haptics service, and does nothing when the setting
 * is off or no service is set.
 */
#include "core/app/Vibrations.h"

#include "core/save/AppSettings.h"
#include "engine/Engine.h"

namespace archipel {

void Vibrations::Vibrate(engine::HapticPattern type) {
    if (!AppSettings::VibrationsEnabled()) return;
    if (auto& haptics = engine::Engine::Current().Services().haptics) haptics->Play(type);
}

}  // namespace archipel
