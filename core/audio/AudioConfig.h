#pragma once

#include "core/audio/AudioEntry.h"
#include "core/configs/ConfigRef.h"
#include "core/configs/ScriptableConfig.h"

namespace archipel {

// The interface sounds as authored settings. The running game plays the sound catalogue's
// entries (AudioWrapper) instead; this stays for tools that list the interface sounds.
class AudioConfig : public ConfigOf<AudioConfig> {
public:
    ConfigRef<AudioEntry> buttonClick;
    ConfigRef<AudioEntry> windowOpen;
    ConfigRef<AudioEntry> windowClose;

    template <class V>
    void Fields(V& v) {
        v("buttonClick", buttonClick);
        v("windowOpen", windowOpen);
        v("windowClose", windowClose);
    }
};

}  // namespace archipel
