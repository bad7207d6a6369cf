/*
 * Runs a tree of scenes, objects and components frame by frame, and builds that tree from JSON
 * documents. Building registers each object under an id, keeps it marked as constructing and
 * attaches it; only then does ActivateTree run Awake and OnEnable. Step then drives a frame: clock
 * and gestures, Start, Update, routines, tweens, LateUpdate, and finally the queued destructions.
 * Hooks may change the tree at almost any point, so the walks go by index or by snapshot, removed
 * components leave null slots until a later cleanup, and pointers are checked by id before use.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include <fmt/format.h>

#include "engine/DataFolder.h"
#include "engine/Gestures.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Navigation.h"
#include "engine/Physics.h"
#include "engine/RoutineScheduler.h"
#include "engine/SpriteRenderer.h"
#include "engine/TweenEngine.h"

namespace archipel::engine {

namespace {
// The engine constructed last. Its destructor clears this only if it still points to that same
// engine.
Engine* g_current = nullptr;

// The list is built on first use, so a reset registered while another file's statics are
// initialised finds it ready whatever the initialisation order.
std::vector<std::function<void()>>& StaticResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

std::mutex& StaticResetsMutex() {
    static std::mutex mutex;
    return mutex;
}

// The keys of an object document that the engine reads itself.
struct ObjectFields {
    std::string name = "Object";
    bool active = true;
    std::string tag;
    std::string layer;
    Vec3 position;
    // Scale starts at one on each axis, because LossyScale multiplies down the tree and a zero
    // would flatten everything below.
    Vec3 scale{1.f, 1.f, 1.f};

    // One list pairs each JSON key with its member. BuildObject hands the struct to the reader's
    // ReadObject, so a new key is added here and as a member above.
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("active", active);
        v("tag", tag);
        v("layer", layer);
        v("position", position);
        v("scale", scale);
    }
};
}  // namespace

// ---------------------------------------------------------------- Transform, Component, GameObject

Vec3 Transform::Position() const {
    // The position is found by climbing to the root: the local position is stretched by the
    // parent's total scale and added to the parent's world position. With a parent at x = 10 and
    // scale 2, a local x of 3 gives 10 + 3 * 2 = 16. Nothing is cached, so each call walks the
    // whole chain.
    const GameObject* parent = owner_.Parent();
    if (!parent) return localPosition;
    Vec3 scale = parent->transform().LossyScale();
    Vec3 local{localPosition.x * scale.x, localPosition.y * scale.y, localPosition.z * scale.z};
    return parent->transform().Position() + local;
}

// The inverse of Position: it subtracts the parent's origin and divides by its total scale. For
// the parent at x = 10 with scale 2, a world x of 16 is stored as a local 3.
void Transform::SetPosition(const Vec3& world) {
    const GameObject* parent = owner_.Parent();
    if (!parent) {
        localPosition = world;
        return;
    }
    Vec3 origin = parent->transform().Position();
    Vec3 scale = parent->transform().LossyScale();
    Vec3 d = world - origin;
    // An axis the parents scale to zero cannot be divided by. The local value becomes 0 there, and
    // the object sits at the parent's coordinate on that axis whatever was asked for.
    localPosition = {scale.x != 0 ? d.x / scale.x : 0.f, scale.y != 0 ? d.y / scale.y : 0.f,
                     scale.z != 0 ? d.z / scale.z : 0.f};
}

// The product of the local scales from the root down to this object: scales 2, 3 and 0.5 on one
// axis give 3.
Vec3 Transform::LossyScale() const {
    const GameObject* parent = owner_.Parent();
    if (!parent) return localScale;
    Vec3 p = parent->transform().LossyScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

Component::~Component() = default;

// owner_ is set by GameObject::Attach. These accessors dereference it unchecked, so a component
// must not use them in its constructor or in Load, which BuildObject calls before attaching.
Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}
const std::string& Component::name() const {
    return owner_->Name();
}

void Component::Load(const nlohmann::json& fields) {
    // The engine names the file and the component's place when it reports the error.
    FieldReader reader({}, FieldReader::Lists::Replace, FieldReader::Keys::Strict);
    // The reader above was given an empty origin. BuildObject recognises that in a FieldError and
    // puts the file name and the component's pointer in front of the message.
    ReadFields(reader, fields);
}

// The base version has no fields of its own to read. It lets "type" through because BuildObject
// reads that key itself to choose the class.
void Component::ReadFields(FieldReader& reader, const nlohmann::json& fields) {
    reader.CheckKeys(fields, {}, {"type"});
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

// The flag is recorded in every case, but the hooks run only for a component on a live, active
// object. Otherwise ActivateTree reads the flag later, when the object wakes or is switched on.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || owner_->constructing_ || !owner_->ActiveInHierarchy() || destroyed_) return;
    if (enabled)
        engine().EnableComponent(*this);
    else
        engine().DisableComponent(*this);
}

// The routine is filed under this component's instance id. That is the key StopAllRoutines,
// DisableComponent and the destroy code use to find it again.
RoutineHandle Component::StartRoutine(Routine routine) {
    return engine().Routines().Start(std::move(routine), InstanceId(), name());
}

void Component::StopRoutine(const RoutineHandle& handle) {
    engine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    engine().Routines().StopAll(InstanceId());
}

// The constructor gives the object neither an id nor a place in a scene. CreateObject and
// BuildObject call Register straight afterwards and attach it later.
GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// One inactive ancestor is enough to make the whole branch inactive. destroyed_ is tested on this
// object alone, as RunDestroyHooks sets it on each object of the tree in turn.
bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return !destroyed_;
}

// The flag changes before the tree walk, so hooks that ask for the active state get the new one.
// Under an inactive parent the effective state stays the same, and no hooks run.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    activeSelf_ = active;
    if (!parentActive || constructing_ || destroyed_) return;
    if (active)
        engine_->ActivateTree(*this);
    else
        engine_->DeactivateTree(*this);
}

// A null parent makes the object a root of the scene it is already in. Local position and scale
// are kept, so the world position changes with the new parent: local x = 3 lands at 16 under a
// parent at 10 with scale 2, and at 3 as a root.
void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The state is compared before and after the move, since only a change in it calls for hooks.
    // Those run once the object is attached, so they see the new parent and scene.
    const bool wasActive = ActiveInHierarchy();
    Scene* scene = parent ? parent->scene_ : scene_;
    auto owned = engine_->DetachObject(*this);
    engine_->AttachObject(std::move(owned), parent, scene);
    const bool isActive = ActiveInHierarchy();
    if (wasActive && !isActive) engine_->DeactivateTree(*this);
    if (!wasActive && isActive) engine_->ActivateTree(*this);
}

// The path is matched one level at a time from the direct children, and inactive objects are found
// too. When the rest of the path fails under one child, the search goes on with the next of the
// same name: "Panel/Close" is found in a second "Panel" if the first has no "Close".
GameObject* GameObject::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->Name() != head || child->destroyed_) continue;
        if (slash == std::string_view::npos) return child.get();
        if (auto* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// The owner is set and the component stored before the engine hears of it, because
// OnComponentAttached reads owner_ and may run Awake and OnEnable before this returns.
Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.owner_ = this;
    components_.push_back(std::move(component));
    engine_->Register(ref);
    engine_->OnComponentAttached(ref);
    return ref;
}

// The same path rules as GameObject::Find, with the scene's roots as the first level.
GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != head || root->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return root.get();
        if (auto* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------- Engine

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      clock_(options_.clock),
      prefs_(options_.dataFolder.empty() ? Prefs() : Prefs(options_.dataFolder / "prefs.json")),
      platform_(Platform::Local(options_.dataFolder, options_.contentFolder.empty()
                                                         ? std::filesystem::path()
                                                         : options_.contentFolder / "store.json")),
      routines_(std::make_unique<RoutineScheduler>()),
      tweens_(std::make_unique<TweenEngine>()),
      physics_(std::make_unique<PhysicsWorld>()),
      navigation_(std::make_unique<NavigationWorld>()),
      gestures_(std::make_unique<engine::Gestures>()) {
    if (options_.createEventSystem) eventSystem_ = std::make_unique<UIEventSystem>();
    // Content can name a component type in "type" only once it is registered, so the built-in
    // types go in before any scene can be loaded.
    factory_.Register<Collider>();
    factory_.Register<SpriteRenderer>();
    factory_.Register<WayPoint>();
    factory_.Register<PathFollower>();
    g_current = this;
}

Engine::~Engine() {
    // Scenes go in reverse order of loading; the objects see their usual disable and destroy hooks.
    while (!scenes_.empty()) UnloadScene(scenes_.back()->Name());
    // The routines and tweens outlive the scenes, because disabling and destroying components
    // calls into both.
    routines_.reset();
    tweens_.reset();
    std::vector<std::function<void()>> resets;
    {
        std::lock_guard lock(StaticResetsMutex());
        // The list is copied under the lock and run without it, so a reset that calls
        // AddStaticReset does not deadlock on the mutex. The list itself is kept, and the same
        // resets run again when a later engine ends.
        resets = StaticResets();
    }
    for (auto& reset : resets) reset();
    // A newer engine may have become the current one meanwhile; it must stay so.
    if (g_current == this) g_current = nullptr;
}

// Zero or negative sizes, such as those of a minimised window, become 1, so neither side is ever
// stored as 0.
void Engine::SetScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
    gestures_->SetScreenHeight(static_cast<float>(screenHeight_));
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::AddStaticReset(std::function<void()> reset) {
    std::lock_guard lock(StaticResetsMutex());
    StaticResets().push_back(std::move(reset));
}

// The owner is checked first because name() would dereference it. `what` may be null when there is
// no message, and the line then ends after the object's name.
void Engine::LogHookException(const Component& component, const char* hook, const char* what) {
    const std::string owner = component.owner_ ? component.name() : std::string("?");
    if (what)
        EngineLog::Error(fmt::format("Exception in {}.{} of '{}': {}", component.TypeName(), hook, owner, what));
    else
        EngineLog::Error(fmt::format("Exception in {}.{} of '{}'", component.TypeName(), hook, owner));
}

void Engine::Register(Object& object) {
    // One counter for the whole process: an id outlives its engine in references and handles, so
    // no later engine may hand it out again.
    static std::atomic<uint64_t> nextInstanceId{1};
    // Ids start at 1, so 0 belongs to no object and StartComponents can begin its search from it.
    // Relaxed ordering is enough, as only the uniqueness of the number matters.
    object.instanceId_ = nextInstanceId.fetch_add(1, std::memory_order_relaxed);
    objects_[object.instanceId_] = &object;
}

void Engine::Unregister(Object& object) {
    objects_.erase(object.instanceId_);
}

// On an object still being built, the component is only listed here; ActivateTree wakes it once
// the whole tree is in place.
void Engine::OnComponentAttached(Component& component) {
    components_.push_back(&component);
    GameObject& owner = *component.owner_;
    if (owner.constructing_ || !owner.ActiveInHierarchy()) return;
    WakeComponent(component);
    // Everything is tested again because Awake may just have disabled the component or switched
    // its object off.
    if (component.enabled_ && !component.destroyed_ && owner.ActiveInHierarchy()) EnableComponent(component);
}

void Engine::WakeComponent(Component& component) {
    if (component.awoken_) return;
    // Set before the hook runs, so an Awake that toggles its own object does not get a second
    // Awake from the nested walk.
    component.awoken_ = true;
    Guard(component, "Awake", [&] { component.Awake(); });
}

// enableCalled_ pairs the hooks: a second OnEnable cannot come before an OnDisable, however many
// paths lead here.
void Engine::EnableComponent(Component& component) {
    if (component.enableCalled_ || component.destroyed_) return;
    // The flag and the starting_ entry are in place before the hook. If OnEnable disables the
    // component, DisableComponent then finds both and undoes them.
    component.enableCalled_ = true;
    // Only an enabled component can start: the frame looks for starters among these.
    if (!component.started_) starting_.emplace(component.InstanceId(), &component);
    Guard(component, "OnEnable", [&] { component.OnEnable(); });
}

void Engine::DisableComponent(Component& component) {
    // Without an earlier OnEnable there is nothing to undo. A component disabled in its own Awake
    // therefore gets neither hook.
    if (!component.enableCalled_) return;
    component.enableCalled_ = false;
    // It waits for its next OnEnable (windows prewarmed and put away wait for a long time).
    if (!component.started_) starting_.erase(component.InstanceId());
    // The routines are stopped after the hook, so one that OnDisable itself starts is stopped as
    // well.
    Guard(component, "OnDisable", [&] { component.OnDisable(); });
    // Routines of a component stop when it is disabled, as they do when its object deactivates.
    if (routines_) routines_->StopAll(component.InstanceId());
}

namespace {
// Tree walks run hooks, which may add, move or destroy objects, so each walk goes over a snapshot
// of its object's components and children, checked by id. The snapshots of nested walks share one
// stack that keeps its storage, so switching objects on and off allocates nothing.
std::vector<std::pair<uint64_t, Object*>>& WalkStack() {
    // One stack serves the whole process without a lock, so tree walks must all run on one thread.
    static std::vector<std::pair<uint64_t, Object*>> stack;
    return stack;
}

// One walk's part of the stack: taken off again when the walk ends.
template <class T>
class Snapshot {
public:
    template <class List>
    explicit Snapshot(const List& list) : begin_(WalkStack().size()) {
        auto& stack = WalkStack();
        // The id is stored beside the pointer so that a walk can ask whether the item still lives
        // before it touches the pointer.
        for (const auto& item : list) stack.emplace_back(item->InstanceId(), item.get());
        end_ = stack.size();
    }
    // Walks nest, so the newest snapshot ends first and cutting back to begin_ removes just its
    // own entries. If an outer walk holds entries 0 to 2 and a nested one adds 3 and 4, the nested
    // one ends by shrinking the stack to 3. Shrinking a vector keeps its capacity.
    ~Snapshot() { WalkStack().resize(begin_); }
    // A copy would cut the stack a second time, possibly below the entries of a walk still
    // running.
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    size_t Size() const { return end_ - begin_; }
    // By value: nested walks may grow the stack meanwhile.
    std::pair<uint64_t, T*> operator[](size_t i) const {
        const auto& entry = WalkStack()[begin_ + i];
        return {entry.first, static_cast<T*>(entry.second)};
    }

private:
    size_t begin_;
    size_t end_ = 0;
};
}  // namespace

void Engine::ActivateTree(GameObject& object) {
    // Awake and OnEnable run per object, parents first; each sees its own hierarchy already active.
    if (!object.activeSelf_ || object.destroyed_) return;
    // The id is kept apart because hooks may free the object, after which not even its id could be
    // read from it.
    const uint64_t objectId = object.InstanceId();
    {
        // The inner block ends this snapshot before the children's begins, so the recursion does
        // not pile up component entries of every level.
        const Snapshot<Component> components(object.components_);
        for (size_t i = 0; i < components.Size(); ++i) {
            const auto [id, c] = components[i];
            // IsAlive has to come first, as the pointer may dangle. The owner is only compared by
            // address, which is harmless even if the object is gone.
            if (!IsAlive(id) || c->destroyed_ || c->owner_ != &object) continue;
            WakeComponent(*c);
            // Awake may have disabled the component or deactivated the object. A component that is
            // still alive also means its owner still exists and can be asked.
            if (IsAlive(id) && c->enabled_ && object.ActiveInHierarchy()) EnableComponent(*c);
        }
    }
    if (!IsAlive(objectId)) return;
    const Snapshot<GameObject> children(object.children_);
    for (size_t i = 0; i < children.Size(); ++i) {
        const auto [id, child] = children[i];
        // A child that a hook moved elsewhere is left to its new parent. The loop also stops
        // having effect as soon as a hook deactivates this object.
        if (IsAlive(id) && child->parent_ == &object && object.ActiveInHierarchy()) ActivateTree(*child);
    }
}

// Inactive children are walked as well. DisableComponent does nothing for components that had no
// OnEnable, so no hook runs twice.
void Engine::DeactivateTree(GameObject& object) {
    {
        const Snapshot<Component> components(object.components_);
        for (size_t i = 0; i < components.Size(); ++i) {
            const auto [id, c] = components[i];
            if (IsAlive(id)) DisableComponent(*c);
        }
    }
    const Snapshot<GameObject> children(object.children_);
    for (size_t i = 0; i < children.Size(); ++i) {
        const auto [id, child] = children[i];
        if (IsAlive(id)) DeactivateTree(*child);
    }
}

void Engine::ForEachComponent(const std::function<void(Component&)>& call) {
    // The count is fixed before the loop and the items are reached by index, because a call may
    // add components and make the vector reallocate. Those added are not visited in this round.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && !c->destroyed_) call(*c);
    }
}

// Slots are set to null instead of erased, since Step or ForEachComponent may be in the middle of
// these lists and their indexes must hold. The component is neither unregistered nor freed here;
// the callers do that.
void Engine::ForgetComponent(Component& component) {
    auto forget = [&](std::vector<Component*>& list) {
        auto it = std::find(list.begin(), list.end(), &component);
        if (it != list.end()) *it = nullptr;
    };
    forget(components_);
    forget(updaters_);
    forget(lateUpdaters_);
    forget(startedThisFrame_);
    starting_.erase(component.InstanceId());
    // These flags ask for the null slots to be removed later: components_ at the end of Step, the
    // hook lists in the next SyncHookLists.
    componentsDirty_ = hookListsDirty_ = true;
}

void Engine::StartComponents() {
    // Start runs before a component's first Update, in creation order, also for components
    // created during Start; one that comes before the point reached waits for the next frame.
    uint64_t reached = 0;
    // The place is looked up again by id on each round, as Start may add or remove entries and
    // leave an iterator invalid. With 5 and 9 waiting, a component 12 created by 5 still starts in
    // this pass, while 7 enabled by the Start of 9 waits a frame.
    for (auto it = starting_.upper_bound(reached); it != starting_.end(); it = starting_.upper_bound(reached)) {
        reached = it->first;
        Component* c = it->second;
        if (c->started_) {
            starting_.erase(it);
            continue;
        }
        // An entry that cannot start yet stays in the map and is looked at again next frame.
        if (!c->IsActiveAndEnabled()) continue;
        // The entry goes and started_ is set before the hook, so a Start that disables and enables
        // its component does not queue it again.
        starting_.erase(it);
        c->started_ = true;
        startedThisFrame_.push_back(c);
        hookListsDirty_ = true;
        Guard(*c, "Start", [&] { c->Start(); });
    }
}

void Engine::SyncHookLists() {
    if (!hookListsDirty_) return;
    hookListsDirty_ = false;
    auto byCreation = [](const Component* a, const Component* b) { return a->InstanceId() < b->InstanceId(); };
    // Drops the null slots and the components whose `empty` flag is set, then merges in those
    // started since the last sync. The old part is already in id order, so only the new tail is
    // sorted: 2, 8 joined by 5, 3 becomes 2, 8, 3, 5 and merges to 2, 3, 5, 8.
    auto sync = [&](std::vector<Component*>& list, bool Component::*empty) {
        std::erase_if(list, [&](const Component* c) { return !c || c->*empty; });
        const auto joined = static_cast<std::ptrdiff_t>(list.size());
        for (Component* c : startedThisFrame_)
            if (c && !(c->*empty)) list.push_back(c);
        std::sort(list.begin() + joined, list.end(), byCreation);
        std::inplace_merge(list.begin(), list.begin() + joined, list.end(), byCreation);
    };
    sync(updaters_, &Component::noUpdate_);
    sync(lateUpdaters_, &Component::noLateUpdate_);
    // Cleared only after both lists have taken their newcomers from it.
    startedThisFrame_.clear();
}

void Engine::Step(double realSeconds) {
    // Written as a negated comparison so that NaN is caught along with negative values; infinity
    // is left to isfinite. Such a frame still runs, with no time passing.
    if (!(realSeconds >= 0) || !std::isfinite(realSeconds)) realSeconds = 0;
    inFrame_ = true;
    time_.unscaledDeltaTime = realSeconds;
    // Pause and time scale touch only the scaled time. For a real 0.02 s at scale 0.5, deltaTime
    // is 0.01 and unscaledDeltaTime 0.02; when paused they are 0 and 0.02.
    time_.deltaTime = time_.paused ? 0.0 : realSeconds * time_.timeScale;
    time_.realTime += realSeconds;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    if (clock_.IsFrozen() && options_.clockFollowsFrames && realSeconds > 0) clock_.Advance(realSeconds);
    gestures_->Update(realSeconds);

    // Start comes before the sync, so a component that starts now also gets its first Update in
    // this frame.
    StartComponents();
    SyncHookLists();
    // Components added during Update wait for the next frame (they have not started).
    const size_t updaters = updaters_.size();
    for (size_t i = 0; i < updaters; ++i) {
        Component* c = updaters_[i];
        if (!c || !c->IsActiveAndEnabled()) continue;
        Guard(*c, "Update", [&] { c->Update(); });
        // A component destroyed by its own hook is gone: its slot was cleared.
        if (updaters_[i] == c && c->noUpdate_) hookListsDirty_ = true;
    }
    // Routines take the absolute times, tweens the steps. Both run between the two hook loops, so
    // LateUpdate sees what they changed in this frame.
    routines_->Tick(time_.time, time_.realTime);
    tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
    const size_t lateUpdaters = lateUpdaters_.size();
    for (size_t i = 0; i < lateUpdaters; ++i) {
        Component* c = lateUpdaters_[i];
        if (!c || !c->IsActiveAndEnabled()) continue;
        Guard(*c, "LateUpdate", [&] { c->LateUpdate(); });
        if (lateUpdaters_[i] == c && c->noLateUpdate_) hookListsDirty_ = true;
    }
    inFrame_ = false;
    // Destruction waits until the loops above are done. It also comes before the cleanup of
    // components_, which removes the null slots it leaves.
    FlushDestroyed();
    if (componentsDirty_) {
        componentsDirty_ = false;
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    }
}

int64_t Engine::Advance(double seconds, double fps) {
    if (!(fps > 0) || !std::isfinite(fps)) fps = 60.0;
    if (!(seconds > 0) || !std::isfinite(seconds)) return 0;
    // The time is rounded to whole frames of equal length: 0.5 s at 60 fps gives 30 steps, 1.01 s
    // gives 61, and 0.001 s gives none.
    const auto frames = static_cast<int64_t>(std::llround(seconds * fps));
    const double dt = 1.0 / fps;
    for (int64_t i = 0; i < frames; ++i) Step(dt);
    return frames;
}

void Engine::SetApplicationPaused(bool paused) {
    if (time_.paused == paused) return;
    time_.paused = paused;
    ForEachComponent([&](Component& c) {
        if (c.awoken_) Guard(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    });
    // Saved after the hooks, so that preferences they write are included. Resuming saves nothing.
    if (paused) prefs_.Save();
}

void Engine::Quit() {
    if (quit_) return;
    // Set before the hooks, so an OnApplicationQuit that calls Quit again does not start a second
    // round.
    quit_ = true;
    ForEachComponent([&](Component& c) {
        if (c.awoken_) Guard(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); });
    });
    prefs_.Save();
}

Scene& Engine::CreateScene(const std::string& name) {
    // Scene names are unique: asking for an existing one returns it with its objects.
    if (auto* existing = GetScene(name)) return *existing;
    scenes_.push_back(std::make_unique<Scene>(name));
    if (!activeScene_) activeScene_ = scenes_.back().get();
    return *scenes_.back();
}

Scene* Engine::GetScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> Engine::Scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene& Engine::ActiveScene() {
    if (!activeScene_) return CreateScene("Main");
    return *activeScene_;
}

// An unknown name leaves the active scene as it is.
void Engine::SetActiveScene(const std::string& name) {
    if (auto* s = GetScene(name)) activeScene_ = s;
}

std::optional<std::string> Engine::LoadScene(const std::string& name) {
    // A separator or ".." could lead the path out of the scenes folder, so such names are refused
    // before a path is built.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return "invalid scene name '" + name + "'";
    if (GetScene(name)) return "scene '" + name + "' is already loaded";
    const auto file = options_.contentFolder / "scenes" / (name + ".json");
    auto text = ReadFile(file);
    if (!text) return file.string() + ": cannot read the scene file";
    nlohmann::json doc;
    try {
        doc = JsonText::Parse(*text);
    } catch (const JsonTextError& e) {
        return file.string() + ": not valid JSON: " + e.what();
    }
    return LoadSceneFromDocument(name, doc, file.string());
}

std::optional<std::string> Engine::LoadSceneFromDocument(const std::string& name, const nlohmann::json& doc,
                                                         const std::string& origin) {
    if (GetScene(name)) return "scene '" + name + "' is already loaded";
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        return origin + ": at '/objects': expected an array of objects";
    // The whole top level is checked before CreateScene, so an error up to here leaves no empty
    // scene behind.
    try {
        FieldReader(origin, FieldReader::Lists::Replace, FieldReader::Keys::Strict)
            .CheckKeys(doc, {"objects"});
    } catch (const FieldError& e) {
        return std::string(e.what());
    }
    Scene& scene = CreateScene(name);
    std::vector<GameObject*> built;
    try {
        const auto& objects = doc["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            auto& object = BuildObject(objects[i], "/objects/" + std::to_string(i), origin, built);
            // BuildObject gives up ownership when it returns, so the object goes straight into a
            // unique_ptr and into the scene.
            AttachObject(std::unique_ptr<GameObject>(&object), nullptr, &scene);
        }
    } catch (const ContentError& e) {
        // Nothing of a broken scene stays: its objects never woke, so they go without hooks.
        for (auto* o : built) o->constructing_ = false;
        // UnloadScene merely pops roots that are still constructing. With the flag cleared it goes
        // through DestroyNow, which also takes the objects and components out of the registries.
        UnloadScene(name);
        return std::string(e.what());
    }
    // The flag is cleared on all objects before the first one wakes, so a hook may switch any
    // other object of the scene on or off with full effect.
    for (auto* o : built) o->constructing_ = false;
    // Awake may move objects out of the scene (DontDestroyOnLoad), so walk a snapshot.
    std::vector<std::pair<uint64_t, GameObject*>> roots;
    for (auto& root : scene.roots_) roots.emplace_back(root->InstanceId(), root.get());
    for (auto& [id, root] : roots)
        if (IsAlive(id)) ActivateTree(*root);
    return std::nullopt;
}

namespace {
// Lays `over` onto `base`: plain keys replace, components of a type the base has merge their
// fields into the base's first one of that type, children of a name the base has merge into it,
// anything else is appended.
void MergeObjectDocument(nlohmann::json& base, const nlohmann::json& over) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& key = it.key();
        // The base has already been expanded from that template, so the key has done its work.
        if (key == "template") continue;
        if (key == "components" && it->is_array() && base.contains(key) && base[key].is_array()) {
            std::vector<bool> taken(base[key].size(), false);
            for (const auto& component : *it) {
                bool merged = false;
                for (size_t i = 0; i < base[key].size() && component.is_object(); ++i) {
                    auto& target = base[key][i];
                    if (taken[i] || !target.is_object() ||
                        target.value("type", "") != component.value("type", "-"))
                        continue;
                    // The merge is one level deep: a field that is itself an array or an object
                    // replaces the base's value whole.
                    for (auto f = component.begin(); f != component.end(); ++f) target[f.key()] = f.value();
                    taken[i] = merged = true;
                    break;
                }
                if (!merged) base[key].push_back(component);
            }
        } else if (key == "children" && it->is_array() && base.contains(key) && base[key].is_array()) {
            for (const auto& child : *it) {
                bool merged = false;
                // The first base child with the same name takes the changes. A child without a
                // name matches none and is appended.
                for (auto& target : base[key]) {
                    if (!child.is_object() || !target.is_object() || !child.contains("name") ||
                        target.value("name", "") != child.value("name", ""))
                        continue;
                    MergeObjectDocument(target, child);
                    merged = true;
                    break;
                }
                if (!merged) base[key].push_back(child);
            }
        } else {
            base[key] = *it;
        }
    }
}
}  // namespace

nlohmann::json Engine::ExpandTemplate(const nlohmann::json& doc, const std::string& where, int depth) const {
    if (!doc.is_object() || !doc.contains("template")) return doc;
    if (!doc["template"].is_string()) throw ContentError("at '" + where + "/template': expected a text");
    // The first call has depth 0, so a chain of nine templates still loads and a tenth is refused.
    // A template that names itself ends here too, instead of recursing forever.
    if (depth > 8) throw ContentError("at '" + where + "/template': templates nest too deep");
    std::string error;
    auto tmpl = LoadTemplate(doc["template"].get<std::string>(), &error);
    if (!tmpl) throw ContentError("at '" + where + "/template': " + error);
    // The template's own template is resolved first and `doc` is laid on top, so the document
    // closest to the object wins. Templates of children are left for BuildObject, which expands
    // them when it reaches each child.
    nlohmann::json base = ExpandTemplate(tmpl->document, where, depth + 1);
    if (!base.is_object()) throw ContentError("at '" + where + "/template': the template is not an object");
    MergeObjectDocument(base, doc);
    return base;
}

// Returns an object that belongs to no scene yet, with itself and its whole subtree still marked
// as constructing. The caller must take ownership, attach it, clear the flag on everything in
// `built` and then activate it.
GameObject& Engine::BuildObject(const nlohmann::json& sourceDoc, const std::string& pointer,
                                const std::string& origin, std::vector<GameObject*>& built) {
    auto fail = [&](const std::string& where, const std::string& what) -> ContentError {
        return ContentError(origin + ": at '" + where + "': " + what);
    };
    nlohmann::json expanded;
    // The pointer spares a copy of the document when there is no template to expand.
    const nlohmann::json* docPtr = &sourceDoc;
    if (sourceDoc.is_object() && sourceDoc.contains("template")) {
        try {
            expanded = ExpandTemplate(sourceDoc, pointer, 0);
        } catch (const ContentError& e) {
            throw ContentError(origin + ": " + e.what());
        }
        docPtr = &expanded;
    }
    const nlohmann::json& doc = *docPtr;
    ObjectFields fields;
    try {
        FieldReader reader(origin, FieldReader::Lists::Replace, FieldReader::Keys::Strict, pointer);
        reader.ReadObject(doc, fields, {"components", "children", "template"});
        // [x, y] would leave z at 0 and flatten the object and everything under it.
        if (doc.contains("scale") && doc["scale"].size() != 3) reader.FailAt("scale", "expected [x, y, z]");
    } catch (const FieldError& e) {
        throw ContentError(e.what());
    }
    auto* object = new GameObject(*this, fields.name);
    object->constructing_ = true;
    // Ids follow the document: the object, then its components, then its children. Start and
    // Update run in id order, so a parent's components come before those of its children.
    Register(*object);
    built.push_back(object);
    // Until it is attached somewhere, the object is owned here.
    std::unique_ptr<GameObject> guard(object);
    try {
        object->activeSelf_ = fields.active;
        object->tag = fields.tag;
        object->layer = fields.layer;
        object->transform_.localPosition = fields.position;
        object->transform_.localScale = fields.scale;
        if (doc.contains("components")) {
            const auto& list = doc["components"];
            if (!list.is_array()) throw fail(pointer + "/components", "expected an array");
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string where = pointer + "/components/" + std::to_string(i);
                const auto& cdoc = list[i];
                if (!cdoc.is_object() || !cdoc.contains("type") || !cdoc["type"].is_string())
                    throw fail(where, "expected an object with a \"type\" text");
                const auto type = cdoc["type"].get<std::string>();
                auto component = factory_.Create(type);
                if (!component) throw fail(where + "/type", "unknown component type '" + type + "'");
                try {
                    // Load runs before Attach, so a component with bad fields is freed without
                    // having been registered.
                    component->Load(cdoc);
                } catch (const FieldError& e) {
                    // Errors of the component's own document carry a pointer relative to it.
                    if (e.Origin().empty())
                        throw ContentError(origin + ": at '" + where + e.Pointer() + "': " + e.What());
                    throw fail(where, e.what());
                } catch (const ContentError& e) {
                    throw fail(where, e.what());
                } catch (const nlohmann::json::exception& e) {
                    throw fail(where, e.what());
                }
                object->Attach(std::move(component));
            }
        }
        if (doc.contains("children")) {
            const auto& list = doc["children"];
            if (!list.is_array()) throw fail(pointer + "/children", "expected an array");
            for (size_t i = 0; i < list.size(); ++i) {
                auto& child = BuildObject(list[i], pointer + "/children/" + std::to_string(i), origin, built);
                // The child is linked directly, without AttachObject. Its scene is filled in when
                // the finished root is attached, since AttachObject sets it for the whole subtree.
                child.parent_ = object;
                object->children_.emplace_back(&child);
            }
        }
    } catch (...) {
        // Take the half-built tree out of the registries; the caller unwinds the rest.
        std::function<void(GameObject&)> forget = [&](GameObject& o) {
            // A child that failed is not in children_ yet and has cleaned up in its own call, so
            // this covers the children that were completed. The memory is freed by `guard` as the
            // exception leaves.
            for (auto& c : o.components_) {
                c->destroyed_ = true;
                ForgetComponent(*c);
                Unregister(*c);
            }
            for (auto& child : o.children_) forget(*child);
            // The caller clears constructing_ on every entry of `built`, so a pointer to a freed
            // object must not stay there.
            built.erase(std::remove(built.begin(), built.end(), &o), built.end());
            Unregister(o);
        };
        forget(*object);
        throw;
    }
    return *guard.release();
}

GameObject& Engine::Instantiate(const nlohmann::json& objectDoc, GameObject* parent, Scene* scene,
                                const std::string& origin) {
    std::vector<GameObject*> built;
    GameObject& object = BuildObject(objectDoc, "", origin, built);
    // The parent's scene comes before the `scene` argument, and the active scene is used when
    // neither is given.
    AttachObject(std::unique_ptr<GameObject>(&object), parent,
                 parent ? parent->scene_ : (scene ? scene : &ActiveScene()));
    for (auto* o : built) o->constructing_ = false;
    // An object that is inactive by its own flag or its parent's gets no Awake now; that comes
    // when it is first switched on.
    if (object.ActiveInHierarchy()) ActivateTree(object);
    return object;
}

GameObject& Engine::Instantiate(const Template& tmpl, GameObject* parent) {
    return Instantiate(tmpl.document, parent, nullptr, "template '" + tmpl.name + "'");
}

std::optional<Template> Engine::LoadTemplate(const std::string& name, std::string* error) const {
    auto setError = [&](std::string text) {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return setError("invalid template name '" + name + "'");
    // Content does not change during a run: each template is read once.
    if (auto it = templateCache_.find(name); it != templateCache_.end()) return it->second;
    const auto file = options_.contentFolder / "templates" / (name + ".json");
    auto text = ReadFile(file);
    if (!text) return setError(file.string() + ": cannot read the template file");
    try {
        Template tmpl{name, JsonText::Parse(*text)};
        // Only a successful parse is cached, so a template that failed is read again on the next
        // request. The caller gets a copy and cannot alter the cached one.
        templateCache_.emplace(name, tmpl);
        return tmpl;
    } catch (const JsonTextError& e) {
        return setError(file.string() + ": not valid JSON: " + e.what());
    }
}

// The object is not marked as constructing, so a component added to it while it is active wakes at
// once.
GameObject& Engine::CreateObject(const std::string& name, GameObject* parent, Scene* scene) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, name));
    Register(*object);
    GameObject& ref = *object;
    AttachObject(std::move(object), parent, parent ? parent->scene_ : (scene ? scene : &ActiveScene()));
    return ref;
}

// The object must sit in its parent's children or, without a parent, in its scene's roots. Its
// subtree comes along and scene_ is left as it was until AttachObject sets it anew.
std::unique_ptr<GameObject> Engine::DetachObject(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    object.parent_ = nullptr;
    return owned;
}

void Engine::AttachObject(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene) {
    GameObject& ref = *object;
    ref.parent_ = parent;
    // Each object stores its own scene pointer, so a move has to update the whole subtree. No
    // hooks run here; callers compare the active state themselves.
    std::function<void(GameObject&)> setScene = [&](GameObject& o) {
        o.scene_ = scene;
        for (auto& c : o.children_) setScene(*c);
    };
    setScene(ref);
    if (parent)
        parent->children_.push_back(std::move(object));
    else
        scene->roots_.push_back(std::move(object));
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, not just this object, because a child left in its place would still go
    // with its parent's scene.
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    Scene& keep = CreateScene("DontDestroyOnLoad");
    if (root->scene_ == &keep) return;
    auto owned = DetachObject(*root);
    AttachObject(std::move(owned), nullptr, &keep);
}

GameObject* Engine::FindObject(std::string_view path) const {
    for (const auto& scene : scenes_)
        if (auto* o = scene->Find(path)) return o;
    return nullptr;
}

// Only queues the object: it stays active and keeps its hooks until FlushDestroyed. An id is
// stored instead of a pointer, as the object may be gone by then along with its parent.
void Engine::Destroy(GameObject& object) {
    if (object.destroyed_ || object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingDestroy_.push_back(object.InstanceId());
}

void Engine::Destroy(Component& component) {
    if (component.destroyed_ || component.destroyPending_) return;
    component.destroyPending_ = true;
    pendingDestroy_.push_back(component.InstanceId());
}

void Engine::DestroyComponentNow(Component& component) {
    if (component.destroyed_) return;
    // OnDisable comes first and OnDestroy second, the latter only for a component that had its
    // Awake.
    DisableComponent(component);
    component.destroyed_ = true;
    if (component.awoken_) Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
    // Stops again after OnDestroy, which may have started routines of its own.
    if (routines_) routines_->StopAll(component.InstanceId());
    if (tweens_) tweens_->Kill(component.InstanceId());
    ForgetComponent(component);
    Unregister(component);
    // Erasing the unique_ptr frees the component, so this has to be the last use of it.
    auto& list = component.owner_->components_;
    auto owned = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (owned != list.end()) list.erase(owned);
}

void Engine::RunDestroyHooks(GameObject& object) {
    // Runs before any object is marked destroyed, since ActiveInHierarchy is false from then on.
    // Every OnDisable of the tree thus comes before its first OnDestroy.
    if (object.ActiveInHierarchy()) DeactivateTree(object);
    std::function<void(GameObject&)> destroyHooks = [&](GameObject& o) {
        o.destroyed_ = true;
        // Goes by index, with the size read anew each time, because OnDestroy may add components
        // and reallocate the vector.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.destroyed_) continue;
            if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
        for (size_t i = 0; i < o.children_.size(); ++i) destroyHooks(*o.children_[i]);
    };
    destroyHooks(object);
}

// Works in three passes over the tree: hooks, then registries, then memory. All objects therefore
// still exist while OnDestroy runs, and a hook can look at its parent or children.
void Engine::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    RunDestroyHooks(object);
    std::function<void(GameObject&)> forget = [&](GameObject& o) {
        for (auto& c : o.components_) {
            c->destroyed_ = true;
            if (routines_) routines_->StopAll(c->InstanceId());
            ForgetComponent(*c);
            Unregister(*c);
        }
        if (tweens_) tweens_->Kill(o.InstanceId());
        for (auto& child : o.children_) forget(*child);
        Unregister(o);
    };
    forget(object);
    // The children and components are owned by the object, so they are freed with it.
    auto owned = DetachObject(object);
    owned.reset();
}

void Engine::FlushDestroyed() {
    while (!pendingDestroy_.empty()) {
        // The queue is moved out because OnDestroy may queue more. The outer loop repeats until
        // nothing is added, so those go in the same flush.
        auto ids = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto id : ids) {
            auto it = objects_.find(id);
            // The id may already be gone, for example that of a component whose object stood
            // earlier in the queue.
            if (it == objects_.end()) continue;
            if (auto* o = dynamic_cast<GameObject*>(it->second))
                DestroyNow(*o);
            else if (auto* c = dynamic_cast<Component*>(it->second))
                DestroyComponentNow(*c);
        }
    }
}

void Engine::UnloadScene(const std::string& name) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->Name() == name; });
    if (it == scenes_.end()) return;
    Scene* scene = it->get();
    while (!scene->roots_.empty()) {
        GameObject& root = *scene->roots_.back();
        // DestroyNow returns at once for a root already marked destroyed, which would leave this
        // loop running forever, so such a root is popped directly.
        if (root.constructing_ || root.destroyed_) {
            scene->roots_.pop_back();
            continue;
        }
        DestroyNow(root);
    }
    // Searched again by address, because hooks may have added or removed scenes and made the first
    // iterator invalid. The Scene itself does not move when the vector does.
    it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (activeScene_ == scene) activeScene_ = nullptr;
    scenes_.erase(it);
    // The scene loaded earliest takes over as the active one. With none left, ActiveScene creates
    // "Main" when next asked.
    if (!activeScene_ && !scenes_.empty()) activeScene_ = scenes_.front().get();
}

}  // namespace archipel::engine
