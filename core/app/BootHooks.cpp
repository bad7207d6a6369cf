#include "core/app/BootHooks.h"

namespace archipel {

void BootHooks::InitializeLanguage() {}
bool BootHooks::LanguageChosen() {
    return true;
}
int BootHooks::LanguageCount() {
    return 1;
}
void BootHooks::OpenLanguagePopup() {}
void BootHooks::UseDefaultLanguage() {}
void BootHooks::OpenMainContainer() {}
void BootHooks::MuteAudio(bool) {}
engine::Routine BootHooks::Prewarm() {
    co_return;
}
void BootHooks::HideUI() {}

}  // namespace archipel
