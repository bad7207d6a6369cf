#include "core/audio/AudioPlayer.h"

#include "core/audio/AudioManager.h"

namespace archipel {

void AudioPlayer::Load(const nlohmann::json& fields) {
    FieldReader reader("AudioPlayer", FieldReader::Lists::Replace);
    try {
        reader.ReadObject(fields, *this);
    } catch (const FieldError& e) {
        throw engine::ContentError(e.what());
    }
    if (MasterConfig::Current() && audioEntry.id != 0 && !audioEntry.Get())
        throw engine::ContentError("at '/audioEntry': " + std::to_string(audioEntry.id) +
                                   " is not an AudioEntry");
}

void AudioPlayer::OnEnable() {
    if (auto* manager = AudioManager::Current()) manager->PlaySFX(audioEntry.Get(), 0);
}

}  // namespace archipel
