#pragma once

#include "engine/Routine.h"

namespace archipel {

// What the boot asks of localisation, the windows and the audio, in one place.
class BootHooks {
public:
    static void InitializeLanguage();
    static bool LanguageChosen();
    static int LanguageCount();
    static void OpenLanguagePopup();
    static bool LanguagePopupReady();
    static void UseDefaultLanguage();
    static void OpenMainContainer();
    static void MuteAudio(bool mute);
    static engine::Routine Prewarm();
    static void HideUI();
};

}  // namespace archipel
