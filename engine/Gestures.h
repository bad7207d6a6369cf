#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Input.h"

namespace archipel::engine {

// The gesture recogniser: the host reports fingers (or the mouse) going down, moving and going
// up in screen pixels; listeners hear every finger going down, every frame while it is down,
// going up, and the taps recognised among them.
class Gestures {
public:
    using Listener = std::function<void(const Finger&)>;

    // A finger that goes up within this time and this (scaled) distance of where it went down
    // is a tap.
    double tapMaxSeconds = 0.5;
    float tapMaxScaledDelta = 12.f;

    void Down(int32_t index, const Vec3& screen, bool overGui);
    void Move(int32_t index, const Vec3& screen);
    void Up(int32_t index, const Vec3& screen);
    // Ages the fingers that are down and reports them; the engine calls it at the start of a frame.
    void Update(double realSeconds);

    uint64_t OnFingerDown(Listener listener) { return Add(down_, std::move(listener)); }
    uint64_t OnFingerUpdate(Listener listener) { return Add(update_, std::move(listener)); }
    uint64_t OnFingerUp(Listener listener) { return Add(up_, std::move(listener)); }
    uint64_t OnFingerTap(Listener listener) { return Add(tap_, std::move(listener)); }
    void Remove(uint64_t id);

    const std::vector<Finger>& Fingers() const { return fingers_; }
    // The height the scaled deltas refer to; the engine sets it from the screen size.
    void SetScreenHeight(float height) { screenHeight_ = height > 0.f ? height : 720.f; }

private:
    struct Entry {
        uint64_t id;
        Listener listener;
    };
    uint64_t Add(std::vector<Entry>& list, Listener listener);
    void Raise(const std::vector<Entry>& list, const Finger& finger);
    Finger* Get(int32_t index);
    float Scaled(const Vec3& a, const Vec3& b) const;

    std::vector<Finger> fingers_;
    std::vector<Entry> down_, update_, up_, tap_;
    uint64_t nextId_ = 1;
    float screenHeight_ = 720.f;
};

}  // namespace archipel::engine
