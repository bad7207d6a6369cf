#pragma once

#include "core/app/MonoBase.h"
#include "core/audio/AudioEntry.h"
#include "core/configs/ConfigRef.h"

namespace archipel {

// Plays its entry as a sound effect, without limit, every time it becomes enabled.
class AudioPlayer : public engine::ComponentOf<AudioPlayer, MonoBase> {
public:
    ConfigRef<AudioEntry> audioEntry;

    void Load(const nlohmann::json& fields) override;

    template <class V>
    void Fields(V& v) {
        v("audioEntry", audioEntry);
    }

protected:
    void OnEnable() override;
};

}  // namespace archipel
