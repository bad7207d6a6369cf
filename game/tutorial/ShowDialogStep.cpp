#include "game/tutorial/ShowDialogStep.h"

#include "game/tutorial/UINPCDialog.h"

namespace archipel {

std::string ShowDialogStep::WaitsFor() const {
    return "the quest-giver dialog to be clicked through";
}

void ShowDialogStep::OnStart() {
    // Without a dialog in the scene there is nothing to read: the step is done.
    if (!UINPCDialog::Open(
            texts, [this] { Finish(); }, delay))
        Finish();
}

void ShowDialogStep::OnEnd() {}

void ShowDialogStep::Show() {}

}  // namespace archipel
