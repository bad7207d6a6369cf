#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/TweenHandle.h"

namespace archipel::engine::detail {

struct TweenNode;
struct TweenAdvance;

// The state behind a TweenEngine: every tween and sequence, addressed by id. Handles hold it
// weakly, so they stay harmless when the engine is gone. Internal to the tween engine.
//
// Ids are a slot index and a generation: a dead id never finds the slot's next tenant. Node
// memory is recycled only when no update or playback operation is running, so a callback may
// kill, start or complete anything (itself included) without invalidating the walk in progress.
class TweenWorld {
public:
    TweenWorld();
    ~TweenWorld();
    TweenWorld(const TweenWorld&) = delete;
    TweenWorld& operator=(const TweenWorld&) = delete;

    // Creation. The tween starts at the first Update (after its delay).
    uint64_t CreateFloat(float from, float to, double duration, std::function<float()> getter,
                         std::function<void(float)> setter);
    uint64_t CreateVec3(Vec3 from, Vec3 to, double duration, std::function<Vec3()> getter,
                        std::function<void(Vec3)> setter);
    // A path of offsets from the start value (read by the getter at start), each reached at
    // ends[i] (0..1, increasing, the last 1); the tween's ease applies to each segment.
    uint64_t CreatePath(const std::vector<Vec3>& offsets, const std::vector<float>& ends, double duration,
                        std::function<Vec3()> getter, std::function<void(Vec3)> setter);
    // Where punches and shakes lay out their path before creating it: kept, so a punch at every
    // worker sent allocates nothing once the storage has grown.
    std::vector<Vec3>& PathOffsets() { return pathOffsets_; }
    std::vector<float>& PathEnds() { return pathEnds_; }
    uint64_t CreateEmpty(double duration, TweenCallback finalAction);
    uint64_t CreateSequence();

    void SetCapacity(int tweens, int sequences);
    void Update(double deltaTime, double unscaledDeltaTime);
    int KillLinked(uint64_t link, bool complete);
    bool IsTweening(uint64_t link) const;
    void KillAll(bool complete);
    int ActiveCount() const { return liveRoots_; }
    // Every live top-level tween and sequence in start order, with its settings and how far it
    // has played (what a replay compares; links and ids, which name objects of one run, are left
    // out).
    nlohmann::ordered_json Snapshot() const;
    // The generator of shake directions: the run's "tweens" stream unless seeded here.
    Random& Rng() { return seeded_ ? *seeded_ : named_.Get(); }
    void SetRandomSeed(uint64_t seed) { seeded_.emplace(seed); }

    // Queries and playback by id.
    bool IsActive(uint64_t id) const;
    bool IsPlaying(uint64_t id) const;
    bool IsComplete(uint64_t id) const;
    bool IsNested(uint64_t id) const;
    double Duration(uint64_t id, bool includeLoops) const;
    double Elapsed(uint64_t id, bool includeLoops) const;
    int CompletedLoops(uint64_t id) const;
    void Kill(uint64_t id, bool complete);
    void Complete(uint64_t id, bool withCallbacks);
    void Pause(uint64_t id);
    void Play(uint64_t id);
    void Rewind(uint64_t id, bool includeDelay, bool play);
    void Goto(uint64_t id, double position, bool andPlay);

    // Settings by id.
    void SetEase(uint64_t id, Ease ease);
    void SetEase(uint64_t id, EaseFunction curve);
    void SetDelay(uint64_t id, double seconds);
    void SetLoops(uint64_t id, int count, LoopType type);
    void SetUpdate(uint64_t id, bool realTime);
    void SetLink(uint64_t id, uint64_t link);
    void SetAutoKill(uint64_t id, bool autoKill);
    void SetCallback(uint64_t id, TweenCallbackKind kind, TweenCallback callback);

    // Sequence building.
    void AddToSequence(uint64_t sequenceId, uint64_t tweenId, TweenPlacement placement, double atPosition);
    void AddCallback(uint64_t sequenceId, TweenPlacement placement, double atPosition,
                     TweenCallback callback);
    void AddInterval(uint64_t sequenceId, TweenPlacement placement, double seconds);

private:
    enum class CallbackMode : uint8_t { All, OwnOnly, None };
    struct Slot {
        TweenNode* node = nullptr;
        uint32_t generation = 1;
    };
    class OperationScope;

    TweenNode* Find(uint64_t id) const;
    TweenNode* FindRoot(uint64_t id, const char* operation) const;
    TweenNode* FindBuildableSequence(uint64_t id) const;
    TweenNode& NewNode(bool sequence);
    void FreeSlot(uint64_t id);
    void Release(TweenNode& node);
    void Flush();

    void KillNode(TweenNode& node);
    void CompleteNode(TweenNode& node, bool withCallbacks);
    void AdvanceRoot(TweenNode& node, double to, CallbackMode mode);
    void Advance(TweenNode& node, double to, CallbackMode mode, const TweenAdvance& context);
    void AdvanceTweener(TweenNode& node, double to, CallbackMode mode, const TweenAdvance& context);
    void AdvanceSequence(TweenNode& node, double to, CallbackMode mode, const TweenAdvance& context);
    void MoveBack(TweenNode& node, double to, const TweenAdvance& context);
    void RenderLoopSpan(TweenNode& node, double loopTime, CallbackMode inner, const TweenAdvance& context);
    void RenderTimes(TweenNode& node, double from, double to, bool inclusive, CallbackMode inner,
                     const TweenAdvance& context);
    void ResetSequence(TweenNode& node, const TweenAdvance& context);
    bool Startup(TweenNode& node);
    bool Apply(TweenNode& node, double progress);
    void Fire(TweenNode& node, const TweenCallback& callback, const char* what);
    template <class Call>
    bool Guard(TweenNode& node, const char* what, Call&& call);
    void RewindChildren(TweenNode& node, const TweenAdvance& context);
    void Shift(TweenNode& sequence, double seconds);

    std::vector<std::unique_ptr<TweenNode>> storage_;
    std::vector<TweenNode*> freeTweeners_;
    std::vector<TweenNode*> freeSequences_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<TweenNode*> roots_;      // top-level tweens and sequences in start order
    std::vector<TweenNode*> graveyard_;  // killed top-level nodes waiting to be recycled
    std::vector<Vec3> pathOffsets_;
    std::vector<float> pathEnds_;
    std::vector<std::pair<uint64_t, uint64_t>> killScratch_;  // KillLinked's list, kept between calls
    NamedGenerator<Random> named_{"tweens"};
    std::optional<Random> seeded_;
    uint64_t nextSerial_ = 0;
    int liveRoots_ = 0;
    int depth_ = 0;
    bool flushing_ = false;
    bool rootsDirty_ = false;  // roots_ holds dead or nested nodes
};

}  // namespace archipel::engine::detail
