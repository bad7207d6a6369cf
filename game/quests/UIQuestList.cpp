/*
 * Shows the active quests, describes them as JSON and carries out the claim and go buttons. Each
 * call reads the current player's quest manager afresh, so the window keeps no quest state of its
 * own. A button's argument goes through Resolve to find the quest, then UIQuestSlot acts on it,
 * and a refusal becomes an exception carrying its reason. Display and DescribeContent both fill
 * their quests through UIQuestSlot, which keeps the two in step.
 */
#include "game/quests/UIQuestList.h"

#include <stdexcept>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/WindowManager.h"
#include "game/quests/QuestTask.h"
#include "game/quests/QuestsManager.h"
#include "game/quests/UIQuestSlot.h"

namespace archipel {

namespace {
QuestsManager* Quests() {
    return App::Player ? &App::Player->quests : nullptr;
}

// The parts of a quest's row as the window shows them.
nlohmann::ordered_json SlotJson(const QuestData& quest) {
    UIQuestSlot slot;
    slot.Set(quest, DisplayButton::Make("Claim", "Claim"), DisplayButton::Make("Go", "Go"));
    auto icons = nlohmann::ordered_json::array();
    for (const auto& icon : slot.rewardIcons)
        icons.push_back({{"item", icon.itemID}, {"amount", icon.amount}});
    // progress is null unless Set gave the slot a bar, which it does only for a quest in progress
    // with a target above 0.
    return {{"contentActive", slot.contentActive},
            {"contentClaimable", slot.contentClaimable},
            {"progress", slot.progress ? nlohmann::ordered_json(*slot.progress) : nlohmann::ordered_json()},
            {"rewardIcons", std::move(icons)},
            {"btnClaim", slot.BtnClaim() != nullptr},
            {"btnGo", slot.BtnGo() != nullptr}};
}
}  // namespace

UIQuestList::UIQuestList() {
    AddButton(
        "Claim",
        [](const std::vector<std::string>& args) {
            if (args.size() != 1) throw std::runtime_error("usage: Claim QUEST");
            // Resolve returns a reference into activeQuests, and a successful claim can remove
            // that entry, so only the result is used afterwards.
            const auto claimed = UIQuestSlot::OnClaim(Resolve(args[0]));
            if (!claimed) throw std::runtime_error(claimed.Reason());
        },
        "Claim");
    AddButton(
        "Go",
        [](const std::vector<std::string>& args) {
            if (args.size() != 1) throw std::runtime_error("usage: Go QUEST");
            const auto went = UIQuestSlot::OnGo(Resolve(args[0]));
            if (!went) throw std::runtime_error(went.Reason());
        },
        "Go");
}

QuestData& UIQuestList::Resolve(const std::string& text) {
    auto* manager = Quests();
    if (!manager) throw std::runtime_error("there is no player");
    for (auto& quest : manager->activeQuests) {
        const QuestTask* task = quest.Task();
        if (!task) continue;
        // The first match in creation order wins: when two active tasks share a short name, only
        // the id reaches the later one.
        if (std::to_string(task->id) == text || UIQuestSlot::ShortName(*task) == text) return quest;
    }
    const std::string clipped = text.size() > 60 ? text.substr(0, 60) + "..." : text;
    throw std::runtime_error("no active quest '" + clipped + "' (see the quests command)");
}

void UIQuestList::Go(const QuestTask& task) {
    const auto target = task.GoWindow();
    if (!target) return;
    // Raised before the window manager is looked up, so listeners hear of the click even when
    // there is no window to open.
    Events::OnQuestGoClicked.Raise();
    auto* windows = App::Windows;
    if (!windows) return;
    windows->Close(WindowID::Quests);
    const WindowID place = *target;
    // Goods are sold at the storage: the camera shows it first, as the not-enough window does.
    if (place == WindowID::StackPopup && UINotEnoughPopup::moveCameraToStorage) {
        UINotEnoughPopup::moveCameraToStorage(kCameraSeconds, [] {
            // App::Windows is read again because this may run after the camera move, when the
            // manager found above could be gone.
            if (App::Windows) App::Windows->Open(WindowID::StackPopup);
        });
        return;
    }
    windows->Open(place);
}

UIQuestList::Indicator UIQuestList::MenuIndicator() {
    Indicator out;
    const auto* manager = Quests();
    if (!manager) return out;
    out.checkmark = manager->QuestsToClaimCount() > 0;
    // count stays 0 beside a check mark: three active quests with one claimable give a check mark
    // and 0, with none claimable they give 3.
    if (!out.checkmark) out.count = static_cast<int32_t>(manager->activeQuests.size());
    return out;
}

void UIQuestList::DescribeContent(nlohmann::ordered_json& out) const {
    auto list = nlohmann::ordered_json::array();
    if (const auto* manager = Quests())
        for (const auto& quest : manager->activeQuests) {
            // A quest without a task is listed here too, with an empty name and kind and a target
            // of 1, while Display leaves it out.
            const QuestTask* task = quest.Task();
            list.push_back({{"id", quest.ID()},
                            {"name", task ? UIQuestSlot::ShortName(*task) : std::string()},
                            {"kind", task ? task->Kind() : std::string()},
                            {"state", static_cast<int32_t>(quest.state)},
                            {"progress", quest.progress},
                            {"target", quest.Target()},
                            {"slot", SlotJson(quest)}});
        }
    out["quests"] = std::move(list);
    const auto badge = MenuIndicator();
    out["indicator"] = {{"checkmark", badge.checkmark}, {"count", badge.count}};
}

WindowDisplay UIQuestList::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("Quests");
    display.closable = FindButton("Close") != nullptr;
    const auto* manager = Quests();
    if (!manager) return display;
    const DisplayButton claim = DisplayButtonOf("Claim");
    const DisplayButton go = DisplayButtonOf("Go", DisplayButtonStyle::Secondary);
    auto& section = display.Section();
    for (const auto& quest : manager->activeQuests)
        if (quest.Task()) section.rows.push_back(UIQuestSlot::Row(quest, claim, go));
    // Also reached when every active quest lacks a task. A current line of 0 means that no line is
    // left to play.
    if (section.rows.empty())
        display.text = Lang::GetText(manager->currentQuestlineID == 0 ? "Every quest is done: well played!"
                                                                      : "No quest right now");
    return display;
}

}  // namespace archipel
