/*
 * Adds the audio components and the audio configuration kinds to the registries the caller passes
 * in; nothing is registered until these functions run, and neither registry is kept.
 */
#include "core/audio/AudioModule.h"

#include "core/audio/AudioConfig.h"
#include "core/audio/AudioEntry.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioPlayer.h"
#include "core/audio/AudioWrapper.h"

namespace archipel {

void RegisterAudioComponents(engine::ComponentFactory& factory) {
    factory.Register<AudioManager>();
    factory.Register<AudioWrapper>();
    factory.Register<AudioPlayer>();
}

void RegisterAudioKinds(ConfigKinds& kinds) {
    kinds.Register<AudioEntry>();
    kinds.Register<AudioConfig>();
}

}  // namespace archipel
