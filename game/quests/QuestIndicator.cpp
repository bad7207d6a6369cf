/*
 * Keeps the quest badge current by subscribing to quest updates and claims while enabled, and
 * redrawing on each from the state UIQuestList reports.
 */
#include "game/quests/QuestIndicator.h"

#include "core/app/Events.h"
#include "core/ui/Indicator.h"
#include "game/quests/UIQuestList.h"

namespace archipel {

void QuestIndicator::OnEnable() {
    subscriptions_.Add(Events::OnQuestsUpdated, [this] { Refresh(); });
    subscriptions_.Add(Events::OnQuestCompleted, [this](QuestData&) { Refresh(); });
    // Draws at once, since events raised while the component was disabled did not reach it.
    Refresh();
}

void QuestIndicator::OnDisable() {
    subscriptions_.Clear();
}

void QuestIndicator::Refresh() {
    auto* badge = gameObject().GetComponent<Indicator>();
    if (!badge) return;
    const auto state = UIQuestList::MenuIndicator();
    if (state.checkmark)
        badge->Checkmark(true);
    else
        badge->Counter(state.count);
}

}  // namespace archipel
