#pragma once

#include <imgui.h>

namespace archipel::engine {
class LocalAdMediation;
}

namespace archipel::frontend {

// The local service's advertisement as the desktop shows it: a full-window picture with a
// countdown, after which it pays, and a close button that ends it early and pays nothing.
class AdView {
public:
    // Runs the countdown of the advertisement on screen by a frame's real time.
    static void Advance(engine::LocalAdMediation& ads, double realSeconds);
    void Draw(engine::LocalAdMediation& ads, ImVec2 screen, double time);
};

}  // namespace archipel::frontend
