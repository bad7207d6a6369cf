/*
 * Turns one stored set of display options into the state of a tap marker, a hold marker and a
 * progress panel. Show replaces the options and calls Set, which works out whether the open
 * windows allow the pointer; window events call Set again. Update then moves the markers every
 * frame and combines that stored answer with the delay and the custom condition, while the
 * progress panel changes only through Show, Set and ClearOwn. Set returns without changes when no
 * tutorial is running.
 */
#include "game/tutorial/UITutorialVisualWidget.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/ui/WindowManager.h"
#include "core/ui/WindowType.h"
#include "engine/Engine.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

void UITutorialVisualWidget::Show(const DisplayOptions& options) {
    if (!instance_) return;
    instance_->ClearOwn();
    instance_->options_ = options;
    // Fills in the panel's title, text and slider while it is still hidden; Set decides whether it
    // shows.
    instance_->SetProgress(false);
    instance_->Set();
}

void UITutorialVisualWidget::Clear() {
    if (instance_) instance_->ClearOwn();
}

// Position, requiredWindow and the progress numbers keep their old values. With the three show
// flags off they display nothing, and the next Show overwrites them all.
void UITutorialVisualWidget::ClearOwn() {
    options_.showTapTimer = 0.0f;
    options_.showTapTimerValue = 0.0f;
    options_.customPositionTarget = nullptr;
    options_.customShowAction = nullptr;
    options_.showTap = false;
    options_.showHold = false;
    options_.showProgress = false;
    options_.targetWindow = WindowID::None;
    options_.targetControl.clear();
    options_.targetRow.clear();
    options_.targetName.clear();
    objTap.visible = false;
    objHold.visible = false;
    objProgress.visible = false;
}

engine::Vec3 UITutorialVisualWidget::GetPosition() const {
    if (auto* object = options_.customPositionTarget.Get()) return object->transform().Position();
    return options_.position;
}

void UITutorialVisualWidget::Set() {
    if (!TutorialHelper::IsAnyRunning()) return;
    const engine::Vec3 position = GetPosition();
    auto* windows = WindowManager::Instance();
    // One of the two conditions is enough: the required window is open, whatever else is open, or
    // the bare-island flag is set and no panel or popup is open. Options that set neither keep the
    // pointer hidden. Without a window manager the island counts as bare.
    const bool required =
        options_.requiredWindow != WindowID::None && windows && windows->IsOpened(options_.requiredWindow);
    const bool bare = options_.showOnlyIfNoPopupsAndPanelsAreOpened &&
                      (!windows || (!windows->IsAnyTypeOpened(WindowType::Panel) &&
                                    !windows->IsAnyTypeOpened(WindowType::Popup)));
    windowRequirement_ = required || bare;
    objTap.position = position;
    objHold.position = position;
    if (!(position == lastPosition_)) {
        objTap.visible = false;
        objHold.visible = false;
    }
    objTap.visible = windowRequirement_ && options_.showTap;
    objHold.visible = windowRequirement_ && options_.showHold;
    SetProgress(windowRequirement_ && options_.showProgress);
    lastPosition_ = position;
}

void UITutorialVisualWidget::SetProgress(bool show) {
    objProgress.visible = show;
    objProgress.slider = ProgressValue();
    objProgress.txtTitle = options_.progressTitle;
    objProgress.txtProgress = ProgressText();
}

float UITutorialVisualWidget::ProgressValue() const {
    // A target of 0 (or an unset one) has nothing left to do: full, never a division by zero.
    if (!(options_.targetProgress > 0.0)) return 1.0f;
    // 3 of 4 gives 0.75; 6 of 4 gives 1.5, which the clamp below cuts to 1.
    const float value =
        static_cast<float>(options_.currentProgress) / static_cast<float>(options_.targetProgress);
    // A tiny positive double such as 1e-50 becomes 0 as a float, so the division can still yield
    // infinity or NaN.
    if (!std::isfinite(value)) return 1.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

std::string UITutorialVisualWidget::ProgressText() const {
    return fmt::format("{0}/{1}", NumberUtils::Format(options_.currentProgress),
                       NumberUtils::Format(options_.targetProgress));
}

void UITutorialVisualWidget::Update() {
    // Options with progress alone need no work per frame.
    if (!options_.showTap && !options_.showHold) return;
    bool ready = true;
    if (options_.showTapTimer > 0.0f) {
        // The test comes before this frame's time is added. With a timer of 1.0 and frames of 0.5
        // the stored values tested are 0, 0.5 and 1.0, so the marker appears on the third frame.
        // The count also runs while the windows hide the pointer.
        ready = options_.showTapTimer <= options_.showTapTimerValue;
        options_.showTapTimerValue += static_cast<float>(engine().Time().unscaledDeltaTime);
    }
    // Read again each frame so that the markers follow a target object that moves.
    lastPosition_ = GetPosition();
    objTap.position = lastPosition_;
    objHold.position = lastPosition_;
    const bool condition = !options_.customShowAction || options_.customShowAction();
    objTap.visible = ready && condition && windowRequirement_ && options_.showTap;
    objHold.visible = ready && condition && windowRequirement_ && options_.showHold;
}

nlohmann::ordered_json UITutorialVisualWidget::Describe() const {
    nlohmann::ordered_json out;
    const bool any = options_.showTap || options_.showHold || options_.showProgress;
    // This names what was asked for, even while it is hidden; hold wins when both markers are
    // requested.
    out["pointer"] = !any ? "none" : options_.showHold ? "hold" : options_.showTap ? "tap" : "progress";
    if (!any) return out;
    out["space"] = options_.space == PositionSpace::World ? "world" : "screen";
    out["target"] = options_.targetName;
    if (options_.targetWindow != WindowID::None) {
        out["window"] = WindowIDName(options_.targetWindow);
        if (!options_.targetRow.empty()) out["row"] = options_.targetRow;
        out["control"] = options_.targetControl;
    }
    const engine::Vec3 p = GetPosition();
    if (options_.space == PositionSpace::World) out["position"] = {p.x, p.y, p.z};
    if (options_.requiredWindow != WindowID::None)
        out["requiredWindow"] = WindowIDName(options_.requiredWindow);
    out["onlyOnBareIsland"] = options_.showOnlyIfNoPopupsAndPanelsAreOpened;
    // The markers' actual state, after windows, delay and custom condition.
    out["visible"] = objTap.visible || objHold.visible;
    if (options_.showProgress) {
        out["progress"] = {{"title", options_.progressTitle},
                           {"text", ProgressText()},
                           {"value", ProgressValue()},
                           {"visible", objProgress.visible}};
    }
    return out;
}

void UITutorialVisualWidget::Awake() {
    instance_ = this;
}

void UITutorialVisualWidget::OnEnable() {
    subscriptions_.Add(Events::OnWindowOpen, [this](WindowID) { Set(); });
    subscriptions_.Add(Events::OnWindowClosed, [this](WindowID) { Set(); });
    subscriptions_.Add(Events::OnTutorialCompleted, [this] { ClearOwn(); });
}

void UITutorialVisualWidget::OnDisable() {
    subscriptions_.Clear();
}

void UITutorialVisualWidget::OnDestroy() {
    // Leaves the pointer alone if another widget has since registered itself in Awake.
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace archipel
