#pragma once

#include <string>
#include <vector>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// One sound of the game: a set of clips (paths below the content folder), one of which plays,
// with a volume and a pitch range.
class AudioEntry : public ConfigOf<AudioEntry> {
public:
    // An authored (minimum, maximum) pair of pitches; both ends belong to the range.
    struct PitchRange {
        float minValue = 1.f;
        float maxValue = 1.f;

        template <class V>
        void Fields(V& v) {
            v("minValue", minValue);
            v("maxValue", maxValue);
        }
    };

    std::vector<std::string> clips;
    float volume = 0.5f;
    PitchRange pitch;

    // A uniformly chosen clip; nothing when the list is empty.
    const std::string* RandomClip() const;
    // A pitch drawn uniformly from the range.
    float RandomPitch() const;

    template <class V>
    void Fields(V& v) {
        v("clips", clips);
        v("volume", volume);
        v("pitch", pitch);
    }
};

}  // namespace archipel
