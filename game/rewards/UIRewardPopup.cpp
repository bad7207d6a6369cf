/*
 * Shows a batch of rewards in a popup and executes them once per opening. The batch lives in a
 * static list shared by every opening; batches that cannot be shown yet wait in a static queue.
 * Show opens the window and then calls Set, which fills the list and the icons; the delayed call
 * started in OnEnable runs Grant, and OnDisable grants early if needed, empties the list and
 * starts ShowNextQueued. GrantNow and ShowGranted split this, executing first and showing later,
 * with alreadyGranted keeping Grant from executing an entry again.
 */
#include "game/rewards/UIRewardPopup.h"

#include <nlohmann/json.hpp>

#include "core/app/Log.h"
#include "core/app/ThreadDispatcher.h"
#include "core/common/NumberUtils.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemReward.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

namespace {
std::deque<std::vector<UIRewardPopup::Entry>>& Queue() {
    static std::deque<std::vector<UIRewardPopup::Entry>> queue;
    return queue;
}
// The list and the queue are static and hold pointers to rewards, so they are emptied on a static
// reset instead of carrying old entries past it.
const bool uIRewardPopupRegistered = [] {
    engine::Engine::AddStaticReset([] {
        UIRewardPopup::rewardsList().clear();
        Queue().clear();
    });
    return true;
}();
}  // namespace

// Only a random item reward is copied, with its drawn amount fixed as a constant; any other entry
// keeps just a pointer, so the caller's Reward must outlive the entry, including its time in the
// queue.
UIRewardPopup::Entry::Entry(const Reward& reward) : source_(const_cast<Reward*>(&reward)) {
    if (auto* item = dynamic_cast<const ItemReward*>(&reward);
        item && item->amountType == ItemReward::AmountType::Random) {
        auto fixed = std::make_unique<ItemReward>(*item);
        fixed->amountType = ItemReward::AmountType::Constant;
        fixed->amount = item->Amount();
        fixed_ = std::move(fixed);
    }
}

std::vector<UIRewardPopup::Entry>& UIRewardPopup::rewardsList() {
    (void)uIRewardPopupRegistered;
    static std::vector<Entry> list;
    return list;
}

UIRewardPopup::UIRewardPopup() {
    icons.resize(3);
    AddButton(
        "Claim", [this](const std::vector<std::string>&) { OnClickClose(); }, "Claim");
}

void UIRewardPopup::Load(const nlohmann::json& fields) {
    UIWindow::Load(fields);
    // Without an authored count the current size stays, 3 from the constructor. A count of 0 is
    // accepted: two rewards then appear only as "and 2 more".
    const int32_t count = iconCount_.value_or(static_cast<int32_t>(icons.size()));
    if (count < 0) throw engine::FieldError::AtKey("iconCount", "expected a count that is not negative");
    icons.assign(static_cast<size_t>(count), Icon{});
}

void UIRewardPopup::Set(const Reward& reward) {
    Set(std::vector<const Reward*>{&reward});
}

void UIRewardPopup::Set(const std::vector<const Reward*>& rewards) {
    std::vector<Entry> entries;
    for (const auto* reward : rewards)
        if (reward) entries.emplace_back(*reward);
    if (granted_ && IsOpen()) {
        // This opening has granted its own list already: replacing it would grant nothing more.
        Queue().push_back(std::move(entries));
        return;
    }
    rewardsList() = std::move(entries);
    FillIcons();
}

void UIRewardPopup::Show(const std::vector<const Reward*>& rewards) {
    auto* manager = WindowManager::Instance();
    auto* popup = manager ? manager->Get<UIRewardPopup>() : nullptr;
    const bool busy = popup && popup->IsOpen();
    if (!popup || busy) {
        std::vector<Entry> entries;
        for (const auto* reward : rewards)
            if (reward) entries.emplace_back(*reward);
        Queue().push_back(std::move(entries));
        if (!popup) Log::Wrn("[UIRewardPopup] no reward popup: the rewards wait");
        return;
    }
    // Open comes before Set: the grant is due 0.05 s after OnEnable, so the list is filled in
    // time, and a failed Open sends the rewards to the queue instead.
    if (auto* opened = manager->Open<UIRewardPopup>()) {
        opened->Set(rewards);
    } else {
        std::vector<Entry> entries;
        for (const auto* reward : rewards)
            if (reward) entries.emplace_back(*reward);
        Queue().push_back(std::move(entries));
    }
}

std::vector<UIRewardPopup::Entry> UIRewardPopup::GrantNow(const std::vector<const Reward*>& rewards) {
    std::vector<Entry> entries;
    for (const auto* reward : rewards)
        if (reward) entries.emplace_back(*reward);
    // Last to first, as the popup grants; a failing reward stops the rest, the earlier ones stay.
    try {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            it->Get().Execute();
            it->alreadyGranted = true;
        }
    } catch (const std::exception& e) {
        Log::Err(std::string("[UIRewardPopup] ") + e.what());
    }
    // Marks the entries a failure skipped as well, so the popup shows them but does not execute
    // them later.
    for (auto& entry : entries) entry.alreadyGranted = true;
    return entries;
}

void UIRewardPopup::ShowGranted(std::vector<Entry> entries) {
    if (entries.empty()) return;
    auto* manager = WindowManager::Instance();
    auto* popup = manager ? manager->Get<UIRewardPopup>() : nullptr;
    if (popup && !popup->IsOpen()) {
        if (auto* opened = manager->Open<UIRewardPopup>()) {
            // Moves the entries in directly instead of through Set, which builds new entries from
            // Reward pointers and would lose the alreadyGranted marks.
            rewardsList() = std::move(entries);
            opened->FillIcons();
            return;
        }
    }
    Queue().push_back(std::move(entries));
}

size_t UIRewardPopup::QueuedBatches() {
    return Queue().size();
}

void UIRewardPopup::ShowNextQueued(int attempts) {
    if (Queue().empty()) return;
    auto* manager = WindowManager::Instance();
    auto* popup = manager ? manager->Get<UIRewardPopup>() : nullptr;
    // Still closing, or another window holds the stage: try again on a later frame.
    auto retry = [attempts] {
        // Gives up when the attempts run out, but the batch stays queued; the next close of the
        // popup starts a new round.
        if (attempts > 0) ThreadDispatcher::DelayCallOneFrame([attempts] { ShowNextQueued(attempts - 1); });
    };
    if (!popup || popup->IsOpen() || popup->gameObject().ActiveSelf()) return retry();
    auto* opened = manager->Open<UIRewardPopup>();
    if (!opened) return retry();
    // Taken off the queue only after the window has opened, so a failed try loses nothing.
    rewardsList() = std::move(Queue().front());
    Queue().pop_front();
    opened->FillIcons();
}

void UIRewardPopup::FillIcons() {
    const auto& list = rewardsList();
    // Every icon is rewritten, so those past the end of the list turn blank; rewards beyond the
    // last icon are still granted but get no icon.
    for (size_t i = 0; i < icons.size(); ++i) {
        Icon icon;
        if (i < list.size()) {
            icon.visible = true;
            Reward& reward = list[i].Get();
            icon.kind = reward.Kind();
            if (auto* item = dynamic_cast<ItemReward*>(&reward)) {
                icon.itemID = item->item.id;
                icon.amount = item->Amount();
            }
        }
        icons[i] = icon;
    }
}

void UIRewardPopup::DescribeContent(nlohmann::ordered_json& content) const {
    auto list = nlohmann::ordered_json::array();
    for (const auto& icon : icons) {
        if (!icon.visible) continue;
        list.push_back({{"kind", icon.kind}, {"itemID", icon.itemID}, {"amount", icon.amount}});
    }
    content["icons"] = std::move(list);
    content["rewards"] = rewardsList().size();
    content["granted"] = granted_;
}

WindowDisplay UIRewardPopup::Display() const {
    WindowDisplay display;
    display.layout = WindowLayout::Reward;
    display.title = Lang::GetText("Rewards");
    auto& section = display.Section();
    for (const auto& icon : icons) {
        if (!icon.visible) continue;
        DisplayRow row;
        row.key = std::to_string(section.rows.size());
        row.itemID = icon.itemID;
        // Rewards that are not items keep itemID 0 and are named by their kind.
        if (icon.itemID != 0) {
            const ItemConfig* item = ItemDatabase::FindAnywhere(icon.itemID);
            row.label = item ? Lang::GetText(item->title) : std::to_string(icon.itemID);
            row.value = "x" + NumberUtils::ToPrice(icon.amount);
        } else {
            row.label = Lang::GetText(icon.kind);
            row.value = "x1";
        }
        section.rows.push_back(std::move(row));
    }
    // With 5 rewards and 3 icons, shown is 3 and the text reads "and 2 more".
    const size_t shown = section.rows.size();
    if (rewardsList().size() > shown)
        display.text = LanguageExtensions::Format("and {0} more", rewardsList().size() - shown);
    else if (shown == 0)
        display.text = Lang::GetText("Nothing this time.");
    DisplayButton claim = DisplayButtonOf("Claim");
    claim.label = Lang::GetText("Claim");
    display.buttons.push_back(std::move(claim));
    return display;
}

void UIRewardPopup::OnEnable() {
    UIWindow::OnEnable();
    granted_ = false;
    // Real time: a paused or slowed game does not delay the grant.
    grantCall_ = engine()
                     .Tweens()
                     .DelayedCall(
                         0.05, [this] { Grant(); }, true)
                     .SetLink(InstanceId());
}

void UIRewardPopup::Grant() {
    if (granted_) return;
    // Set before executing, so neither a second call nor the one in OnDisable repeats the batch,
    // even after a failure part way.
    granted_ = true;
    FillIcons();
    auto& list = rewardsList();
    // Last to first; a failing reward stops the rest of this opening, the earlier ones stay.
    try {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (!it->alreadyGranted) it->Get().Execute();
    } catch (const std::exception& e) {
        Log::Err(std::string("[UIRewardPopup] ") + e.what());
    }
}

void UIRewardPopup::OnDisable() {
    // The order matters: the pending call is killed first so it cannot fire after closing, and
    // granting comes before the list is cleared because Grant reads it.
    if (grantCall_.IsActive()) grantCall_.Kill();
    // Closed before the grant came: what was shown is still granted.
    if (!granted_ && !rewardsList().empty()) Grant();
    rewardsList().clear();
    for (auto& icon : icons) icon = Icon{};
    granted_ = false;
    UIWindow::OnDisable();
    // Waits a frame because this window is still closing; ShowNextQueued may then retry on up to
    // 600 further frames.
    if (!Queue().empty()) ThreadDispatcher::DelayCallOneFrame([] { ShowNextQueued(600); });
}

}  // namespace archipel
