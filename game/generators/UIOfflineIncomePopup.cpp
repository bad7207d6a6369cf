/*
 * Holds the income earned while the player was away until it is collected, once as it stands or
 * doubled after a rewarded advertisement. Offer opens the window or adds to the one already open;
 * Collect and CollectTwice both end in Grant, which hands a reward to the reward window and closes
 * this one. The amount is the shared guard: both paths pay only while it is above zero, and Grant
 * sets it to zero.
 */
#include "game/generators/UIOfflineIncomePopup.h"

#include <deque>
#include <limits>
#include <memory>

#include "core/app/Log.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/items/ItemReward.h"
#include "core/language/Lang.h"
#include "core/ui/AdsAvailability.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/rewards/Ads.h"
#include "game/rewards/UIRewardPopup.h"

namespace archipel {

namespace {
// The reward window keeps the rewards it is given by address until it has granted them (and may
// queue them meanwhile), so every reward handed over lives until the engine shuts down.
std::deque<std::unique_ptr<ItemReward>>& HandedRewards() {
    static std::deque<std::unique_ptr<ItemReward>> rewards;
    // The static initializer runs once, so the reset is registered once however often this
    // function is called. The inner call to HandedRewards happens only when the reset runs, after
    // initialization has finished.
    static const bool registered = [] {
        engine::Engine::AddStaticReset([] { HandedRewards().clear(); });
        return true;
    }();
    (void)registered;
    return rewards;
}
}  // namespace

UIOfflineIncomePopup::UIOfflineIncomePopup() {
    HandedRewards();
    AddButton(
        "Collect", [this](const std::vector<std::string>&) { Collect(); }, "Collect");
    auto& twice = AddButton(
        "CollectTwice", [this](const std::vector<std::string>&) { CollectTwice(); }, "Collect x2");
    // Like every advertisement button, it cannot be pressed while no advertisement is ready.
    twice.unavailable = [] {
        return AdsAvailability::IsRewardedReady() ? std::string()
                                                  : Lang::GetText("No advertisement can be shown now");
    };
}

bool UIOfflineIncomePopup::Offer(const ItemAmount& income, int32_t minutesAway) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (!(income.amount > 0.0)) return false;
    if (IsOpen()) {
        // While the window is open, new income is added to what it shows: 100 after 30 minutes
        // plus 50 after 10 becomes 150 after 40.
        if (amount.itemID == 0) amount.itemID = income.itemID;
        amount.amount += income.amount;
        // Comparing with the room left avoids overflowing the sum: with 5 below the maximum
        // already counted, 10 more gives the maximum.
        minutes = minutesAway > std::numeric_limits<int32_t>::max() - minutes
                      ? std::numeric_limits<int32_t>::max()
                      : minutes + minutesAway;
        return true;
    }
    auto* manager = Manager();
    // The fields are set only after the window has opened, so a refused opening returns false and
    // leaves them untouched.
    if (!manager || !manager->Open(*this)) return false;
    amount = income;
    minutes = minutesAway;
    return true;
}

std::string UIOfflineIncomePopup::OfflineText() const {
    // Multiplied in 64 bits because the seconds outgrow a 32-bit int above 35,791,394 minutes;
    // larger values are clamped.
    const int64_t seconds = static_cast<int64_t>(minutes) * 60;
    const int clamped = seconds > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                  : static_cast<int>(seconds);
    return Lang::GetText("you where offline for: ") + IntExtensions::Time(clamped, true);
}

std::string UIOfflineIncomePopup::EarnedText() const {
    return Lang::GetText("YOU EARNED ") + NumberUtils::ToPrice(amount.amount) +
           Lang::GetText(" GOLD WHILE AWAY.");
}

void UIOfflineIncomePopup::Collect() {
    if (!IsOpen() || !(amount.amount > 0.0)) return;
    Grant(amount.amount);
}

void UIOfflineIncomePopup::CollectTwice() {
    if (!IsOpen() || !(amount.amount > 0.0)) return;
    // The advertisement ends later, when the window may be gone, so the callback holds a Ref
    // instead of this.
    engine::Ref<UIOfflineIncomePopup> self(this);
    if (!Ads::watchRewarded) return;
    Ads::watchRewarded(
        kAdPlacement, [] { Log::Wrn("[UIOfflineIncomePopup] The advertisement was not shown"); },
        [self] {
            // Paid out: twice what the window shows now, once, and only while it still shows it.
            auto* popup = self.Get();
            // If Collect was pressed while the advertisement ran, the amount is already zero and
            // nothing more is paid. Income added by Offer meanwhile is doubled too: 100 plus 50
            // pays 300.
            if (!popup || !popup->IsOpen() || !(popup->amount.amount > 0.0)) return;
            popup->Grant(popup->amount.amount * 2.0);
        });
}

// Callers have checked that the window is open and the amount positive. The order matters: the
// item id is read before closing, because OnDisable resets the amount, and the amount is zeroed
// before closing, so a later press or callback finds nothing to pay.
void UIOfflineIncomePopup::Grant(double total) {
    auto reward = std::make_unique<ItemReward>();
    reward->item = ConfigRef<ItemConfig>(amount.itemID);
    reward->amount = total;
    // Taken before the move; moving the unique_ptr into the deque leaves the reward at the same
    // address, so the pointer stays valid for the reward window.
    const Reward* handed = reward.get();
    HandedRewards().push_back(std::move(reward));
    // Nothing more can be taken from this opening.
    amount.amount = 0.0;
    minutes = 0;
    OnClickClose();
    UIRewardPopup::Show({handed});
}

void UIOfflineIncomePopup::OnEnable() {
    UIWindow::OnEnable();
}

// Amount and minutes belong to one opening, so the next one starts from nothing.
void UIOfflineIncomePopup::OnDisable() {
    amount = ItemAmount{};
    minutes = 0;
    UIWindow::OnDisable();
}

WindowDisplay UIOfflineIncomePopup::Display() const {
    WindowDisplay display;
    display.layout = WindowLayout::OfflineIncome;
    display.title = Lang::GetText("Welcome back!");
    display.closable = FindButton("Close") != nullptr;
    display.text = EarnedText();
    DisplayRow away;
    away.key = "away";
    away.label = Lang::GetText("Away for");
    // The same clamp as in OfflineText, so the row and that text agree on very long absences.
    const int64_t seconds = static_cast<int64_t>(minutes) * 60;
    away.value = IntExtensions::Time(
        static_cast<int>(std::min<int64_t>(seconds, std::numeric_limits<int>::max())), true);
    DisplayRow earned;
    earned.key = "earned";
    earned.itemID = amount.itemID;
    earned.label = Lang::GetText("Earned");
    earned.value = NumberUtils::ToPrice(amount.amount);
    auto& section = display.Section();
    section.rows.push_back(std::move(away));
    section.rows.push_back(std::move(earned));
    DisplayButton collect = DisplayButtonOf("Collect");
    collect.label = Lang::GetText("Collect");
    collect.price = amount.ToPrice();
    DisplayButton twice = DisplayButtonOf("CollectTwice", DisplayButtonStyle::Secondary);
    twice.label = Lang::GetText("Collect x2");
    // Uses the same factor as the payout in CollectTwice, so an amount of 100 is offered here as
    // 200; the two must change together.
    twice.price = ItemAmount{amount.itemID, amount.amount * 2.0}.ToPrice();
    if (!twice.enabled) twice.whyNot = Lang::GetText("No advertisement can be shown now");
    display.buttons = {std::move(collect), std::move(twice)};
    return display;
}

void UIOfflineIncomePopup::DescribeContent(nlohmann::ordered_json& out) const {
    out["amount"] = amount.amount;
    out["minutes"] = minutes;
    out["offlineText"] = OfflineText();
    out["earnedText"] = EarnedText();
}

}  // namespace archipel
