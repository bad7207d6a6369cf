#pragma once

#include "core/configs/MasterConfig.h"
#include "engine/ComponentFactory.h"

namespace archipel {

// The scene components of the audio: AudioManager, AudioWrapper, AudioPlayer.
void RegisterAudioComponents(engine::ComponentFactory& factory);
// The audio configuration kinds: AudioEntry, AudioConfig.
void RegisterAudioKinds(ConfigKinds& kinds);

}  // namespace archipel
