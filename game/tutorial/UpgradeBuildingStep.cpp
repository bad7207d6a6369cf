/*
 * Leads the player to raise the production speed of one plot's building to targetLevel and then to
 * close the building window. Window, generator and slot changes lead back to Show, which picks the
 * next hint from the current state: the plot, the speed button, or no pointer when the window
 * shows another building. Once the level is reached, a closing sub-step takes over and its
 * callback finishes the step. Other upgrade buttons are held back meanwhile and restored by OnEnd
 * at the latest.
 */
#include "game/tutorial/UpgradeBuildingStep.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowManager.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

namespace {
// The building window's buttons that wait while the speed is upgraded.
const char* const kOtherUpgrades[] = {"upgradeProductionPerCycle", "upgradeCapacity",
                                      "quickUpgradeProductionPerCycle", "quickUpgradeCapacity"};
constexpr const char* kSpeedUpgrade = "upgradeProductionTime";
}  // namespace

std::string UpgradeBuildingStep::WaitsFor() const {
    return "the speed of the building on plot " + std::to_string(slotIndex) + " at level " +
           std::to_string(targetLevel) + ", then its window closed";
}

int32_t UpgradeBuildingStep::Level() const {
    const Generator* generator = TutorialWorld::SlotGenerator(slotIndex);
    // An empty plot reads as level 0, so callers also check for a generator; otherwise a
    // targetLevel of 0 would count as reached with no building.
    return generator ? generator->ProductionTime.level : 0;
}

void UpgradeBuildingStep::OnStart() {
    // A sub-step left from an earlier activation would make Show return at once.
    closing_.reset();
    // If the level is already reached, the step ends here without waiting for the window to close.
    if (TutorialWorld::SlotGenerator(slotIndex) && Level() >= targetLevel) {
        Finish();
        return;
    }
    subscriptions_.Add(Events::OnWindowOpen, [this](WindowID) { Show(); });
    subscriptions_.Add(Events::OnWindowClosed, [this](WindowID) { Show(); });
    subscriptions_.Add(Events::OnGeneratorChanged, [this](Generator&) { Show(); });
    WatchSlot();
    Show();
}

void UpgradeBuildingStep::BlockOtherUpgrades(bool block) {
    auto* windows = TutorialWorld::Windows();
    UIWindow* popup = windows ? windows->Get(WindowID::BuildingPopup) : nullptr;
    if (!block) {
        if (popup)
            for (auto& [name, previous] : blocked_)
                if (WindowButton* button = popup->FindButton(name)) button->unavailable = previous;
        blocked_.clear();
        return;
    }
    // Show calls this repeatedly. Saving twice would record the replacement below as the previous
    // handler, and restoring would then leave the buttons blocked.
    if (!popup || !blocked_.empty()) return;
    for (const char* name : kOtherUpgrades) {
        WindowButton* button = popup->FindButton(name);
        if (!button) continue;
        blocked_.emplace_back(name, button->unavailable);
        button->unavailable = [] { return Lang::GetText("Upgrade the speed first"); };
    }
}

void UpgradeBuildingStep::Show() {
    // While the sub-step runs, later events must not start a second one or move its pointer.
    if (!IsRunning() || closing_) return;
    const Generator* generator = TutorialWorld::SlotGenerator(slotIndex);
    if (generator && Level() >= targetLevel) {
        BlockOtherUpgrades(false);
        closing_ = std::make_unique<CloseWindowSubStep>(WindowID::BuildingPopup, [this] { Finish(); });
        closing_->Start();
        return;
    }
    auto* windows = TutorialWorld::Windows();
    UIWindow* popup = windows && windows->IsOpened(WindowID::BuildingPopup)
                          ? windows->Get(WindowID::BuildingPopup)
                          : nullptr;
    if (popup) {
        const auto described = popup->Describe();
        const auto content = described.find("content");
        // The window's own description tells which building it shows; a missing content or
        // generator entry counts as another building.
        const bool onThisSlot = generator && content != described.end() && content->contains("generator") &&
                                (*content)["generator"].get<uint64_t>() == generator->ID();
        if (!onThisSlot) {
            UITutorialVisualWidget::Clear();
            return;
        }
        BlockOtherUpgrades(true);
        UITutorialVisualWidget::Show(
            WithProgress(TutorialWorld::AtControl(WindowID::BuildingPopup, "", kSpeedUpgrade),
                         "tut_task_upgrade", Level(), targetLevel));
        return;
    }
    UITutorialVisualWidget::Show(TutorialWorld::AtSlot(slotIndex, true));
}

void UpgradeBuildingStep::OnEnd() {
    SlotStep::OnEnd();
    // A skipped step can end before the level is reached, with the buttons still blocked. After a
    // normal finish blocked_ is already empty and this changes nothing.
    BlockOtherUpgrades(false);
    closing_.reset();
}

}  // namespace archipel
