#pragma once

#include <functional>

#include "core/app/Event.h"
#include "core/ui/WindowID.h"

namespace archipel {

// Asks the player to close a window before a step completes: points at its close button and
// calls back once when it has closed (at once when it is not open).
class CloseWindowSubStep {
public:
    CloseWindowSubStep(WindowID window, std::function<void()> onClosed);
    ~CloseWindowSubStep();
    CloseWindowSubStep(const CloseWindowSubStep&) = delete;
    CloseWindowSubStep& operator=(const CloseWindowSubStep&) = delete;

    // Points or calls back; the callback may destroy this object.
    void Start();
    WindowID Window() const { return window_; }
    bool Done() const { return done_; }

private:
    void Finish();

    WindowID window_;
    std::function<void()> onClosed_;
    bool done_ = false;
    Subscription closed_;
};

}  // namespace archipel
