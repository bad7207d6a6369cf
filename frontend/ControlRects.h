#pragma once

#include <string>
#include <vector>

#include <imgui.h>

#include "core/ui/WindowID.h"

namespace archipel::frontend {

// Where the views drew each window control in the current frame, so that the tutorial pointer
// can stand over the control a step names (its window, its row's key, its button).
class ControlRects {
public:
    struct Entry {
        WindowID window = WindowID::None;
        std::string row;
        std::string control;
        ImVec2 min, max;
    };

    static void BeginFrame() { Entries().clear(); }
    static void Add(WindowID window, std::string row, std::string control, ImVec2 min, ImVec2 max) {
        Entries().push_back({window, std::move(row), std::move(control), min, max});
    }
    // The control's rectangle: the exact row and button, else the button in any row, else (for an
    // empty control) the first control of the window; false when it was not drawn.
    static bool Find(WindowID window, const std::string& row, const std::string& control, ImVec2& min,
                     ImVec2& max);

    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

}  // namespace archipel::frontend
