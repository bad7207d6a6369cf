/*
 * Stores tweens and sequences as nodes and moves them through time. Update walks the root list;
 * AdvanceRoot and Advance bring a node to an absolute time, and a sequence passes its timeline
 * time on to its children through RenderTimes. Getters, setters and callbacks may call back in at
 * many points, so the walk tests the dead flag and the root's epoch afterwards and unwinds if
 * another operation took over. A killed node loses its id at once, but its memory is recycled by
 * Flush when the outermost operation ends, which keeps pointers held by outer walks valid.
 */
#include "engine/TweenWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace archipel::engine::detail {
namespace {

// Times closer than this count as equal, so that ten steps of 0.1 s reach a mark at 1 s although
// their sum is a hair below it.
constexpr double kEpsilon = 1e-9;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Selects which from, to, getter and setter fields of a node are in use. Path shares fromV, getV
// and setV with Vec3.
enum class TweenerKind : uint8_t { Empty, Float, Vec3, Path };

// NaN, infinities and negative values become 0, so stored durations, delays and frame steps are
// finite and not negative.
double Sanitize(double seconds) {
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

// Exact at both ends (t = 0 gives a, t = 1 gives b), which a + (b - a) * t is not.
float LerpExact(float a, float b, float t) {
    return a * (1.f - t) + b * t;
}
Vec3 LerpExact(const Vec3& a, const Vec3& b, float t) {
    return {LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t), LerpExact(a.z, b.z, t)};
}

}  // namespace

// One timeline entry, with its start in seconds from the beginning of a loop. The child pointer
// does not own the node; storage_ does.
struct SequenceItem {
    double start = 0.0;
    TweenNode* child = nullptr;  // null for a callback
    TweenCallback callback;
};

// One tween or sequence. Nodes are reused through free lists, so a pointer stays valid while the
// world lives but can later stand for a different tween. Keep an id, not a pointer, across
// operations.
struct TweenNode {
    uint64_t id = 0;
    uint64_t serial = 0;  // creation order
    uint64_t link = 0;
    bool isSequence = false;
    TweenNode* parent = nullptr;

    // Settings.
    double duration = 0.0;  // one loop
    int loops = 1;          // -1: infinite
    LoopType loopType = LoopType::Restart;
    double delay = 0.0;
    Ease ease = Ease::OutQuad;
    EaseFunction curve;
    bool realTime = false;
    bool autoKill = true;

    // Playback state. position counts all loops, delay excluded.
    double elapsedDelay = 0.0;
    // Also set for nested nodes, whose delay has become an offset, and by Complete and Goto, which
    // skip the delay.
    bool delayComplete = false;
    double position = 0.0;
    int64_t completedLoops = 0;
    bool startupDone = false;  // start values read, sequence sorted: once per life
    bool started = false;      // OnStart fired since the last rewind
    bool complete = false;
    // Tested on roots only; a nested node follows its outermost sequence.
    bool playing = true;
    bool dead = false;
    bool locked = false;  // a sequence that can take no more elements
    uint64_t epoch = 0;   // bumped by every playback operation; a walk in progress stops on a change

    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;
    TweenCallback finalAction;  // the function of a delayed call

    // Tweener.
    TweenerKind tweener = TweenerKind::Empty;
    bool fromGetter = false;
    float fromF = 0.f, toF = 0.f;
    Vec3 fromV, toV;
    std::function<float()> getF;
    std::function<void(float)> setF;
    std::function<Vec3()> getV;
    std::function<void(Vec3)> setV;
    std::vector<Vec3> offsets;  // path: offsets from the start value
    std::vector<float> ends;    // path: progress at which each offset is reached

    // Sequence.
    std::vector<SequenceItem> items;  // sorted by start when the sequence starts
    // Start of the child added last, which Join builds on. Adding a callback or appending an
    // interval leaves it unchanged.
    double lastInsert = 0.0;
    int64_t curLoop = 0;
    double loopTime = 0.0;  // time within the current loop
    double seqTime = 0.0;   // timeline time rendered last (after direction and ease)
    // Lets the next render include callbacks placed exactly at its starting time; otherwise that
    // time counts as already played.
    bool loopStartPending = true;

    bool IsRoot() const { return parent == nullptr; }
    // Counts endless loops as one, for instant nodes that could otherwise never finish.
    int64_t FiniteLoops() const { return loops < 0 ? 1 : loops; }
    // Duration 2 with 3 loops gives 6. The zero case comes first, so an instant node has a finite
    // end even when its loops are endless.
    double FullDuration() const {
        if (duration <= 0.0) return 0.0;
        return loops < 0 ? kInfinity : duration * loops;
    }
    TweenNode& Root() {
        TweenNode* node = this;
        while (node->parent) node = node->parent;
        return *node;
    }
    // Back to a fresh node, keeping the vectors' storage for the next tenant.
    void Reset() {
        // Assigning a fresh node would drop these buffers, so they are moved aside first. Clearing
        // them destroys the stored callbacks but keeps the capacity.
        auto keptItems = std::move(items);
        auto keptOffsets = std::move(offsets);
        auto keptEnds = std::move(ends);
        keptItems.clear();
        keptOffsets.clear();
        keptEnds.clear();
        *this = TweenNode{};
        items = std::move(keptItems);
        offsets = std::move(keptOffsets);
        ends = std::move(keptEnds);
    }
};

// The outermost node being moved and its epoch when the move began.
struct TweenAdvance {
    TweenNode* root = nullptr;
    uint64_t epoch = 0;
    // Kill, Complete, Rewind and Goto raise the epoch of the root they act on. A walk that began
    // with the old value must then return without writing more state.
    bool Aborted() const { return root->dead || root->epoch != epoch; }
};

namespace {

// Covers both ways a walk can end early: this node died, perhaps a nested one killed by its link,
// or the root was killed or moved by another operation.
bool Stopped(const TweenNode& node, const TweenAdvance& context) {
    return node.dead || context.Aborted();
}

std::string Describe(const TweenNode& node) {
    std::string text = fmt::format("{} #{}", node.isSequence ? "sequence" : "tween", node.serial);
    if (node.link != 0) text += fmt::format(" (link {})", node.link);
    return text;
}

// A custom curve takes precedence over the named ease, which is why setting a named ease clears
// the curve.
float EaseOf(const TweenNode& node, float t) {
    return node.curve ? node.curve(t) : Evaluate(node.ease, t);
}

Vec3 PathValue(const TweenNode& node, float t) {
    if (node.offsets.empty()) return node.fromV;
    // Finds the segment containing t and eases within it, not over the whole path. With ends 0.1,
    // 0.3, 0.6 and 1, t = 0.2 falls in the second segment at u = 0.5, between the first and second
    // offsets. A t equal to an end stays in the segment that ends there, at u = 1, and so hits
    // that offset exactly.
    size_t i = 0;
    while (i + 1 < node.ends.size() && t > node.ends[i]) ++i;
    const float segmentStart = i == 0 ? 0.f : node.ends[i - 1];
    const float segmentLength = node.ends[i] - segmentStart;
    const float u = segmentLength > 0.f ? std::clamp((t - segmentStart) / segmentLength, 0.f, 1.f) : 1.f;
    const Vec3 a = i == 0 ? Vec3{} : node.offsets[i - 1];
    return node.fromV + LerpExact(a, node.offsets[i], EaseOf(node, u));
}

struct LoopSample {
    int64_t completed = 0;
    double progress = 0.0;  // 0..1 within the loop, direction applied
};

// Converts a time with loops included into finished loops and a progress. With duration 2 and
// yoyo, time 2.5 lies in loop 1 at 0.25, which is shown as 0.75.
LoopSample SampleTweener(const TweenNode& node, double to) {
    LoopSample sample;
    int64_t loop = 0;
    if (node.duration <= 0.0) {
        // An instant tween shows the end of its last loop. With two yoyo loops that is loop 1, so
        // the progress turns from 1 to 0 and the start value is shown.
        sample.completed = node.FiniteLoops();
        loop = sample.completed - 1;
        sample.progress = 1.0;
    } else if (to >= node.FullDuration()) {
        // The loop count is finite here, because CompleteNode turns an endless tween into a finite
        // one before moving it to its end.
        sample.completed = node.loops;
        loop = sample.completed - 1;
        sample.progress = 1.0;
    } else {
        // The tolerance counts a loop as finished when the time is a hair short of its end. The
        // progress in the new loop would then be slightly negative, hence the clamp below.
        loop = static_cast<int64_t>(std::floor((to + kEpsilon) / node.duration));
        sample.completed = loop;
        sample.progress =
            std::clamp((to - static_cast<double>(loop) * node.duration) / node.duration, 0.0, 1.0);
    }
    if (node.loopType == LoopType::Yoyo && loop % 2 != 0) sample.progress = 1.0 - sample.progress;
    return sample;
}

}  // namespace

// Counts the operations in progress; node memory is recycled only when the last one ends.
class TweenWorld::OperationScope {
public:
    explicit OperationScope(TweenWorld& world) : world_(world) { ++world_.depth_; }
    ~OperationScope() {
        // A scope opened from inside a callback only lowers the count, so nodes used by the outer
        // operation are not recycled under it.
        if (--world_.depth_ == 0) world_.Flush();
    }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    TweenWorld& world_;
};

TweenWorld::TweenWorld() = default;
TweenWorld::~TweenWorld() = default;

// ---------------------------------------------------------------- storage

TweenNode* TweenWorld::Find(uint64_t id) const {
    // The low 32 bits are the slot index and the high 32 bits its generation: 0x0000000300000002
    // means slot 2, generation 3. Generation 0 is refused, so the id 0 of a default handle finds
    // nothing.
    const auto index = static_cast<uint32_t>(id & 0xffffffffu);
    const auto generation = static_cast<uint32_t>(id >> 32);
    if (generation == 0 || index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    return slot.generation == generation ? slot.node : nullptr;
}

// Refuses operations that belong to the enclosing sequence. Callers treat the null result like an
// ended tween.
TweenNode* TweenWorld::FindRoot(uint64_t id, const char* operation) const {
    TweenNode* node = Find(id);
    if (node && !node->IsRoot()) {
        EngineLog::Warning(fmt::format("Tween: {} ignored on {} inside a sequence; control the sequence",
                                       operation, Describe(*node)));
        return nullptr;
    }
    return node;
}

TweenNode* TweenWorld::FindBuildableSequence(uint64_t id) const {
    TweenNode* node = Find(id);
    if (!node || !node->isSequence) return nullptr;
    // Startup sorts the items once, so an element added later could sit out of order and break the
    // early exit in RenderTimes.
    if (!node->IsRoot() || node->startupDone || node->locked) {
        EngineLog::Warning(
            fmt::format("Tween: {} has started or is nested; it takes no more elements", Describe(*node)));
        return nullptr;
    }
    return node;
}

// Takes a node from the free list of its kind, or allocates one, and registers it as a root.
// Separate lists keep item buffers with sequences and path buffers with tweens.
TweenNode& TweenWorld::NewNode(bool sequence) {
    auto& pool = sequence ? freeSequences_ : freeTweeners_;
    TweenNode* node = nullptr;
    if (!pool.empty()) {
        node = pool.back();
        pool.pop_back();
    } else {
        // Growing storage_ moves the unique_ptrs, not the nodes, so existing node pointers stay
        // valid.
        storage_.push_back(std::make_unique<TweenNode>());
        node = storage_.back().get();
    }
    // Needed for reused nodes as well, because Reset clears the flag.
    node->isSequence = sequence;
    node->ease = sequence ? Ease::Linear : Ease::OutQuad;
    node->serial = ++nextSerial_;

    uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.node = node;
    node->id = (static_cast<uint64_t>(slot.generation) << 32) | index;
    // Appending keeps creation order. It may reallocate the list during Update, which is why that
    // walk uses an index.
    roots_.push_back(node);
    ++liveRoots_;
    return *node;
}

// Runs when the node dies, before its memory is recycled. Handles become inactive at once, and the
// slot can serve a new tween while the old node still waits in graveyard_.
void TweenWorld::FreeSlot(uint64_t id) {
    const auto index = static_cast<uint32_t>(id & 0xffffffffu);
    Slot& slot = slots_[index];
    slot.node = nullptr;
    // Generation 0 is reserved for ids that find nothing, so a wrap continues at 1.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(index);
}

// Recycles the children with their sequence; nested nodes do not enter graveyard_ themselves.
void TweenWorld::Release(TweenNode& node) {
    for (SequenceItem& item : node.items) {
        if (item.child) Release(*item.child);
    }
    // Read before Reset clears it, so the node returns to the list of its kind.
    const bool sequence = node.isSequence;
    node.Reset();
    (sequence ? freeSequences_ : freeTweeners_).push_back(&node);
}

void TweenWorld::Flush() {
    // rootsDirty_ is set when a root dies or moves into a sequence; without such a change there is
    // nothing to remove or recycle.
    if (flushing_ || (!rootsDirty_ && graveyard_.empty())) return;
    flushing_ = true;
    // Destroying a released callback may run user code that calls back in; keep it from flushing.
    ++depth_;
    std::vector<TweenNode*> released;
    do {
        // The root list goes first: a node must leave it before it is recycled.
        std::erase_if(roots_, [](const TweenNode* node) { return node->dead || !node->IsRoot(); });
        rootsDirty_ = false;
        // The swap leaves graveyard_ empty. Nodes killed by destructors that run during Release
        // collect there and are handled by another round of the loop.
        released.swap(graveyard_);
        for (TweenNode* node : released) Release(*node);
        released.clear();
    } while (!graveyard_.empty());
    // Hands the larger buffer back, so later kills can queue nodes without allocating again.
    if (graveyard_.capacity() < released.capacity()) graveyard_.swap(released);
    --depth_;
    flushing_ = false;
}

namespace {

const char* TweenerName(TweenerKind kind) {
    switch (kind) {
        case TweenerKind::Empty:
            return "empty";
        case TweenerKind::Float:
            return "float";
        case TweenerKind::Vec3:
            return "vec3";
        case TweenerKind::Path:
            return "path";
    }
    return "?";
}

nlohmann::ordered_json DescribeNode(const TweenNode& node) {
    nlohmann::ordered_json out{{"kind", node.isSequence ? "sequence" : TweenerName(node.tweener)},
                               {"duration", node.duration},
                               {"loops", node.loops},
                               {"loopType", static_cast<int>(node.loopType)},
                               {"delay", node.delay},
                               {"elapsedDelay", node.elapsedDelay},
                               {"position", node.position},
                               {"completedLoops", node.completedLoops},
                               {"ease", std::string(EaseName(node.ease))},
                               {"realTime", node.realTime},
                               {"playing", node.playing},
                               {"complete", node.complete},
                               {"started", node.started}};
    if (node.tweener == TweenerKind::Float) out["values"] = {node.fromF, node.toF};
    // For a path the last three numbers are not its target, since its targets are in offsets. With
    // a getter, the start values are placeholders until the tween has started.
    if (node.tweener == TweenerKind::Vec3 || node.tweener == TweenerKind::Path)
        out["values"] = {node.fromV.x, node.fromV.y, node.fromV.z, node.toV.x, node.toV.y, node.toV.z};
    if (node.isSequence) {
        auto items = nlohmann::ordered_json::array();
        for (const auto& item : node.items) {
            nlohmann::ordered_json entry{{"start", item.start}};
            if (item.child) entry["tween"] = DescribeNode(*item.child);
            items.push_back(std::move(entry));
        }
        out["items"] = std::move(items);
    }
    return out;
}

}  // namespace

nlohmann::ordered_json TweenWorld::Snapshot() const {
    auto out = nlohmann::ordered_json::array();
    // A node just added to a sequence stays in roots_ until the next Flush, so it is filtered out
    // here and shown under its sequence instead.
    for (const TweenNode* node : roots_)
        if (node && !node->dead && node->IsRoot()) out.push_back(DescribeNode(*node));
    return out;
}

void TweenWorld::SetCapacity(int tweens, int sequences) {
    const auto fill = [this](std::vector<TweenNode*>& pool, int count, bool sequence) {
        pool.reserve(static_cast<size_t>(std::max(count, 0)));
        // Counts free nodes, not existing ones: running tweens do not reduce how many are added.
        while (static_cast<int>(pool.size()) < count) {
            storage_.push_back(std::make_unique<TweenNode>());
            TweenNode* node = storage_.back().get();
            node->isSequence = sequence;
            if (sequence) node->items.reserve(8);
            pool.push_back(node);
        }
    };
    fill(freeTweeners_, tweens, false);
    fill(freeSequences_, sequences, true);
    // Slots, roots and graveyard entries are shared by both kinds of node, so they are sized for
    // the sum.
    const size_t total = static_cast<size_t>(std::max(tweens, 0) + std::max(sequences, 0));
    storage_.reserve(std::max(storage_.capacity(), total));
    slots_.reserve(std::max(slots_.capacity(), total));
    freeSlots_.reserve(std::max(freeSlots_.capacity(), total));
    roots_.reserve(std::max(roots_.capacity(), total));
    graveyard_.reserve(std::max(graveyard_.capacity(), total));
}

// ---------------------------------------------------------------- creation

uint64_t TweenWorld::CreateFloat(float from, float to, double duration, std::function<float()> getter,
                                 std::function<void(float)> setter) {
    TweenNode& node = NewNode(false);
    node.tweener = TweenerKind::Float;
    node.duration = Sanitize(duration);
    // Read before the getter is moved away below.
    node.fromGetter = static_cast<bool>(getter);
    node.fromF = from;
    node.toF = to;
    node.getF = std::move(getter);
    node.setF = std::move(setter);
    return node.id;
}

uint64_t TweenWorld::CreateVec3(Vec3 from, Vec3 to, double duration, std::function<Vec3()> getter,
                                std::function<void(Vec3)> setter) {
    TweenNode& node = NewNode(false);
    node.tweener = TweenerKind::Vec3;
    node.duration = Sanitize(duration);
    node.fromGetter = static_cast<bool>(getter);
    node.fromV = from;
    node.toV = to;
    node.getV = std::move(getter);
    node.setV = std::move(setter);
    return node.id;
}

uint64_t TweenWorld::CreatePath(const std::vector<Vec3>& offsets, const std::vector<float>& ends, double duration,
                                std::function<Vec3()> getter, std::function<void(Vec3)> setter) {
    TweenNode& node = NewNode(false);
    node.tweener = TweenerKind::Path;
    node.duration = Sanitize(duration);
    // Path offsets are relative to the value read at the start, so a getter is required.
    node.fromGetter = true;
    // Copies into the node's own buffers, so the caller can reuse its vectors for the next path.
    node.offsets.assign(offsets.begin(), offsets.end());
    node.ends.assign(ends.begin(), ends.end());
    node.getV = std::move(getter);
    node.setV = std::move(setter);
    return node.id;
}

uint64_t TweenWorld::CreateEmpty(double duration, TweenCallback finalAction) {
    TweenNode& node = NewNode(false);
    node.tweener = TweenerKind::Empty;
    node.ease = Ease::Linear;
    node.duration = Sanitize(duration);
    node.finalAction = std::move(finalAction);
    return node.id;
}

uint64_t TweenWorld::CreateSequence() {
    return NewNode(true).id;
}

// ---------------------------------------------------------------- callbacks

template <class Call>
bool TweenWorld::Guard(TweenNode& node, const char* what, Call&& call) {
    // Turns an exception from user code into a log entry and a false result, so one failing call
    // does not end the frame for other tweens. Callers decide what false means: a getter or setter
    // failure kills the tween, while a callback failure is ignored.
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        EngineLog::Error(fmt::format("Tween {}: {} threw: {}", Describe(node), what, e.what()));
    } catch (...) {
        EngineLog::Error(fmt::format("Tween {}: {} threw an unknown exception", Describe(node), what));
    }
    return false;
}

void TweenWorld::Fire(TweenNode& node, const TweenCallback& callback, const char* what) {
    if (!callback) return;
    // A copy: the callback may replace itself (OnComplete set again from inside OnComplete).
    const TweenCallback call = callback;
    Guard(node, what, call);
}

// ---------------------------------------------------------------- the frame

void TweenWorld::Update(double deltaTime, double unscaledDeltaTime) {
    // Also refused inside any other operation (a callback of Complete calling Update): the walk
    // would move tweens that operation is moving.
    if (depth_ > 0) {
        EngineLog::Warning("Tween: Update called from inside a tween callback; ignored");
        return;
    }
    OperationScope scope(*this);
    const double gameStep = Sanitize(deltaTime);
    const double realStep = Sanitize(unscaledDeltaTime);
    // Tweens created by callbacks during this walk wait for the next frame.
    const size_t count = roots_.size();
    // Nothing is removed from roots_ until the scope ends, so indexes below count stay valid even
    // when callbacks add or kill tweens.
    for (size_t i = 0; i < count; ++i) {
        TweenNode* node = roots_[i];
        if (node->dead || !node->IsRoot() || !node->playing || node->complete) continue;
        double step = node->realTime ? realStep : gameStep;
        if (!node->delayComplete) {
            node->elapsedDelay += step;
            if (node->elapsedDelay < node->delay - kEpsilon) continue;
            // The time left over after the delay is played at once. With delay 0.5 and frames of
            // 0.2, the third frame reaches 0.6 and starts the tween 0.1 in.
            step = std::max(0.0, node->elapsedDelay - node->delay);
            node->delayComplete = true;
        }
        // A zero step still passes for a tween that has not started, so its OnStart and first
        // value come even while game time stands still.
        if (node->started && step <= 0.0) continue;
        AdvanceRoot(*node, node->position + step, CallbackMode::All);
    }
}

// Moves a root and then settles its ending. If a callback killed, restarted or moved it meanwhile,
// the newer operation's result is left as it is.
void TweenWorld::AdvanceRoot(TweenNode& node, double to, CallbackMode mode) {
    const TweenAdvance context{&node, node.epoch};
    Advance(node, to, mode, context);
    if (context.Aborted() || !node.complete) return;
    if (node.autoKill) {
        KillNode(node);
    } else {
        // Kept at its end for a later Restart.
        node.playing = false;
    }
}

bool TweenWorld::Startup(TweenNode& node) {
    // Set before the getter runs, so a call back into this tween does not start it twice. It
    // survives a rewind, so a restarted tween reuses the start value read the first time.
    node.startupDone = true;
    if (node.isSequence) {
        node.locked = true;
        // Stable, so elements with the same start keep the order in which they were added.
        // RenderTimes depends on this sorting.
        std::stable_sort(node.items.begin(), node.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.start < b.start; });
        return true;
    }
    bool ok = true;
    if (node.fromGetter) {
        if (node.tweener == TweenerKind::Float) {
            ok = Guard(node, "getter", [&] { node.fromF = node.getF(); });
        } else if (node.tweener == TweenerKind::Vec3 || node.tweener == TweenerKind::Path) {
            ok = Guard(node, "getter", [&] { node.fromV = node.getV(); });
        }
    }
    if (!ok) KillNode(node);
    return ok;
}

bool TweenWorld::Apply(TweenNode& node, double progress) {
    const auto t = static_cast<float>(progress);
    bool ok = true;
    switch (node.tweener) {
        case TweenerKind::Empty:
            return true;
        case TweenerKind::Float:
            ok = Guard(node, "setter", [&] { node.setF(LerpExact(node.fromF, node.toF, EaseOf(node, t))); });
            break;
        case TweenerKind::Vec3:
            ok = Guard(node, "setter", [&] { node.setV(LerpExact(node.fromV, node.toV, EaseOf(node, t))); });
            break;
        case TweenerKind::Path:
            ok = Guard(node, "setter", [&] { node.setV(PathValue(node, t)); });
            break;
    }
    // A setter that throws usually writes to an object that is gone: stop the tween for good.
    if (!ok) KillNode(node);
    // False also when the setter killed this tween. The caller must then return without firing
    // callbacks.
    return ok && !node.dead;
}

// Brings a node at any depth to an absolute time in seconds, loops included and delay excluded.
// The context belongs to the outermost node and is passed down unchanged.
void TweenWorld::Advance(TweenNode& node, double to, CallbackMode mode, const TweenAdvance& context) {
    const double full = node.FullDuration();
    // Written as a negation so that NaN becomes 0 too.
    if (!(to > 0.0)) to = 0.0;
    // Snaps to the exact end: 0.9999999995 of a 1 s tween becomes 1, so the later tests against
    // the full duration succeed.
    if (to >= full - kEpsilon) to = full;
    if (!node.startupDone && !Startup(node)) return;
    // Going back fires no callbacks, and this also holds for children on the return half of a yoyo
    // sequence.
    if (to < node.position) {
        MoveBack(node, to, context);
        return;
    }
    if (!node.started) {
        // Set before the callback, so moving the tween from inside OnStart does not fire OnStart
        // again.
        node.started = true;
        if (mode != CallbackMode::None) {
            Fire(node, node.onStart, "OnStart");
            if (Stopped(node, context)) return;
        }
    }
    if (node.isSequence) {
        AdvanceSequence(node, to, mode, context);
    } else {
        AdvanceTweener(node, to, mode, context);
    }
}

void TweenWorld::AdvanceTweener(TweenNode& node, double to, CallbackMode mode, const TweenAdvance& context) {
    const LoopSample sample = SampleTweener(node, to);
    // Stored before the setter and callbacks run, so a query from them sees the new time.
    node.position = to;
    if (!Apply(node, sample.progress)) return;
    // One large step can finish several loops: with duration 0.5, moving from 0.4 to 1.6 finishes
    // three, and OnStepComplete fires three times.
    const int64_t steps = sample.completed - node.completedLoops;
    node.completedLoops = sample.completed;
    const bool done = to >= node.FullDuration();
    // True only on the step that reaches the end, so moving a completed tween to its end again
    // does not repeat OnComplete.
    const bool finishing = done && !node.complete;
    node.complete = done;
    if (mode == CallbackMode::None) return;

    Fire(node, node.onUpdate, "OnUpdate");
    if (Stopped(node, context)) return;
    for (int64_t i = 0; i < steps; ++i) {
        Fire(node, node.onStepComplete, "OnStepComplete");
        if (Stopped(node, context)) return;
    }
    if (!finishing) return;
    // Runs for Goto and Complete(false) on a top-level delayed call as well. Inside a sequence
    // those two move children silently, and it is not called.
    Fire(node, node.finalAction, "delayed call");
    if (Stopped(node, context)) return;
    Fire(node, node.onComplete, "OnComplete");
}

void TweenWorld::MoveBack(TweenNode& node, double to, const TweenAdvance& context) {
    node.complete = false;
    if (node.isSequence) {
        // A sequence does not step back directly. It returns to its start and replays silently up
        // to the wanted time, so the children's state does not depend on where it was before.
        ResetSequence(node, context);
        if (Stopped(node, context)) return;
        if (to > 0.0) {
            AdvanceSequence(node, to, CallbackMode::None, context);
        } else {
            // Back at the very start, the next play fires OnStart again.
            node.started = false;
        }
        return;
    }
    LoopSample sample = SampleTweener(node, to);
    if (node.duration <= 0.0) sample = {};  // rewound, an instant tween shows its start value
    node.position = to;
    node.completedLoops = sample.completed;
    if (!Apply(node, sample.progress)) return;
    if (to <= 0.0) node.started = false;
}

// Plays the timeline from its current loop and time to `to`, one loop at a time, so elements in
// loops crossed by a large step are played too. Callbacks of the sequence itself fire after the
// children have moved.
void TweenWorld::AdvanceSequence(TweenNode& node, double to, CallbackMode mode, const TweenAdvance& context) {
    // OwnOnly silences what lies inside the sequence, both placed callbacks and children, while
    // its own OnStepComplete, OnUpdate and OnComplete still fire.
    const CallbackMode inner = mode == CallbackMode::All ? CallbackMode::All : CallbackMode::None;
    const double duration = node.duration;
    const double full = node.FullDuration();
    int64_t steps = 0;
    if (duration <= 0.0) {
        // Without this, a completed instant sequence would run its callbacks at time 0 again.
        if (node.complete) return;
        node.loopStartPending = false;
        // The elements are rendered once, whatever the loop count; the loops show only in the
        // OnStepComplete calls.
        RenderTimes(node, 0.0, 0.0, true, inner, context);
        if (Stopped(node, context)) return;
        steps = node.FiniteLoops() - node.completedLoops;
        node.completedLoops = node.FiniteLoops();
        node.position = 0.0;
    } else {
        int64_t targetLoop = 0;
        double targetTime = 0.0;
        if (to >= full) {
            // The end belongs to the last loop, not to the start of another. With duration 2 and 3
            // loops, time 6 is loop 2 at 2, where a division would give loop 3 at 0.
            targetLoop = node.loops - 1;
            targetTime = duration;
        } else {
            targetLoop = static_cast<int64_t>(std::floor((to + kEpsilon) / duration));
            targetTime = std::clamp(to - static_cast<double>(targetLoop) * duration, 0.0, duration);
        }
        // With duration 1, moving from 0.5 to 2.3 finishes loops 0 and 1 here; the render after
        // the loop then plays loop 2 up to 0.3.
        while (node.curLoop < targetLoop) {
            RenderLoopSpan(node, duration, inner, context);
            if (Stopped(node, context)) return;
            ++node.curLoop;
            ++node.completedLoops;
            // The state already describes the start of the next loop when OnStepComplete runs.
            node.loopTime = 0.0;
            node.position = static_cast<double>(node.curLoop) * duration;
            if (mode != CallbackMode::None) {
                Fire(node, node.onStepComplete, "OnStepComplete");
                if (Stopped(node, context)) return;
            }
            // Restart brings the children back so they can play again. Yoyo leaves them at the
            // end, and the next loop moves the timeline back from there.
            if (node.loopType == LoopType::Restart) {
                RewindChildren(node, context);
                if (Stopped(node, context)) return;
                node.seqTime = 0.0;
                node.loopStartPending = true;
            }
        }
        RenderLoopSpan(node, targetTime, inner, context);
        if (Stopped(node, context)) return;
        node.position = to;
        if (to >= full) {
            // The loop above stops before the last loop, so its step is counted here. On an
            // already completed sequence this gives 0.
            steps = node.loops - node.completedLoops;
            node.completedLoops = node.loops;
        }
    }
    const bool done = to >= full;
    const bool finishing = done && !node.complete;
    node.complete = done;
    if (mode == CallbackMode::None) return;

    Fire(node, node.onUpdate, "OnUpdate");
    if (Stopped(node, context)) return;
    for (int64_t i = 0; i < steps; ++i) {
        Fire(node, node.onStepComplete, "OnStepComplete");
        if (Stopped(node, context)) return;
    }
    if (finishing) Fire(node, node.onComplete, "OnComplete");
}

// Converts the time within the current loop into a timeline time, applying direction and ease, and
// renders the stretch since the last one. The duration is above 0 here, since instant sequences do
// not come this way.
void TweenWorld::RenderLoopSpan(TweenNode& node, double loopTime, CallbackMode inner,
                                const TweenAdvance& context) {
    const double duration = node.duration;
    // Odd loops run backwards: with duration 4, loop time 1 in loop 1 is timeline time 3.
    const bool mirrored = node.loopType == LoopType::Yoyo && node.curLoop % 2 != 0;
    double time = mirrored ? duration - loopTime : loopTime;
    if (node.curve || node.ease != Ease::Linear) {
        const auto t = static_cast<float>(time / duration);
        // If the curve throws, this value stands and the timeline moves on linearly.
        float eased = t;
        Guard(node, "ease curve", [&] { eased = EaseOf(node, t); });
        // An ease that overshoots is held within the timeline. One that dips makes the time fall,
        // and RenderTimes then takes its backward branch.
        time = std::clamp(static_cast<double>(eased) * duration, 0.0, duration);
    }
    const bool inclusive = node.loopStartPending;
    node.loopStartPending = false;
    const double from = node.seqTime;
    // The state is set before the walk, so an operation started by a callback sees where it ends.
    node.loopTime = loopTime;
    node.seqTime = time;
    node.position = static_cast<double>(node.curLoop) * duration + loopTime;
    RenderTimes(node, from, time, inclusive, inner, context);
}

// Moves the elements from one timeline time to another. Callbacks fire when their time lies in the
// stretch; children get the timeline time minus their start.
void TweenWorld::RenderTimes(TweenNode& node, double from, double to, bool inclusive, CallbackMode inner,
                             const TweenAdvance& context) {
    auto& items = node.items;
    if (to >= from) {
        for (size_t i = 0; i < items.size(); ++i) {
            SequenceItem& item = items[i];
            // The items are sorted by start, so nothing after this one is due yet.
            if (item.start - kEpsilon > to) break;
            if (!item.child) {
                // The starting time is excluded unless inclusive is set. A callback at 1 s fires
                // on the step from 0.9 to 1, not again on the step from 1 to 1.1.
                if (!inclusive && item.start - kEpsilon <= from) continue;
                if (inner == CallbackMode::All) {
                    Guard(node, "sequence callback", item.callback);
                    if (Stopped(node, context)) return;
                }
                continue;
            }
            TweenNode& child = *item.child;
            // A child killed by its link leaves a gap; the other elements keep their times.
            if (child.dead) continue;
            const double childFull = child.FullDuration();
            // A child that starts at 2 and lasts 1 is at 0.25 when the timeline is at 2.25. From 3
            // onwards it is held at its end.
            double desired = std::max(0.0, to - item.start);
            if (desired >= childFull - kEpsilon) desired = childFull;
            // Spares finished children a setter call on later frames. The started test still lets
            // an instant child through once, although its position already equals its end.
            if (child.started && child.position == desired) continue;
            Advance(child, desired, inner, context);
            // Tests the sequence, not the child: a child that died on its own does not stop its
            // siblings.
            if (Stopped(node, context)) return;
        }
        return;
    }
    // Backwards (the return half of a yoyo loop): latest elements first.
    for (size_t i = items.size(); i-- > 0;) {
        SequenceItem& item = items[i];
        if (!item.child) {
            // Here the time being left is excluded and the one reached is included, so a callback
            // at the turning point of a yoyo loop does not fire twice.
            if (inner == CallbackMode::All && item.start >= to - kEpsilon && item.start < from - kEpsilon) {
                Guard(node, "sequence callback", item.callback);
                if (Stopped(node, context)) return;
            }
            continue;
        }
        TweenNode& child = *item.child;
        // A child that has not started has written nothing, so there is nothing to take back.
        if (child.dead || !child.startupDone) continue;
        const double childFull = child.FullDuration();
        double desired = std::clamp(to - item.start, 0.0, childFull);
        if (desired >= childFull - kEpsilon) desired = childFull;
        // Only children beyond their wanted time move, so the call below goes through MoveBack.
        if (child.position <= desired) continue;
        Advance(child, desired, inner, context);
        if (Stopped(node, context)) return;
    }
}

void TweenWorld::RewindChildren(TweenNode& node, const TweenAdvance& context) {
    // Latest first, so the earliest element's start state is the one left standing.
    for (size_t i = node.items.size(); i-- > 0;) {
        TweenNode* child = node.items[i].child;
        if (!child || child->dead || !child->startupDone) continue;
        MoveBack(*child, 0.0, context);
        if (Stopped(node, context)) return;
    }
}

void TweenWorld::ResetSequence(TweenNode& node, const TweenAdvance& context) {
    if (node.startupDone) RewindChildren(node, context);
    node.curLoop = 0;
    node.loopTime = 0.0;
    node.seqTime = 0.0;
    node.position = 0.0;
    node.completedLoops = 0;
    node.complete = false;
    // Callbacks at time 0 are due again on the next render.
    node.loopStartPending = true;
}

// ---------------------------------------------------------------- ending

void TweenWorld::KillNode(TweenNode& node) {
    // OnComplete and the code after it can both end the same node; this lets OnKill fire once.
    if (node.dead) return;
    node.dead = true;
    ++node.epoch;
    // Freed before OnKill runs, so inside that callback the handle is already inactive.
    FreeSlot(node.id);
    // A nested node was taken off the live count when it joined its sequence, and its memory is
    // released together with that sequence.
    if (node.IsRoot()) {
        --liveRoots_;
        graveyard_.push_back(&node);
        rootsDirty_ = true;
    }
    // A nested node stays in its sequence's list (skipped from now on) until the sequence goes.
    Fire(node, node.onKill, "OnKill");
    // The list cannot change during this loop: the sequence's id no longer finds it, so nothing
    // can be added.
    for (SequenceItem& item : node.items) {
        if (item.child) KillNode(*item.child);
    }
}

void TweenWorld::CompleteNode(TweenNode& node, bool withCallbacks) {
    if (node.dead || node.complete) return;
    // Makes an outer walk of the same tween stop when Complete is called from one of its
    // callbacks.
    ++node.epoch;
    node.delayComplete = true;
    if (node.loops < 0 && node.duration > 0.0) {
        // An endless tween ends with its current loop.
        const double loop = node.startupDone ? std::floor((node.position + kEpsilon) / node.duration) : 0.0;
        // With duration 2 and position 5, two loops are done, so the count becomes 3 and the tween
        // ends at 6. The setting is overwritten, and a later Restart plays that many loops.
        node.loops = static_cast<int>(std::min(loop + 1.0, static_cast<double>(INT_MAX)));
    }
    AdvanceRoot(node, node.FullDuration(), withCallbacks ? CallbackMode::All : CallbackMode::OwnOnly);
}

void TweenWorld::Kill(uint64_t id, bool complete) {
    TweenNode* node = FindRoot(id, "Kill");
    if (!node) return;
    OperationScope scope(*this);
    if (complete) CompleteNode(*node, true);
    // With auto-kill on, completing has usually killed the node already, and this call returns at
    // once. The scope keeps the pointer valid in between.
    KillNode(*node);
}

void TweenWorld::Complete(uint64_t id, bool withCallbacks) {
    TweenNode* node = FindRoot(id, "Complete");
    if (!node) return;
    OperationScope scope(*this);
    CompleteNode(*node, withCallbacks);
}

int TweenWorld::KillLinked(uint64_t link, bool complete) {
    if (link == 0) return 0;
    OperationScope scope(*this);
    // The kept list is taken for this call (a kill from a callback below gets an empty one) and
    // given back at the end.
    std::vector<std::pair<uint64_t, uint64_t>> found = std::move(killScratch_);  // serial, id
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    found.clear();
    // Returns the buffer on whichever way the function ends, unless a nested call has left one at
    // least as large.
    struct GiveBack {
        std::vector<std::pair<uint64_t, uint64_t>>& found;
        std::vector<std::pair<uint64_t, uint64_t>>& kept;
        ~GiveBack() {
            if (found.capacity() > kept.capacity()) kept = std::move(found);
        }
    } giveBack{found, killScratch_};
    // Collects ids before killing anything, because callbacks can create tweens and reallocate
    // slots_.
    for (const Slot& slot : slots_) {
        if (slot.node && slot.node->link == link) found.emplace_back(slot.node->serial, slot.node->id);
    }
    // Pairs compare by serial first, so tweens end in creation order, whatever slots they were
    // given.
    std::sort(found.begin(), found.end());
    int killed = 0;
    for (const auto& [serial, id] : found) {
        TweenNode* node = Find(id);
        if (!node) continue;  // went with a sequence killed before it
        if (node->IsRoot()) {
            if (complete) CompleteNode(*node, true);
        } else if (complete && !node->complete) {
            // Inside a sequence: show its end silently, then take it out of the timeline.
            TweenNode& root = node->Root();
            // The context is the root's, because the checks on the way down test whether the
            // outermost sequence was taken over.
            const TweenAdvance context{&root, root.epoch};
            Advance(*node, node->FullDuration(), CallbackMode::None, context);
        }
        KillNode(*node);
        ++killed;
    }
    return killed;
}

bool TweenWorld::IsTweening(uint64_t link) const {
    if (link == 0) return false;
    for (const Slot& slot : slots_) {
        TweenNode* node = slot.node;
        if (!node || node->link != link || node->complete) continue;
        const TweenNode& root = node->Root();
        // A child whose turn has not come yet and a root still in its delay count as playing.
        if (root.playing && !root.complete) return true;
    }
    return false;
}

void TweenWorld::KillAll(bool complete) {
    OperationScope scope(*this);
    // Tweens created by callbacks during this call are not in the list and survive it.
    std::vector<uint64_t> ids;
    ids.reserve(roots_.size());
    for (const TweenNode* node : roots_) {
        if (!node->dead && node->IsRoot()) ids.push_back(node->id);
    }
    for (uint64_t id : ids) {
        TweenNode* node = Find(id);
        // An earlier callback may have killed this one or put it into a sequence.
        if (!node || !node->IsRoot()) continue;
        if (complete) CompleteNode(*node, true);
        KillNode(*node);
    }
}

// ---------------------------------------------------------------- playback by id

bool TweenWorld::IsActive(uint64_t id) const {
    return Find(id) != nullptr;
}

bool TweenWorld::IsPlaying(uint64_t id) const {
    TweenNode* node = Find(id);
    if (!node || node->complete) return false;
    const TweenNode& root = node->Root();
    return root.playing && !root.complete;
}

bool TweenWorld::IsComplete(uint64_t id) const {
    const TweenNode* node = Find(id);
    return node && node->complete;
}

bool TweenWorld::IsNested(uint64_t id) const {
    const TweenNode* node = Find(id);
    return node && !node->IsRoot();
}

double TweenWorld::Duration(uint64_t id, bool includeLoops) const {
    const TweenNode* node = Find(id);
    if (!node) return 0.0;
    return includeLoops ? node->FullDuration() : node->duration;
}

double TweenWorld::Elapsed(uint64_t id, bool includeLoops) const {
    const TweenNode* node = Find(id);
    if (!node) return 0.0;
    if (includeLoops) return node->position;
    if (node->duration <= 0.0) return 0.0;
    // At the end of the last loop the calculation below would give 0 instead of a full loop:
    // position 6 with duration 2 is exactly three loops.
    if (node->complete) return node->duration;
    const double loop = std::floor((node->position + kEpsilon) / node->duration);
    return std::max(0.0, node->position - loop * node->duration);
}

int TweenWorld::CompletedLoops(uint64_t id) const {
    const TweenNode* node = Find(id);
    if (!node) return 0;
    return static_cast<int>(std::min<int64_t>(node->completedLoops, INT_MAX));
}

void TweenWorld::Pause(uint64_t id) {
    // The epoch stays the same, so a step in progress finishes; the next Update skips the tween.
    if (TweenNode* node = FindRoot(id, "Pause")) node->playing = false;
}

void TweenWorld::Play(uint64_t id) {
    TweenNode* node = FindRoot(id, "Play");
    if (node && !node->complete) node->playing = true;
}

void TweenWorld::Rewind(uint64_t id, bool includeDelay, bool play) {
    TweenNode* node = FindRoot(id, play ? "Restart" : "Rewind");
    if (!node) return;
    OperationScope scope(*this);
    // Raised before the context is taken, so an outer walk of this tween stops while the move
    // below counts as current.
    ++node->epoch;
    if (node->startupDone) {
        const TweenAdvance context{node, node->epoch};
        MoveBack(*node, 0.0, context);
        // A setter called while moving back may have killed or restarted the tween; that result
        // stands.
        if (context.Aborted()) return;
    }
    node->position = 0.0;
    node->completedLoops = 0;
    node->complete = false;
    node->started = false;
    // Without the delay its state is kept, so a delay already served is not waited for again.
    if (includeDelay) {
        node->elapsedDelay = 0.0;
        node->delayComplete = false;
    }
    node->playing = play;
}

void TweenWorld::Goto(uint64_t id, double position, bool andPlay) {
    TweenNode* node = FindRoot(id, "Goto");
    if (!node) return;
    OperationScope scope(*this);
    ++node->epoch;
    node->delayComplete = true;
    const uint64_t epoch = node->epoch;
    AdvanceRoot(*node, Sanitize(position), CallbackMode::OwnOnly);
    // Applies andPlay only if the tween is short of its end and no callback has taken it over.
    // Reaching the end is settled by AdvanceRoot.
    if (!node->dead && node->epoch == epoch && !node->complete) node->playing = andPlay;
}

// ---------------------------------------------------------------- settings by id

void TweenWorld::SetEase(uint64_t id, Ease ease) {
    if (TweenNode* node = Find(id)) {
        node->ease = ease;
        node->curve = nullptr;
    }
}

void TweenWorld::SetEase(uint64_t id, EaseFunction curve) {
    if (TweenNode* node = Find(id)) node->curve = std::move(curve);
}

void TweenWorld::SetDelay(uint64_t id, double seconds) {
    // Refused on a nested tween, because its delay has already been turned into its start on the
    // timeline.
    if (TweenNode* node = FindRoot(id, "SetDelay")) node->delay = Sanitize(seconds);
}

void TweenWorld::SetLoops(uint64_t id, int count, LoopType type) {
    TweenNode* node = FindRoot(id, "SetLoops");
    if (!node) return;
    // 0 plays once, and negative counts become the single endless value -1. Nested tweens are
    // refused because their length is already part of the sequence's duration.
    node->loops = count == 0 ? 1 : (count < 0 ? -1 : count);
    node->loopType = type;
}

void TweenWorld::SetUpdate(uint64_t id, bool realTime) {
    if (TweenNode* node = Find(id)) node->realTime = realTime;
}

void TweenWorld::SetLink(uint64_t id, uint64_t link) {
    if (TweenNode* node = Find(id)) node->link = link;
}

void TweenWorld::SetAutoKill(uint64_t id, bool autoKill) {
    if (TweenNode* node = Find(id)) node->autoKill = autoKill;
}

void TweenWorld::SetCallback(uint64_t id, TweenCallbackKind kind, TweenCallback callback) {
    TweenNode* node = Find(id);
    if (!node) return;
    switch (kind) {
        case TweenCallbackKind::Start:
            node->onStart = std::move(callback);
            break;
        case TweenCallbackKind::Update:
            node->onUpdate = std::move(callback);
            break;
        case TweenCallbackKind::StepComplete:
            node->onStepComplete = std::move(callback);
            break;
        case TweenCallbackKind::Complete:
            node->onComplete = std::move(callback);
            break;
        case TweenCallbackKind::Kill:
            node->onKill = std::move(callback);
            break;
    }
}

// ---------------------------------------------------------------- sequence building

void TweenWorld::Shift(TweenNode& sequence, double seconds) {
    // Makes room at the front. lastInsert moves too, so a later Join still lines up with the same
    // element.
    for (SequenceItem& item : sequence.items) item.start += seconds;
    sequence.duration += seconds;
    sequence.lastInsert += seconds;
}

void TweenWorld::AddToSequence(uint64_t sequenceId, uint64_t tweenId, TweenPlacement placement,
                               double atPosition) {
    TweenNode* sequence = FindBuildableSequence(sequenceId);
    if (!sequence) return;
    TweenNode* child = Find(tweenId);
    if (!child) {
        EngineLog::Warning(
            fmt::format("Tween: {} was given a tween that is not active", Describe(*sequence)));
        return;
    }
    if (child == sequence || !child->IsRoot() || child->startupDone) {
        EngineLog::Warning(
            fmt::format("Tween: {} cannot take {}: it is nested, started or the sequence itself",
                        Describe(*sequence), Describe(*child)));
        return;
    }
    // Inside a timeline everything has an end, and the delay turns into the insertion offset.
    if (child->loops < 0) child->loops = 1;
    const double offset = child->delay;
    // Taken after endless loops were reduced to one, so it is finite.
    const double childFull = child->FullDuration();
    child->parent = sequence;
    child->delay = 0.0;
    child->elapsedDelay = 0.0;
    child->delayComplete = true;
    child->playing = true;
    child->locked = true;
    // The node stops counting as a root now but leaves roots_ at the next Flush, because an Update
    // may be walking that list.
    --liveRoots_;
    rootsDirty_ = true;

    double start = 0.0;
    switch (placement) {
        case TweenPlacement::Append:
            // With a sequence 2 s long, a child with delay 0.5 and duration 1 starts at 2.5 and
            // extends the sequence to 3.5.
            start = sequence->duration + offset;
            break;
        case TweenPlacement::Join:
            start = sequence->lastInsert + offset;
            break;
        case TweenPlacement::Insert:
            start = Sanitize(atPosition) + offset;
            break;
        case TweenPlacement::Prepend:
            // The existing elements move by delay plus length: a child with delay 0.5 and duration
            // 1 shifts them by 1.5 and itself starts at 0.5.
            Shift(*sequence, offset + childFull);
            start = offset;
            break;
    }
    sequence->lastInsert = start;
    // A child that ends within the existing timeline does not lengthen it.
    sequence->duration = std::max(sequence->duration, start + childFull);
    sequence->items.push_back({start, child, {}});
}

void TweenWorld::AddCallback(uint64_t sequenceId, TweenPlacement placement, double atPosition,
                             TweenCallback callback) {
    TweenNode* sequence = FindBuildableSequence(sequenceId);
    if (!sequence || !callback) return;
    // Prepend keeps this 0. Among elements at the same time, the one added first runs first.
    double time = 0.0;
    if (placement == TweenPlacement::Append) {
        time = sequence->duration;
    } else if (placement == TweenPlacement::Insert) {
        time = Sanitize(atPosition);
    }
    // A callback beyond the current end extends the timeline, so the playhead can reach it.
    sequence->duration = std::max(sequence->duration, time);
    sequence->items.push_back({time, nullptr, std::move(callback)});
}

void TweenWorld::AddInterval(uint64_t sequenceId, TweenPlacement placement, double seconds) {
    TweenNode* sequence = FindBuildableSequence(sequenceId);
    if (!sequence) return;
    const double length = Sanitize(seconds);
    // An interval adds no item; it changes the length and, when prepended, the starts of the
    // existing elements.
    if (placement == TweenPlacement::Prepend) {
        Shift(*sequence, length);
    } else {
        sequence->duration += length;
    }
}

}  // namespace archipel::engine::detail
