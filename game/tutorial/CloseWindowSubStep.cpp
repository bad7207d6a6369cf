/*
 * Start and the window-closed handler both end in Finish, which drops the subscription and the
 * pointer before handing control back to the owner.
 */
#include "game/tutorial/CloseWindowSubStep.h"

#include "core/app/Events.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

CloseWindowSubStep::CloseWindowSubStep(WindowID window, std::function<void()> onClosed)
    : window_(window), onClosed_(std::move(onClosed)) {}

CloseWindowSubStep::~CloseWindowSubStep() = default;

void CloseWindowSubStep::Start() {
    if (!TutorialWorld::IsOpened(window_)) {
        Finish();
        return;
    }
    closed_ = Subscription(Events::OnWindowClosed, [this](WindowID id) {
        if (id == window_) Finish();
    });
    UITutorialVisualWidget::Show(TutorialWorld::AtControl(window_, "", "Close"));
}

void CloseWindowSubStep::Finish() {
    if (done_) return;
    done_ = true;
    closed_ = Subscription();
    UITutorialVisualWidget::Clear();
    // Moved to a local because the callback may destroy this object; no member is touched after
    // the call.
    auto callback = std::move(onClosed_);
    onClosed_ = nullptr;
    if (callback) callback();
}

}  // namespace archipel
