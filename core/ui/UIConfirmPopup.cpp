/*
 * Asks a yes/no question, with answers arriving either through the popup's named buttons or
 * through its two child button widgets. Both routes end in OnClickConfirm or OnClickCancel, which
 * close the popup and run the stored action. Set fills in texts and actions for one question, so
 * the same popup can be used again for the next.
 */
#include "core/ui/UIConfirmPopup.h"

#include "core/ui/MButton.h"
#include "core/ui/UIParts.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"

namespace archipel {

// The named buttons exist from construction, before the child widgets are created or found, and
// they call the same handlers.
UIConfirmPopup::UIConfirmPopup() {
    AddButton(
        kConfirmButton, [this](const std::vector<std::string>&) { OnClickConfirm(); }, "Yes");
    AddButton(
        kCancelButton, [this](const std::vector<std::string>&) { OnClickCancel(); }, "No");
}

void UIConfirmPopup::Awake() {
    EnsureParts();
}

// Called from both Awake and Set, as either may come first. The checks on the references keep a
// second call from adding another listener, which would handle one click twice.
void UIConfirmPopup::EnsureParts() {
    if (!btnConfirm) {
        auto& button = UIParts::Child<MButton>(gameObject(), "BtnConfirm");
        btnConfirm = &button;
        button.AddListener([this] { OnClickConfirm(); });
        button.RegisterIn(*this, kConfirmButton);
    }
    if (!btnCancel) {
        auto& button = UIParts::Child<MButton>(gameObject(), "BtnCancel");
        btnCancel = &button;
        button.AddListener([this] { OnClickCancel(); });
        button.RegisterIn(*this, kCancelButton);
    }
}

void UIConfirmPopup::Set(const std::string& title, const std::string& desc, const std::string& btnLeftText,
                         const std::string& btnRightText, std::function<void()> btnLeftAction,
                         std::function<void()> btnRightAction) {
    EnsureParts();
    txtTitle.text = title;
    txtDesc.text = desc;
    if (auto* b = btnConfirm.Get()) b->Set(btnLeftText);
    if (auto* b = btnCancel.Get()) b->Set(btnRightText);
    onConfirm = std::move(btnLeftAction);
    onCancel = std::move(btnRightAction);
}

// When there is no manager or it opens no popup, the result is null and neither action will run,
// so a caller that depends on an answer must check it.
UIConfirmPopup* UIConfirmPopup::Show(const std::string& title, const std::string& desc,
                                     const std::string& yesText, const std::string& noText,
                                     std::function<void()> onYes, std::function<void()> onNo) {
    auto* manager = WindowManager::Instance();
    auto* popup = manager ? manager->Open<UIConfirmPopup>() : nullptr;
    if (popup) popup->Set(title, desc, yesText, noText, std::move(onYes), std::move(onNo));
    return popup;
}

void UIConfirmPopup::CloseThenRun(const std::function<void()>& action) {
    // A copy: the action may set the popup up again for another question.
    auto run = action;
    // Closing comes before the action because the action may show this popup again; closing
    // afterwards would shut the new question.
    if (auto* manager = Manager()) manager->Close(*this, false);
    if (run) run();
}

void UIConfirmPopup::OnClickConfirm() {
    CloseThenRun(onConfirm);
}

void UIConfirmPopup::OnClickCancel() {
    CloseThenRun(onCancel);
}

WindowDisplay UIConfirmPopup::Display() const {
    WindowDisplay display;
    display.layout = WindowLayout::Confirm;
    display.title = txtTitle.text;
    display.text = txtDesc.text;
    // The name matches the one UICloseWindowButton registers, so the popup counts as closable
    // while such a button is listed.
    display.closable = FindButton("Close") != nullptr;
    DisplayButton yes = DisplayButtonOf(kConfirmButton, DisplayButtonStyle::Danger);
    // The widget's text replaces the named button's label unless it is empty, so a button without
    // text keeps its default label.
    if (auto* b = btnConfirm.Get(); b && !b->txtValue.text.empty()) yes.label = b->txtValue.text;
    DisplayButton no = DisplayButtonOf(kCancelButton, DisplayButtonStyle::Secondary);
    if (auto* b = btnCancel.Get(); b && !b->txtValue.text.empty()) no.label = b->txtValue.text;
    display.buttons = {std::move(yes), std::move(no)};
    return display;
}

nlohmann::ordered_json UIConfirmPopup::Describe() const {
    auto out = UIWindow::Describe();
    out["title"] = txtTitle.text;
    out["text"] = txtDesc.text;
    // The "confirm" and "cancel" keys are left out when their widget is gone, so readers must not
    // expect them.
    if (auto* b = btnConfirm.Get()) out["confirm"] = b->Describe();
    if (auto* b = btnCancel.Get()) out["cancel"] = b->Describe();
    return out;
}

}  // namespace archipel
