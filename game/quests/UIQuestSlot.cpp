/*
 * Turns one quest into the texts, icons and buttons of a window row, and passes its claim and go
 * clicks on. Set copies what it needs from the quest and its task into the slot, then Row builds
 * the display row from the slot alone. The short name put into the buttons comes back as their
 * argument, where UIQuestList::Resolve matches it again.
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
#include "game/quests/UIQuestList.h"

namespace archipel {

std::string UIQuestSlot::ProgressText(const QuestData& quest) {
    const double target = quest.Target();
    // Written as a negation so that a NaN target gives no text either; Set then leaves out the bar
    // as well.
    if (!(target > 0.0)) return {};
    return fmt::format("{0}/{1}", NumberUtils::Format(quest.progress), NumberUtils::Format(target));
}

std::vector<UIQuestSlot::RewardIcon> UIQuestSlot::RewardIcons(const QuestTask& task) {
    std::vector<RewardIcon> out;
    for (const auto& reward : task.rewards) {
        // The cast gives null for rewards of other kinds and for empty entries, so neither gets an
        // icon.
        auto* item = dynamic_cast<const ItemReward*>(reward.get());
        if (!item) continue;
        const ItemConfig* kind = ItemDatabase::FindAnywhere(item->item.id);
        out.push_back(
            {item->item.id, NumberUtils::ToPrice(item->amount), kind ? Lang::GetText(kind->title) : ""});
    }
    return out;
}

std::string UIQuestSlot::RewardsText(const QuestTask& task) {
    std::string out;
    for (const auto& icon : RewardIcons(task))
        out += (out.empty() ? "" : ", ") + icon.amount + " " + icon.title;
    return out;
}

std::string UIQuestSlot::ShortName(const QuestTask& task) {
    std::string name = task.title;
    if (name.rfind("quest_", 0) == 0) name = name.substr(6);
    // The size must exceed 6, so a name that is just "_title" is kept whole. A title of "quest_"
    // is left empty by the step above and falls back to the id.
    if (name.size() > 6 && name.compare(name.size() - 6, 6, "_title") == 0) name.resize(name.size() - 6);
    return name.empty() ? std::to_string(task.id) : name;
}

void UIQuestSlot::Set(const QuestData& quest, const DisplayButton& claim, const DisplayButton& go) {
    *this = UIQuestSlot();
    questID = quest.ID();
    const QuestTask* task = quest.Task();
    // A quest without a task keeps only its id; the reset above has cleared everything else.
    if (!task) return;
    txtTitle = Lang::GetText(task->title);
    txtDesc = Lang::GetText(task->description);
    txtProgress = ProgressText(quest);
    avatar = task->GetIcon();
    rewardIcons = RewardIcons(*task);
    contentClaimable = quest.state == QuestState::Calimable;
    contentActive = quest.state == QuestState::InProgress;
    // The ratio itself is not limited: 12 of 10 gives 1.2 and is drawn as a full bar.
    if (contentActive && !txtProgress.empty()) progress = std::clamp(quest.ProgressBarVal(), 0.0f, 1.0f);
    btnClaim = claim;
    btnClaim.args = {ShortName(*task)};
    btnGo = go;
    btnGo.args = {ShortName(*task)};
    btnClaimContent = contentClaimable;
    btnGoContent = contentActive && task->GoWindow().has_value();
}

DisplayRow UIQuestSlot::Row() const {
    DisplayRow row;
    row.key = std::to_string(questID);
    row.picture = avatar;
    row.label = txtTitle;
    row.detail = txtDesc;
    std::string rewards;
    for (const auto& icon : rewardIcons)
        rewards += (rewards.empty() ? "" : ", ") + icon.amount + " " + icon.title;
    if (!rewards.empty()) row.value = rewards;
    if (progress) {
        row.progress = progress;
        row.progressText = txtProgress;
    }
    if (const auto* claim = BtnClaim()) row.buttons.push_back(*claim);
    if (const auto* go = BtnGo()) row.buttons.push_back(*go);
    return row;
}

DisplayRow UIQuestSlot::Row(const QuestData& quest, const DisplayButton& claim, const DisplayButton& go) {
    UIQuestSlot slot;
    slot.Set(quest, claim, go);
    return slot.Row();
}

ActionResult UIQuestSlot::OnClaim(QuestData& quest) {
    // Unforced, so an unfinished quest is refused. After a successful claim the reference may no
    // longer be valid.
    return quest.Claim(false);
}

ActionResult UIQuestSlot::OnGo(const QuestData& quest) {
    const QuestTask* task = quest.Task();
    // Checked here to give a reason, since UIQuestList::Go just returns when there is no place.
    if (!task || !task->GoWindow()) return ActionResult::Refused("this quest has no place to go to");
    UIQuestList::Go(*task);
    return ActionResult::Done();
}

}  // namespace archipel
