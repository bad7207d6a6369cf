/*
 * Checks the sound reference at load and plays it on each enable.
 */
#include "core/audio/AudioPlayer.h"

#include "core/audio/AudioManager.h"

namespace archipel {

void AudioPlayer::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    // With id 0 or no registry loaded, the check is skipped.
    if (MasterConfig::Current() && audioEntry.id != 0 && !audioEntry.Get())
        throw engine::FieldError::AtKey("audioEntry",
                                        std::to_string(audioEntry.id) + " is not an AudioEntry");
}

void AudioPlayer::OnEnable() {
    if (auto* manager = AudioManager::Current()) manager->PlaySFX(audioEntry.Get(), 0);
}

}  // namespace archipel
