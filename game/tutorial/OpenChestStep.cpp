/*
 * Leads the player to open a free chest of one type, first through the shop menu and then to the
 * chest's open button in the shop. OnStart finishes unless such a chest is free at that moment;
 * later, an opened chest of the type ends the step. Window changes make Show choose the pointer
 * again.
 */
#include "game/tutorial/OpenChestStep.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

std::string OpenChestStep::WaitsFor() const {
    return std::string("opening a ") + (chestType == ChestType::Worker ? "Worker" : "Manager") + " chest";
}

const ChestData* OpenChestStep::Chest() const {
    if (!App::Player) return nullptr;
    // Takes the first chest whose configuration has the type; a chest without a configuration is
    // passed over. The result points into the player's data, so callers fetch it anew for each
    // use.
    for (const auto& [id, chest] : App::Player->chests.datas) {
        const ChestConfig* config = chest.Config();
        if (config && config->type == chestType) return &chest;
    }
    return nullptr;
}

bool OpenChestStep::IsFreeNow() const {
    const ChestData* chest = Chest();
    const ChestConfig* config = chest ? chest->Config() : nullptr;
    // The bound is inclusive: a chest free from 1000 counts at 1000 but not at 999.
    return config && config->canBeFree && chest->nextFreeTimestamp <= Epoch::Timestamp();
}

void OpenChestStep::OnStart() {
    // Nothing to open for free now: the tutorial does not wait for a timer or a purchase.
    if (!IsFreeNow()) {
        Finish();
        return;
    }
    subscriptions_.Add(Events::OnChestOpened, [this](ChestData& chest) {
        const ChestConfig* config = chest.Config();
        if (config && config->type == chestType) Finish();
    });
    subscriptions_.Add(Events::OnWindowChanged, [this](WindowID) { Show(); });
    Show();
}

void OpenChestStep::Show() {
    if (!IsRunning()) return;
    if (TutorialWorld::IsOpened(WindowID::ChestPopup)) {
        UITutorialVisualWidget::Clear();
        return;
    }
    if (TutorialWorld::IsOpened(WindowID::ShopPanel)) {
        const ChestData* chest = Chest();
        const ChestConfig* config = chest ? chest->Config() : nullptr;
        UITutorialVisualWidget::Show(
            TutorialWorld::AtControl(WindowID::ShopPanel, config ? config->name : std::string(), "Open"));
        return;
    }
    UITutorialVisualWidget::Show(TutorialWorld::AtMenu(WindowID::MenuShop));
}

void OpenChestStep::OnEnd() {
    subscriptions_.Clear();
}

}  // namespace archipel
