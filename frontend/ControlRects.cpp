/*
 * Searches the rectangles recorded this frame: an exact match ends the search at once, while the
 * first looser match is only remembered until the list is through.
 */
#include "frontend/ControlRects.h"

namespace archipel::frontend {

bool ControlRects::Find(WindowID window, const std::string& row, const std::string& control, ImVec2& min,
                        ImVec2& max) {
    const Entry* loose = nullptr;
    for (const auto& e : Entries()) {
        if (e.window != window) continue;
        if ((control.empty() || e.control == control) && e.row == row) {
            min = e.min;
            max = e.max;
            return true;
        }
        if (!loose && (control.empty() || e.control == control)) loose = &e;
    }
    // min and max stay untouched here.
    if (!loose) return false;
    min = loose->min;
    max = loose->max;
    return true;
}

}  // namespace archipel::frontend
