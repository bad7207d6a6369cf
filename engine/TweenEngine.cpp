/*
 * Turns the public calls into work on a shared TweenWorld and wraps the returned ids in handles
 * that hold a weak reference, so the handles expire with the world. Value, To, Move and Scale end
 * in one float or vector tween. Punch and Shake first compute a list of offsets and the progress
 * at which each is reached, fill the world's scratch vectors with them and pass both to
 * CreatePath, which copies them into the node. Calls that can run user callbacks during a walk
 * hold their own reference to the world.
 */
#include "engine/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/TweenWorld.h"

namespace archipel::engine {
namespace {

// Keeps the direction and shortens the vector to maxLength: (5, 0, 0) with limit 3 gives (3, 0,
// 0). Shorter vectors come back unchanged, and a zero length is never divided by.
Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    const float length = v.Length();
    if (length > maxLength && length > 0.f) return v * (maxLength / length);
    return v;
}

// Punches and shakes swing (vibrato x duration) times, at least twice.
int SwingCount(int vibrato, double duration) {
    // The product is truncated: vibrato 10 over 0.25 s gives 2.5, hence 2. The minimum of two
    // leaves one real offset before the closing zero and keeps the divisions by the count valid.
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * static_cast<float>(duration)));
}

// Where each swing ends, as progress 0..1: equal swings, or swings that grow longer in proportion
// to their number (quick first swings, slow settling).
void SwingEnds(int count, bool growing, std::vector<float>& ends) {
    ends.assign(static_cast<size_t>(count), 0.f);
    // Growing swings weigh 1, 2, 3 and so on. Four of them total 10, so they end at 0.1, 0.3, 0.6
    // and 1.
    const float total = growing ? static_cast<float>(count) * static_cast<float>(count + 1) * 0.5f
                                : static_cast<float>(count);
    float sum = 0.f;
    for (int i = 0; i < count; ++i) {
        sum += growing ? static_cast<float>(i + 1) : 1.f;
        ends[static_cast<size_t>(i)] = sum / total;
    }
    // Rounding may leave the last sum slightly off 1, and the path would then stop just short of
    // its final offset.
    ends.back() = 1.f;
}

float RandomRange(Random& random, float low, float high) {
    return low + (high - low) * static_cast<float>(random.Uniform01());
}

}  // namespace

TweenEngine::TweenEngine() : world_(std::make_shared<detail::TweenWorld>()) {}

TweenEngine::~TweenEngine() = default;

void TweenEngine::SetCapacity(int tweens, int sequences) {
    world_->SetCapacity(tweens, sequences);
}

void TweenEngine::SetRandomSeed(uint64_t seed) {
    world_->SetRandomSeed(seed);
}

void TweenEngine::Update(double deltaTime, double unscaledDeltaTime) {
    // Kept alive for the walk, should a callback destroy this engine.
    const auto world = world_;
    world->Update(deltaTime, unscaledDeltaTime);
}

Tween TweenEngine::Value(float from, float to, double duration, std::function<void(float)> setter) {
    return {world_, world_->CreateFloat(from, to, duration, nullptr, std::move(setter))};
}

Tween TweenEngine::Value(Vec3 from, Vec3 to, double duration, std::function<void(Vec3)> setter) {
    return {world_, world_->CreateVec3(from, to, duration, nullptr, std::move(setter))};
}

Tween TweenEngine::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                      double duration) {
    // The 0 is a placeholder: with a getter present, Startup replaces it when the tween starts.
    return {world_, world_->CreateFloat(0.f, to, duration, std::move(getter), std::move(setter))};
}

Tween TweenEngine::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                      double duration) {
    return {world_, world_->CreateVec3({}, to, duration, std::move(getter), std::move(setter))};
}

Tween TweenEngine::Move(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                        double duration) {
    return To(std::move(getter), std::move(setter), to, duration);
}

Tween TweenEngine::Scale(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                         double duration) {
    return To(std::move(getter), std::move(setter), to, duration);
}

Tween TweenEngine::Scale(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float to,
                         double duration) {
    return To(std::move(getter), std::move(setter), Vec3{to, to, to}, duration);
}

Tween TweenEngine::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                         double duration, int vibrato, float elasticity) {
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    const int count = SwingCount(vibrato, duration);
    float strength = punch.Length();
    const float decay = strength / static_cast<float>(count);
    std::vector<Vec3>& offsets = world_->PathOffsets();
    offsets.assign(static_cast<size_t>(count), Vec3{});
    // Stops one short, so the last offset stays zero and the path returns to the start value. A
    // punch of length 4 with four swings and elasticity 0.5 has a decay of 1 and gives 4, -1.5, 2
    // and 0 along the punch.
    for (int i = 0; i + 1 < count; ++i) {
        if (i == 0) {
            offsets[0] = punch;
        } else if (i % 2 != 0) {
            offsets[static_cast<size_t>(i)] = ClampMagnitude(punch, strength * elasticity) * -1.f;
        } else {
            offsets[static_cast<size_t>(i)] = ClampMagnitude(punch, strength);
        }
        strength -= decay;
    }
    SwingEnds(count, true, world_->PathEnds());
    return {world_, world_->CreatePath(offsets, world_->PathEnds(), duration, std::move(getter), std::move(setter))};
}

Tween TweenEngine::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, double duration,
                         float strength, int vibrato, float randomness, bool fadeOut, bool ignoreZ) {
    constexpr float kDegrees = std::numbers::pi_v<float> / 180.f;
    randomness = std::clamp(randomness, 0.f, 180.f);
    const int count = SwingCount(vibrato, duration);
    float magnitude = strength;
    const float decay = magnitude / static_cast<float>(count);
    Random& random = world_->Rng();
    float angle = RandomRange(random, 0.f, 360.f);
    std::vector<Vec3>& offsets = world_->PathOffsets();
    offsets.assign(static_cast<size_t>(count), Vec3{});
    // The last offset stays zero here too, which brings the shake back to its start value.
    for (int i = 0; i + 1 < count; ++i) {
        // Each shake turns roughly back from the previous one.
        if (i > 0) angle = angle - 180.f + RandomRange(random, -randomness, randomness);
        Vec3 offset{magnitude * std::cos(angle * kDegrees), magnitude * std::sin(angle * kDegrees), 0.f};
        if (!ignoreZ) {
            // Tilted about the vertical axis, so 3-D shakes also move in depth.
            const float yaw = RandomRange(random, -randomness, randomness) * kDegrees;
            // The right side is built from the old offset before the assignment, so both uses of x
            // agree. Turning x into x and z keeps the offset's length.
            offset = {offset.x * std::cos(yaw), offset.y, -offset.x * std::sin(yaw)};
        }
        offsets[static_cast<size_t>(i)] = offset;
        // Strength 1 over five swings gives lengths 1, 0.8, 0.6 and 0.4, then the closing zero.
        if (fadeOut) magnitude -= decay;
    }
    SwingEnds(count, fadeOut, world_->PathEnds());
    return {world_, world_->CreatePath(offsets, world_->PathEnds(), duration, std::move(getter), std::move(setter))};
}

Tween TweenEngine::Empty(double duration) {
    return {world_, world_->CreateEmpty(duration, nullptr)};
}

Tween TweenEngine::DelayedCall(double seconds, TweenCallback callback, bool realTime) {
    // The callback is stored as the node's final action, separate from OnComplete, so the caller
    // can still set OnComplete on the returned tween.
    Tween tween{world_, world_->CreateEmpty(seconds, std::move(callback))};
    tween.SetUpdate(realTime);
    return tween;
}

TweenSequence TweenEngine::Sequence() {
    return {world_, world_->CreateSequence()};
}

int TweenEngine::Kill(uint64_t link, bool complete) {
    // OnComplete and OnKill may destroy the engine; this reference keeps the world alive until the
    // call returns.
    const auto world = world_;
    return world->KillLinked(link, complete);
}

bool TweenEngine::IsTweening(uint64_t link) const {
    return world_->IsTweening(link);
}

void TweenEngine::KillAll(bool complete) {
    const auto world = world_;
    world->KillAll(complete);
}

int TweenEngine::ActiveCount() const {
    return world_->ActiveCount();
}

nlohmann::ordered_json TweenEngine::Describe() const {
    return world_->Snapshot();
}

}  // namespace archipel::engine
