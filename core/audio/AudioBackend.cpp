/*
 * Maps mixer channels and music snapshots to fixed text names.
 */
#include "core/audio/AudioBackend.h"

namespace archipel {

std::string_view AudioMixerName(AudioMixer mixer) {
    switch (mixer) {
        case AudioMixer::Music:
            return "music";
        case AudioMixer::Sfx:
            return "sfx";
        case AudioMixer::Ambient:
            return "ambient";
        case AudioMixer::Master:
            return "master";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. Without a default
    // case, compilers can warn when a new enumerator is not handled.
    return "unknown";
}

std::string_view MusicSnapshotName(MusicSnapshot snapshot) {
    switch (snapshot) {
        case MusicSnapshot::Normal:
            return "normal";
        case MusicSnapshot::InPanels:
            return "in_panels";
    }
    return "unknown";
}

}  // namespace archipel
