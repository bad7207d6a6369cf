#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"

namespace archipel {

// The quest-giver dialog: a character speaking a list of short texts that the player clicks
// through: the tutorial's dialog steps and the lines of a claimed quest (the host installs it as
// the quests' showNpcDialog). While it waits to appear, input is blocked. One instance in the
// scene.
class UINPCDialog : public engine::ComponentOf<UINPCDialog, MonoBase> {
public:
    // Real seconds between a quest claim and the quest-giver's first words.
    static constexpr float kQuestDialogDelay = 0.0f;

    static UINPCDialog* Instance() { return instance_; }

    // Opens the dialog on the instance; false without one.
    static bool Open(std::vector<std::string> texts, std::function<void()> onComplete, float delay);
    // Shows `texts` after `delay` real seconds. A dialog still open finishes first (its callback
    // runs); a delayed showing still pending is cancelled.
    void Set(std::vector<std::string> texts, std::function<void()> onComplete, float delay);
    // The dialog's click target: the next text, or closing after the last.
    void OnClick();
    void NextMessage();
    void Close();

    bool IsOpen() const { return isOpen_; }
    // Shown on screen (after its delay).
    bool IsShown() const { return shown_; }
    // The translated text shown now.
    const std::string& CurrentText() const { return currentText_; }
    const std::vector<std::string>& Texts() const { return texts_; }
    int32_t CurrentIndex() const { return currentIndex_; }
    nlohmann::ordered_json Describe() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Appear(uint64_t showing);
    void Hide();

    static inline UINPCDialog* instance_ = nullptr;
    std::vector<std::string> texts_;
    std::function<void()> onComplete_;
    int32_t currentIndex_ = 0;
    bool isOpen_ = false;
    bool shown_ = false;
    std::string currentText_;
    // Counts the showings, so that a delayed appearance of an earlier one does nothing.
    uint64_t showing_ = 0;
    bool inputBlocked_ = false;
    Subscriptions subscriptions_;
};

}  // namespace archipel
