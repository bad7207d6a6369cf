#pragma once

#include <string>
#include <string_view>

namespace archipel {

enum class PressStatus {
    Pressed,
    UnknownWindow,
    UnknownButton,
    WindowNotOpen,
    WindowNotInteractable,  // opening or closing, or inside a group that takes no clicks
    InputBlocked,           // the UI takes no input at all
    ButtonDisabled,
    ButtonHidden,
    Failed,  // the handler refused its arguments or failed; the message says why
};

std::string_view PressStatusName(PressStatus status);

// What pressing a named window button did.
struct ButtonPressResult {
    PressStatus status = PressStatus::Pressed;
    std::string message;

    bool Ok() const { return status == PressStatus::Pressed; }
};

}  // namespace archipel
