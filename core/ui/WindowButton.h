#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ui/Button.h"
#include "engine/Object.h"

namespace archipel {

// One named button of a window model. Windows register theirs in order; the front-end draws them
// from this list and forwards clicks, and the console presses them by name with argument words.
struct WindowButton {
    using Handler = std::function<void(const std::vector<std::string>& args)>;

    std::string name;
    std::string label;
    bool enabled = true;
    bool visible = true;
    Handler onPress;
    // Asked whenever the button's state is read: a reason the button cannot be pressed now
    // ("Coming soon"), or empty. A reason disables it.
    std::function<std::string()> unavailable;
    // A scene button this entry stands for: its own clickability and visibility count as well,
    // and a press is delivered as a click of it.
    engine::Ref<Button> source;
};

// A window button as it stands now, for listings.
struct WindowButtonState {
    std::string name;
    std::string label;
    bool enabled = true;
    bool visible = true;
    // Why it is disabled, when the button says.
    std::string whyNot;
};

}  // namespace archipel
