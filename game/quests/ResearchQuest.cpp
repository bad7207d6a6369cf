/*
 * Finishes the quest task when the research in researchConfig is completed. OnStart subscribes
 * before its own Check, so a research completed earlier finishes the task at once and a later one
 * through the event. The event's id is ignored because Check reads the state from the player's
 * records.
 */
#include "game/quests/ResearchQuest.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "core/ui/WindowID.h"
#include "game/quests/QuestData.h"

namespace archipel {

namespace {
// Without a player, or with the id 0 of an unset reference, the answer is no.
bool ResearchCompleted(uint64_t id) {
    return App::Player && id != 0 && App::Player->researches.IsCompleted(id);
}
}  // namespace

void ResearchQuest::OnStart() {
    watch_ = Subscription(Events::OnResearchComplete, [this](uint64_t) { Check(); });
    Check();
}

void ResearchQuest::Check() {
    if (!IsRunning() || !ResearchCompleted(researchConfig.id)) return;
    // The progress meets the target whatever it is, so the claim that needs it is never refused.
    if (QuestData* data = Data()) SetProgress(std::max(data->progress + 1.0, Target()));
    Complete();
}

std::optional<WindowID> ResearchQuest::GoWindow() const {
    return WindowID::ResearchTreePanel;
}

void ResearchQuest::CheckReference(FieldReader& reader) const {
    if (researchConfig.id != 0) return;
    reader.Enter("researchConfig");
    reader.Fail("expected the research to complete");
}

}  // namespace archipel
