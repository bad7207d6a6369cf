#pragma once

#include "engine/Platform.h"

namespace archipel {

// Haptic feedback, played only while the player has it switched on.
class Vibrations {
public:
    static void Vibrate(engine::HapticPattern type);
    static void VibrateBuildingSpawnedOrDestroyed() { Vibrate(engine::HapticPattern::Heavy); }
    static void VibrateWorkerSpawn() { Vibrate(engine::HapticPattern::Light); }
};

}  // namespace archipel
