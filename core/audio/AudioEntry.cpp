/*
 * Makes the random choices for one playback of a sound: which clip to use and at what pitch.
 */
#include "core/audio/AudioEntry.h"

#include "core/common/MRnd.h"

namespace archipel {

const std::string* AudioEntry::RandomClip() const {
    return MRnd::RandomElement(clips);
}

float AudioEntry::RandomPitch() const {
    return static_cast<float>(
        MRnd::RandomRange(static_cast<double>(pitch.minValue), static_cast<double>(pitch.maxValue)));
}

}  // namespace archipel
