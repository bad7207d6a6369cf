/*
 * Turns one quest and its task into a display row and supplies the texts used in it. Row combines
 * the task's icon and translated texts with the rewards, then adds either a claim button or the
 * progress and a go button. ShortName is also what UIQuestList::Resolve compares against, so the
 * name put into a button leads back to the same quest.
 */
#include "game/quests/UIQuestSlot.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/common/NumberUtils.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemReward.h"
#include "core/language/Lang.h"
#include "game/quests/QuestData.h"
#include "game/quests/QuestTask.h"

namespace archipel {

std::string UIQuestSlot::ProgressText(const QuestData& quest) {
    const double target = quest.Target();
    // Written as a negation so that a NaN target also gives an empty text.
    if (!(target > 0.0)) return {};
    return fmt::format("{0}/{1}", NumberUtils::Format(quest.progress), NumberUtils::Format(target));
}

std::string UIQuestSlot::RewardsText(const QuestTask& task) {
    std::string out;
    for (const auto& reward : task.rewards) {
        auto* item = dynamic_cast<const ItemReward*>(reward.get());
        // Rewards of other kinds are left out of the text.
        if (!item) continue;
        const ItemConfig* kind = ItemDatabase::FindAnywhere(item->item.id);
        const std::string part =
            NumberUtils::ToPrice(item->amount) + " " + (kind ? Lang::GetText(kind->title) : "");
        out += (out.empty() ? "" : ", ") + part;
    }
    return out;
}

std::string UIQuestSlot::ShortName(const QuestTask& task) {
    std::string name = task.title;
    if (name.rfind("quest_", 0) == 0) name = name.substr(6);
    // "quest_build_lumberyard_title" has become "build_lumberyard_title" here and ends as
    // "build_lumberyard". A name that is just "_title" is kept, as the suffix is cut only when
    // something remains before it.
    if (name.size() > 6 && name.compare(name.size() - 6, 6, "_title") == 0) name.resize(name.size() - 6);
    return name.empty() ? std::to_string(task.id) : name;
}

DisplayRow UIQuestSlot::Row(const QuestData& quest, const DisplayButton& claim, const DisplayButton& go) {
    DisplayRow row;
    row.key = std::to_string(quest.ID());
    const QuestTask* task = quest.Task();
    if (!task) return row;
    row.picture = task->GetIcon();
    row.label = Lang::GetText(task->title);
    row.detail = Lang::GetText(task->description);
    const std::string rewards = RewardsText(*task);
    if (!rewards.empty()) row.value = rewards;
    // A claimable quest gets only the claim button; the early return leaves out progress and go.
    if (quest.state == QuestState::Calimable) {
        DisplayButton button = claim;
        button.args = {ShortName(*task)};
        row.buttons.push_back(std::move(button));
        return row;
    }
    const std::string progress = ProgressText(quest);
    if (!progress.empty()) {
        // The bar is held within 0 and 1, while the text still shows the real numbers, such as
        // 12/10.
        row.progress = std::clamp(quest.ProgressBarVal(), 0.0f, 1.0f);
        row.progressText = progress;
    }
    if (task->GoWindow()) {
        DisplayButton button = go;
        button.args = {ShortName(*task)};
        row.buttons.push_back(std::move(button));
    }
    return row;
}

}  // namespace archipel
