/*
 * Picks the clip and the pitch of one playback by drawing from the presentation random generator.
 */
#include "core/audio/AudioEntry.h"

#include "core/common/MRnd.h"

namespace archipel {

const std::string* AudioEntry::RandomClip() const {
    if (clips.empty()) return nullptr;
    // Three clips give the bounds 0 and 2.
    const int last = static_cast<int>(clips.size()) - 1;
    return &clips[static_cast<size_t>(MRnd::presentationRng().Range(0, last))];
}

float AudioEntry::RandomPitch() const {
    const double low = pitch.minValue;
    const double high = pitch.maxValue;
    return static_cast<float>(low + (high - low) * MRnd::presentationRng().Uniform01());
}

}  // namespace archipel
