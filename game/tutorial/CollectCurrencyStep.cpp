/*
 * Waits until the inventory holds a given amount of an item, showing a progress display meanwhile.
 * Check compares the amount held and runs at the start and whenever that item changes. Show only
 * rebuilds the display, and it also runs every second and on building selection, tapping and
 * deselection. With helpers on, it aims the tap pointer at a building that makes the item.
 */
#include "game/tutorial/CollectCurrencyStep.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

std::string CollectCurrencyStep::WaitsFor() const {
    const ItemConfig* item = currencyConfig.Get();
    return "holding " + NumberUtils::ToPrice(amount) + " " + (item ? item->name : std::string("?"));
}

void CollectCurrencyStep::OnStart() {
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t id) {
        if (id == currencyConfig.id) Check();
    });
    subscriptions_.Add(Events::OnGeneratorSelected, [this](GeneratorSlot&) { Show(); });
    subscriptions_.Add(Events::OnGeneratorTapped, [this](GeneratorSlot&) { Show(); });
    subscriptions_.Add(Events::OnGeneratorDeselected, [this](GeneratorSlot&) { Show(); });
    subscriptions_.Add(Events::OnEverySecond, [this] { Show(); });
    Check();
}

void CollectCurrencyStep::Check() {
    if (!IsRunning()) return;
    // Without a player the amount counts as 0. Reaching the target exactly is enough, so 100 held
    // of 100 finishes.
    const double held = App::Player ? App::Player->inventory.GetAmount(currencyConfig.id) : 0.0;
    if (held >= amount) {
        Finish();
        return;
    }
    Show();
}

void CollectCurrencyStep::Show() {
    if (!IsRunning()) return;
    const ItemConfig* item = currencyConfig.Get();
    DisplayOptions options;
    options.showProgress = true;
    options.showOnlyIfNoPopupsAndPanelsAreOpened = true;
    options.progressTitle = LanguageExtensions::Format("tut_task_collect", NumberUtils::ToPrice(amount),
                                                       item ? Lang::GetText(item->title) : std::string());
    options.currentProgress = App::Player ? App::Player->inventory.GetAmount(currencyConfig.id) : 0.0;
    options.targetProgress = amount;
    options.targetName = "progress";
    if (showHelpers && App::Player) {
        // The last placed building that makes the currency.
        int32_t slot = -1;
        // The loop does not stop at a match, so a later one overwrites it: with matches on slots 2
        // and 5 in that order, 5 is kept. With none, slot stays -1 and the plain progress display
        // remains.
        for (const auto& data : App::Player->levels.levelSlotDatas) {
            if (!data.IsBuildingAssigned()) continue;
            const Generator* generator = App::Player->generators.GetData(data.buildingDataID);
            const GeneratorConfig* config = generator ? generator->Config() : nullptr;
            if (config && config->producedItem.id == currencyConfig.id) slot = data.slotIndex;
        }
        if (slot >= 0) {
            const DisplayOptions at = TutorialWorld::AtSlot(slot, false);
            options.showTap = true;
            options.customPositionTarget = at.customPositionTarget;
            options.position = at.position;
            options.targetName = at.targetName;
            options.showTapTimer = 2.0f;
            options.showTapTimerValue = 3.0f;
        }
    }
    // Show runs every second, so without this the timer value would go back to 3 each time. The
    // target name tells whether the pointer is still on the same place; when it moves to another
    // building, the fresh value stands.
    if (auto* widget = UITutorialVisualWidget::Instace();
        widget && widget->Options().showProgress && widget->Options().targetName == options.targetName) {
        // The same pointer with new figures: keep its timer running.
        options.showTapTimerValue = widget->Options().showTapTimerValue;
    }
    UITutorialVisualWidget::Show(options);
}

void CollectCurrencyStep::OnEnd() {
    subscriptions_.Clear();
}

}  // namespace archipel
