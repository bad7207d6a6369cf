#pragma once

#include <cstdint>

namespace archipel::engine {

// What the frame loop knows about time. Game time is scaled and stops while the game is paused;
// real time always runs. Both count seconds since the engine started.
struct FrameTime {
    double time = 0.0;               // game time since start
    double realTime = 0.0;           // real time since start
    double deltaTime = 0.0;          // game-time length of the current frame
    double unscaledDeltaTime = 0.0;  // real-time length of the current frame
    double timeScale = 1.0;
    int64_t frameCount = 0;
    bool paused = false;
};

}  // namespace archipel::engine
