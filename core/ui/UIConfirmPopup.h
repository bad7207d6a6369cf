#pragma once

#include <functional>
#include <string>

#include "core/ui/UIText.h"
#include "core/ui/UIWindow.h"

namespace archipel {

class MButton;

// A yes/no question: a title, a text and two buttons; each button closes the popup and then runs
// its action. Texts are shown as given (callers translate them).
//
// Buttons: "Confirm" and "Cancel", labelled with the texts given.
class UIConfirmPopup : public engine::ComponentOf<UIConfirmPopup, UIWindow> {
public:
    static constexpr const char* kConfirmButton = "Confirm";
    static constexpr const char* kCancelButton = "Cancel";

    UIText txtTitle;
    UIText txtDesc;
    engine::Ref<MButton> btnConfirm;
    engine::Ref<MButton> btnCancel;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;

    UIConfirmPopup();

    // The left button confirms, the right one cancels; an empty action only closes.
    void Set(const std::string& title, const std::string& desc, const std::string& btnLeftText,
             const std::string& btnRightText, std::function<void()> btnLeftAction,
             std::function<void()> btnRightAction);

    // Sets the confirmation popup of the running game up and opens it on the next frame, e.g.
    //   UIConfirmPopup::Show(Lang::GetText("Confirmation"), question, Lang::GetText("Yes"),
    //                        Lang::GetText("No"), [=] { Demolish(); });
    // Returns the popup, or nothing when the game has none.
    static UIConfirmPopup* Show(const std::string& title, const std::string& desc, const std::string& yesText,
                                const std::string& noText, std::function<void()> onYes,
                                std::function<void()> onNo = {});

    void OnClickConfirm();
    void OnClickCancel();

    nlohmann::ordered_json Describe() const override;
    WindowDisplay Display() const override;

protected:
    void Awake() override;

private:
    void EnsureParts();
    void CloseThenRun(const std::function<void()>& action);
};

}  // namespace archipel
