/*
 * Turns a press status into its enumerator's spelling. The views point to string literals, so they
 * stay valid for the whole run.
 */
#include "core/ui/ButtonPressResult.h"

namespace archipel {

std::string_view PressStatusName(PressStatus status) {
    // With no default label, compilers can warn when a new status lacks a case; a value outside
    // the enum gives an empty view.
    switch (status) {
        case PressStatus::Pressed:
            return "Pressed";
        case PressStatus::UnknownWindow:
            return "UnknownWindow";
        case PressStatus::UnknownButton:
            return "UnknownButton";
        case PressStatus::WindowNotOpen:
            return "WindowNotOpen";
        case PressStatus::WindowNotInteractable:
            return "WindowNotInteractable";
        case PressStatus::InputBlocked:
            return "InputBlocked";
        case PressStatus::ButtonDisabled:
            return "ButtonDisabled";
        case PressStatus::ButtonHidden:
            return "ButtonHidden";
        case PressStatus::Failed:
            return "Failed";
    }
    return "";
}

}  // namespace archipel
