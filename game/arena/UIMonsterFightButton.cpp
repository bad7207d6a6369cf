/*
 * Opens the monster button for a timeline entry and counts its seconds down. OnMonsterEntryStarted
 * finds and opens the window, then Set stores the seconds; from there Update calls Refresh once a
 * second until the count runs out and the window closes itself.
 */
#include "game/arena/UIMonsterFightButton.h"

#include "core/common/IntExtensions.h"
#include "core/language/Lang.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/arena/MiniGameMonsterFight.h"

namespace archipel {

UIMonsterFightButton::UIMonsterFightButton() = default;

bool UIMonsterFightButton::OnMonsterEntryStarted(int32_t entryDuration) {
    if (auto* game = MiniGameMonsterFight::Current(); !game || game->IsActive()) return false;
    auto* windows = WindowManager::Instance();
    auto* button = windows ? windows->Get<UIMonsterFightButton>() : nullptr;
    if (!button) return false;
    // A button that is already open is reused, and its countdown starts over with the new
    // duration.
    if (!button->IsOpen() && !windows->Open(*button)) return false;
    button->Set(entryDuration);
    return true;
}

void UIMonsterFightButton::Set(int32_t seconds) {
    duration = seconds;
    nextTick_ = engine().Time().time + 1.0;
    Refresh();
}

void UIMonsterFightButton::OnEnable() {
    UIWindow::OnEnable();
    nextTick_ = engine().Time().time + 1.0;
}

void UIMonsterFightButton::Update() {
    if (!IsOpen() || engine().Time().time < nextTick_) return;
    // Adding to the old due time, not to the current time, keeps late frames from stretching the
    // countdown.
    nextTick_ += 1.0;
    Refresh();
}

void UIMonsterFightButton::Refresh() {
    // The text is written before the decrement, so duration is already one lower than the number
    // shown: Set(30) shows 30 and leaves 29.
    txtTimer = IntExtensions::TimeNoSigns(duration, true);
    duration -= 1;
    if (duration <= 0 && IsOpen()) OnClickClose();
}

void UIMonsterFightButton::DescribeContent(nlohmann::ordered_json& out) const {
    out["duration"] = duration;
    out["txtTimer"] = txtTimer;
}

WindowDisplay UIMonsterFightButton::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("Monster!");
    display.text = txtTimer;
    return display;
}

}  // namespace archipel
