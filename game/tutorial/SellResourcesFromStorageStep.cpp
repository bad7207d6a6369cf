/*
 * Has the player sell an amount of one item in the storage window and then close it. Exchange
 * events add to the step progress; once it reaches the target, sold_ makes Show hand over to a
 * closing sub-step whose callback finishes the step. Until then Show points at the sell button or
 * clears the pointer, depending on stock, the storage window and the dialog.
 */
#include "game/tutorial/SellResourcesFromStorageStep.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/items/ItemAmount.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"
#include "game/tutorial/TutorialData.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UINPCDialog.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

std::string SellResourcesFromStorageStep::WaitsFor() const {
    const ItemConfig* item = itemToSellConfig.Get();
    return "selling " + NumberUtils::ToPrice(amountToSell) + " " + (item ? item->name : std::string("?")) +
           " from the storage, then closing it";
}

void SellResourcesFromStorageStep::OnStart() {
    closing_.reset();
    sold_ = false;
    dialogShown_ = false;
    // Lifts the block on opening windows, since the player has to reach the storage during this
    // step.
    if (auto* windows = TutorialWorld::Windows()) windows->BlockOpening = false;
    if (requiresQuest && requiredQuest != 0 &&
        !TutorialWorld::IsQuestInState(requiredQuest, QuestState::InProgress)) {
        Finish();
        return;
    }
    subscriptions_.Add(Events::OnWindowOpen, [this](WindowID id) {
        if (id == WindowID::StackPopup && !dialogShown_ && !stackDialogs.empty()) {
            // Set before opening the dialog, so a window event arriving during that call would not
            // open it again.
            dialogShown_ = true;
            UINPCDialog::Open(
                stackDialogs, [this] { Show(); }, 0.5f);
        }
        Show();
    });
    subscriptions_.Add(Events::OnWindowClosed, [this](WindowID) { Show(); });
    subscriptions_.Add(Events::OnItemExchanged, [this](const ItemAmount& given, const ItemAmount&) {
        if (!IsRunning() || given.itemID != itemToSellConfig.id) return;
        data->currentStepProgress += given.amount;
        if (data->currentStepProgress >= amountToSell) sold_ = true;
        Show();
    });
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t) { Show(); });
    Show();
}

void SellResourcesFromStorageStep::Show() {
    // Once closing has begun, the sub-step owns the pointer, so further events must not move it or
    // start a second closing.
    if (!IsRunning() || closing_) return;
    if (sold_) {
        closing_ = std::make_unique<CloseWindowSubStep>(WindowID::StackPopup, [this] { Finish(); });
        closing_->Start();
        return;
    }
    const double held = App::Player ? App::Player->inventory.GetAmount(itemToSellConfig.id) : 0.0;
    // With 30 of 100 sold, 70 are left, so the pointer needs at least 70 in stock. Selling past
    // the target gives 0, not a negative amount.
    const double left = std::max(0.0, amountToSell - data->currentStepProgress);
    auto* dialog = UINPCDialog::Instance();
    if (held < left || !TutorialWorld::IsOpened(WindowID::StackPopup) || (dialog && dialog->IsOpen())) {
        UITutorialVisualWidget::Clear();
        return;
    }
    UITutorialVisualWidget::Show(
        TutorialWorld::AtControl(WindowID::StackPopup, std::to_string(itemToSellConfig.id), "SellAll"));
}

void SellResourcesFromStorageStep::OnEnd() {
    subscriptions_.Clear();
    closing_.reset();
}

}  // namespace archipel
