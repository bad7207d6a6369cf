/*
 * Plays a list of text keys as a dialog, one text per click, and runs a callback when the list is
 * used up. Set stores the list and blocks input; Appear, at once or after the delay, releases
 * input and shows the first text; clicks then advance until Close. Closing and being replaced by a
 * later Set both run the callback, while a skipped step or a completed tutorial drops it. All of
 * these endings pass through Hide, which also cancels a pending Appear.
 */
#include "game/tutorial/UINPCDialog.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/InputManager.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/language/Lang.h"
#include "core/ui/Canvas.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

bool UINPCDialog::Open(std::vector<std::string> texts, std::function<void()> onComplete, float delay) {
    if (!instance_) return false;
    instance_->Set(std::move(texts), std::move(onComplete), delay);
    return true;
}

void UINPCDialog::Set(std::vector<std::string> texts, std::function<void()> onComplete, float delay) {
    if (isOpen_) {
        // The open dialog is finished first: its step moves on before this one starts.
        auto previous = std::move(onComplete_);
        onComplete_ = nullptr;
        isOpen_ = false;
        Hide();
        if (previous) previous();
    }
    texts_ = std::move(texts);
    onComplete_ = std::move(onComplete);
    isOpen_ = true;
    currentIndex_ = 0;
    currentText_.clear();
    const uint64_t showing = ++showing_;
    if (App::Input) {
        App::Input->BlockInput(true);
        // Remembers that this dialog holds the block, so that either Appear or Hide releases it,
        // but not both.
        inputBlocked_ = true;
    }
    if (delay > 0.0f) {
        engine().Tweens().DelayedCall(
            delay, [this, showing] { Appear(showing); }, true);
    } else {
        Appear(showing);
    }
}

void UINPCDialog::Appear(uint64_t showing) {
    // A later Set or a close replaced this showing.
    if (showing != showing_ || !isOpen_) return;
    if (inputBlocked_ && App::Input) App::Input->BlockInput(false);
    inputBlocked_ = false;
    if (auto* windows = WindowManager::Instance())
        windows->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    shown_ = true;
    NextMessage();
    AudioManager::PlayWrapperSFX(&AudioWrapper::npc_hmmOoo);
}

void UINPCDialog::OnClick() {
    if (!isOpen_ || !shown_) return;
    NextMessage();
}

void UINPCDialog::NextMessage() {
    // currentIndex_ is the next text to show. With two texts, Appear shows the first (index
    // becomes 1), one click shows the second (2) and the next click closes. An empty list closes
    // as soon as it appears.
    if (currentIndex_ >= static_cast<int32_t>(texts_.size())) {
        Close();
        return;
    }
    if (currentIndex_ > 0) AudioManager::PlayWrapperSFX(&AudioWrapper::click_stone);
    currentText_ = Lang::GetText(texts_[static_cast<size_t>(currentIndex_)]);
    ++currentIndex_;
}

void UINPCDialog::Hide() {
    shown_ = false;
    // If Set took number 1, this makes it 2, so a delayed Appear(1) returns without doing
    // anything.
    ++showing_;
    if (inputBlocked_ && App::Input) App::Input->BlockInput(false);
    inputBlocked_ = false;
    if (auto* windows = WindowManager::Instance())
        windows->SetRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
}

void UINPCDialog::Close() {
    if (!isOpen_) return;
    // The state is closed before the callback runs, so a callback that opens the next dialog finds
    // none to finish first.
    isOpen_ = false;
    Hide();
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (callback) callback();
}

nlohmann::ordered_json UINPCDialog::Describe() const {
    nlohmann::ordered_json out;
    out["open"] = isOpen_;
    if (!isOpen_) return out;
    out["shown"] = shown_;
    out["text"] = currentText_;
    // The index has already moved past the shown text, so this counts from 1; it is 0 while the
    // delay runs.
    out["message"] = currentIndex_;
    out["messages"] = texts_.size();
    out["keys"] = texts_;
    return out;
}

void UINPCDialog::Awake() {
    instance_ = this;
}

void UINPCDialog::OnEnable() {
    // A skipped step's dialog goes away without its callback, and forgets it: a later dialog
    // must not finish the skipped step a second time.
    subscriptions_.Add(Events::OnTutorialStepSkipped, [this] {
        if (!isOpen_) return;
        isOpen_ = false;
        onComplete_ = nullptr;
        Hide();
    });
    // The end of a tutorial takes its visuals with it.
    subscriptions_.Add(Events::OnTutorialCompleted, [this] {
        if (!isOpen_) return;
        isOpen_ = false;
        onComplete_ = nullptr;
        Hide();
    });
}

void UINPCDialog::OnDisable() {
    subscriptions_.Clear();
}

void UINPCDialog::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace archipel
