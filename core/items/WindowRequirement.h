#pragma once

#include <cstdint>
#include <functional>

#include "core/common/Poly.h"
#include "core/items/Requirement.h"
#include "core/common/WindowIDDeclaration.h"

namespace archipel {


// Met while a window is open (requireOpen) or while it is not open (otherwise).
class WindowRequirement : public PolyOf<WindowRequirement, Requirement> {
public:
    WindowID requiredWindow{};
    bool requireOpen = false;

    // Whether a window is open now. Installed by the window manager; while it is empty no window
    // manager runs, so no window is open.
    static inline std::function<bool(WindowID)> isWindowOpened;

    static bool IsOpened(WindowID id) { return isWindowOpened && isWindowOpened(id); }

    bool IsMet() const override { return IsOpened(requiredWindow) == requireOpen; }

    template <class V>
    void Fields(V& v) {
        v("requiredWindow", requiredWindow);
        v("requireOpen", requireOpen);
    }
};

}  // namespace archipel
