/*
 * Looks up steps by index with a bounds check, and restarts the tutorial through the player's
 * tutorial manager; ForceRun does nothing without a player.
 */
#include "game/tutorial/TutorialConfig.h"

#include "core/app/App.h"
#include "core/app/Log.h"
#include "core/save/Player.h"

namespace archipel {

TutorialStep* TutorialConfig::GetStep(int32_t stepIndex) const {
    if (stepIndex < 0 || stepIndex >= StepCount()) {
        Log::Err("Incorrenct step index!!!");
        return nullptr;
    }
    return steps[static_cast<size_t>(stepIndex)].get();
}

void TutorialConfig::ForceRun() const {
    if (App::Player) App::Player->tutorial.Run(this, true);
}

}  // namespace archipel
