#include "core/save/SaveManager.h"

#include "core/app/Log.h"

namespace archipel {

void SaveManager::Load() {}

void SaveManager::Save() {
    ++saveCount;
    Log::Msg("[SaveManager] Saved");
}

}  // namespace archipel
