/*
 * Drives a looping schedule taken from the balance in Awake. While enabled, each OnEverySecond
 * event calls Tick, which asks HeldBecause whether to wait, starts and ends the entries due at the
 * current second, then advances timestamp. Animation and window events only set flags that
 * HeldBecause reads, so a held loop resumes at the second where it stopped.
 */
#include "game/rewards/TimelinePlayer.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/BalanceConfig.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/rewards/MiniRewardsManager.h"
#include "game/rewards/SeagullComponent.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

namespace {
TimelinePlayer*& CurrentTimeline() {
    static TimelinePlayer* current = nullptr;
    return current;
}
// The flag exists so that its initializer runs and registers the reset, which keeps a new engine
// from seeing the timeline of the old one.
const bool timelineReset = [] {
    engine::Engine::AddStaticReset([] {
        // The monster fight's hooks stay: the game host installs them once for every engine.
        CurrentTimeline() = nullptr;
    });
    return true;
}();
}  // namespace

TimelinePlayer* TimelinePlayer::Current() {
    (void)timelineReset;
    return CurrentTimeline();
}

int32_t TimelinePlayer::Duration(const Timeline& timeline) {
    int32_t longest = 0;
    for (const auto& entry : timeline.entries) {
        // Compared in 64 bits and clamped to 0 ... INT32_MAX; ends of 40, 95 and 60 give 95.
        longest = static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>(entry.TimeEnd(), longest), 0, INT32_MAX));
    }
    return longest;
}

void TimelinePlayer::Order(Timeline& timeline) {
    std::stable_sort(
        timeline.entries.begin(), timeline.entries.end(),
        [](const Timeline::Entry& a, const Timeline::Entry& b) { return a.timeStart < b.timeStart; });
}

float TimelinePlayer::Progress() const {
    return duration > 0 ? static_cast<float>(timestamp) / static_cast<float>(duration) : 0.f;
}

void TimelinePlayer::Awake() {
    CurrentTimeline() = this;
    if (App::balance) timeline = App::balance->timeline;
    duration = Duration(timeline);
}

void TimelinePlayer::OnDestroy() {
    // A newer timeline may already have taken the place, and the end of an older one must not
    // clear it.
    if (CurrentTimeline() == this) CurrentTimeline() = nullptr;
}

void TimelinePlayer::OnEnable() {
    subscriptions_.Add(Events::OnEverySecond, [this] { Tick(); });
    subscriptions_.Add(Events::OnLevelAnimationStarted, [this] { isPaused = true; });
    // isPaused begins as true, so this event has to come once before the loop moves.
    subscriptions_.Add(Events::OnLevelAnimationComplete, [this] { isPaused = false; });
    auto panels = [this](WindowID) {
        auto* windows = WindowManager::Instance();
        isPanelOpened = windows && windows->IsAnyTypeOpened(WindowType::Panel);
    };
    subscriptions_.Add(Events::OnWindowOpen, panels);
    subscriptions_.Add(Events::OnWindowClosed, panels);
}

void TimelinePlayer::OnDisable() {
    subscriptions_.Clear();
}

std::string TimelinePlayer::HeldBecause() const {
    if (isPaused) return "an island animation";
    auto* windows = WindowManager::Instance();
    if (isPanelOpened || (windows && windows->OpenedPanelsCount() > 0)) return "an open panel";
    if (!TutorialHelper::IsInitialCompleted()) return "the initial tutorial";
    if (monsterFightRunning && monsterFightRunning()) return "the monster fight";
    return "";
}

void TimelinePlayer::Tick() {
    if (!HeldBecause().empty()) return;
    // Checked before the entries run, so the second equal to duration is still played: with
    // duration 100 the loop takes 101 ticks, 0 to 100. Entries are matched by equality, which
    // works because timestamp moves by one and stands still while held.
    if (timestamp > duration) timestamp = 0;
    for (const auto& entry : timeline.entries) {
        if (entry.timeStart == timestamp) StartEntry(entry);
        if (entry.TimeEnd() == timestamp) EndEntry(entry);
    }
    timestamp += 1;
}

int32_t TimelinePlayer::SecondsToNextStart() const {
    if (timeline.entries.empty()) return -1;
    // The loop runs seconds 0 ... duration, then starts over.
    const int32_t loop = duration + 1;
    int32_t best = INT32_MAX;
    const int32_t now = timestamp > duration ? 0 : timestamp;
    for (const auto& entry : timeline.entries) {
        if (entry.timeStart < 0 || entry.timeStart > duration) continue;
        // With duration 100 and now 90, a start at 95 waits 5 seconds, and one at 20 waits 20 +
        // 101 - 90 = 31.
        const int32_t wait = entry.timeStart >= now ? entry.timeStart - now : entry.timeStart + loop - now;
        best = std::min(best, wait);
    }
    return best == INT32_MAX ? -1 : best;
}

void TimelinePlayer::StartEntry(const Timeline::Entry& entry) {
    switch (entry.type) {
        case TriggerType::Animal:
        case TriggerType::Chest:
            if (auto* manager = MiniRewardsManager::Current()) manager->TryShow();
            break;
        case TriggerType::Seagull:
            if (auto* seagull = SeagullComponent::Current()) seagull->Show();
            break;
        case TriggerType::Monster:
            if (monsterEntryStarted) monsterEntryStarted(entry.duration);
            break;
        default:
            break;
    }
}

void TimelinePlayer::EndEntry(const Timeline::Entry& entry) {
    // The monster fight's button window is closed when its entry ends; other kinds need no action
    // here.
    if (entry.type != TriggerType::Monster) return;
    if (auto* windows = WindowManager::Instance()) windows->Close(WindowID::MiniGameButtonMonsterFight);
}

}  // namespace archipel
