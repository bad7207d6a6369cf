/*
 * Forwards each request of the boot to the language, window or audio code, so the boot depends on
 * none of their headers. The window and audio calls look up the current instance every time and do
 * nothing when there is none, so the same boot steps work without them.
 */
#include "core/app/BootHooks.h"

#include "core/audio/AudioManager.h"
#include "core/language/Lang.h"
#include "core/language/UILanguagePopup.h"
#include "core/ui/WindowID.h"
#include "core/ui/WindowManager.h"

namespace archipel {

void BootHooks::InitializeLanguage() {
    Lang::Initialize();
}

bool BootHooks::LanguageChosen() {
    return Lang::HasPlayerChoosedLanguage();
}

int BootHooks::LanguageCount() {
    return Lang::LanguagesCount();
}

void BootHooks::OpenLanguagePopup() {
    if (auto* windows = WindowManager::Instance()) windows->Open<UILanguagePopup>();
}

bool BootHooks::LanguagePopupReady() {
    auto* windows = WindowManager::Instance();
    auto* popup = windows ? windows->Get<UILanguagePopup>() : nullptr;
    // A null window manager also makes the popup null, so the first test protects the calls after
    // it.
    return popup && windows->IsOpen(*popup) && popup->Interactable();
}

void BootHooks::UseDefaultLanguage() {
    Lang::UseDefaultLanguage();
}

void BootHooks::OpenMainContainer() {
    if (auto* windows = WindowManager::Instance()) windows->Open(WindowID::MainContainer);
}

void BootHooks::MuteAudio(bool mute) {
    if (auto* audio = AudioManager::Current()) audio->Mute(mute);
}

engine::Routine BootHooks::Prewarm() {
    // With no window manager the coroutine has nothing to await and simply ends.
    if (auto* windows = WindowManager::Instance()) co_await windows->Prewarm();
}

void BootHooks::HideUI() {
    if (auto* windows = WindowManager::Instance()) windows->HideUI();
}

}  // namespace archipel
