#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ComponentFactory.h"
#include "engine/FrameTime.h"
#include "engine/Object.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/WallClock.h"

namespace archipel::engine {

class Gestures;
class NavigationWorld;
class PhysicsWorld;
class RoutineScheduler;
class TweenEngine;

// The UI event system: while disabled, the UI takes no input.
struct UIEventSystem {
    bool enabled = true;
};

// A template (prefab): an object document instantiated on demand.
struct Template {
    std::string name;
    nlohmann::json document;
};

struct EngineOptions {
    std::filesystem::path dataFolder;     // empty: nothing is written to disk
    std::filesystem::path contentFolder;  // scenes are read from contentFolder/scenes
    WallClock clock = WallClock::Frozen(1'700'000'000.0);
    // A frozen clock moves along with real time as frames are stepped.
    bool clockFollowsFrames = true;
    std::optional<uint64_t> seed;
    bool createEventSystem = true;
};

// The engine: scene objects and their components, the frame loop with its clocks, scenes, tweens,
// routines, preferences and the platform services. One engine is current at a time.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // --- time and the frame loop
    const FrameTime& Time() const { return time_; }
    WallClock& Clock() { return clock_; }
    const WallClock& Clock() const { return clock_; }
    void SetTimeScale(double scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    // Runs one frame that lasted `realSeconds` of real time.
    void Step(double realSeconds);
    // Runs frames of 1/fps seconds until `seconds` of real time have passed; returns the frame count.
    int64_t Advance(double seconds, double fps = 60.0);
    bool InFrame() const { return inFrame_; }

    // --- application lifecycle
    bool IsApplicationPaused() const { return time_.paused; }
    // Pausing stops game time and tells every component; resuming tells them again.
    void SetApplicationPaused(bool paused);
    // Tells every component that the application quits, then saves the preferences. Idempotent.
    void Quit();
    bool HasQuit() const { return quit_; }

    // --- scenes and objects
    Scene& CreateScene(const std::string& name);
    Scene* GetScene(const std::string& name) const;
    std::vector<Scene*> Scenes() const;
    // Loads contentFolder/scenes/<name>.json additively. Returns an error text on failure, and then
    // nothing of the scene is left behind.
    std::optional<std::string> LoadScene(const std::string& name);
    // Builds a scene from a document; `origin` names it in error messages.
    std::optional<std::string> LoadSceneFromDocument(const std::string& name, const nlohmann::json& doc,
                                                     const std::string& origin);
    void UnloadScene(const std::string& name);
    Scene& ActiveScene();
    void SetActiveScene(const std::string& name);

    GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr, Scene* scene = nullptr);
    // Builds an object tree from an object document. Throws ContentError on a bad document.
    GameObject& Instantiate(const nlohmann::json& objectDoc, GameObject* parent = nullptr,
                            Scene* scene = nullptr, const std::string& origin = "template");
    GameObject& Instantiate(const Template& tmpl, GameObject* parent = nullptr);
    // Reads contentFolder/templates/<name>.json.
    std::optional<Template> LoadTemplate(const std::string& name, std::string* error = nullptr) const;
    // Objects and components are destroyed at the end of the frame, or when the host flushes
    // between frames; until then they still exist.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void FlushDestroyed();
    void DontDestroyOnLoad(GameObject& object);
    bool IsAlive(uint64_t instanceId) const { return objects_.count(instanceId) > 0; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& scene : scenes_)
            for (const auto& root : scene->Roots())
                if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& scene : scenes_)
            for (const auto& root : scene->Roots()) root->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    GameObject* FindObject(std::string_view path) const;

    // --- services
    ComponentFactory& Factory() { return factory_; }
    Prefs& Preferences() { return prefs_; }
    Platform& Services() { return platform_; }
    UIEventSystem* EventSystem() { return eventSystem_.get(); }
    void SetEventSystem(std::unique_ptr<UIEventSystem> system) { eventSystem_ = std::move(system); }
    RoutineScheduler& Routines() { return *routines_; }
    PhysicsWorld& Physics() { return *physics_; }
    NavigationWorld& Navigation() { return *navigation_; }
    engine::Gestures& Gestures() { return *gestures_; }
    // The size of the screen the world is shown on, in pixels (the console keeps 1280 x 720).
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    TweenEngine& Tweens() { return *tweens_; }
    const std::filesystem::path& DataFolder() const { return options_.dataFolder; }
    const std::filesystem::path& ContentFolder() const { return options_.contentFolder; }
    std::optional<uint64_t> Seed() const { return options_.seed; }

    // Static state of the game (singletons, event slots, caches) registers a reset here; every
    // engine runs them when it shuts down, so the next run starts clean.
    static void AddStaticReset(std::function<void()> reset);

    // Runs `call` as a hook of `component`, logging an escaping exception with the object's name.
    // A template, not a std::function: it runs for every hook of every component each frame.
    template <class Call>
    static bool Guard(const Component& component, const char* hook, Call&& call) {
        try {
            call();
            return true;
        } catch (const std::exception& e) {
            LogHookException(component, hook, e.what());
        } catch (...) {
            LogHookException(component, hook, nullptr);
        }
        return false;
    }

private:
    friend class GameObject;
    friend class Component;
    template <class T>
    friend class Ref;

    void Register(Object& object);
    void Unregister(Object& object);
    void OnComponentAttached(Component& component);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void WakeComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void RunDestroyHooks(GameObject& object);
    void ForEachComponent(const std::function<void(Component&)>& call);
    static void LogHookException(const Component& component, const char* hook, const char* what);
    // Takes a component that is being destroyed out of the frame's lists.
    void ForgetComponent(Component& component);
    void StartComponents();
    // Drops destroyed components and those without the hook from the hook lists, and adds the
    // components started this frame, keeping creation order.
    void SyncHookLists();
    // An object document that names a "template" becomes the template's document with the
    // object's own keys laid over it.
    nlohmann::json ExpandTemplate(const nlohmann::json& doc, const std::string& where, int depth) const;
    GameObject& BuildObject(const nlohmann::json& doc, const std::string& pointer, const std::string& origin,
                            std::vector<GameObject*>& built);
    std::unique_ptr<GameObject> DetachObject(GameObject& object);
    void AttachObject(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene);

    EngineOptions options_;
    WallClock clock_;
    FrameTime time_;
    bool inFrame_ = false;
    bool quit_ = false;
    std::unordered_map<uint64_t, Object*> objects_;
    std::vector<Component*> components_;  // in creation order; null slots are compacted per frame
    bool componentsDirty_ = false;        // components_ has null slots
    // The components that the frame calls, in creation order (which is instance-id order): those
    // enabled and not yet started, and the started ones whose Update or LateUpdate is not known
    // to be empty. Null slots (destroyed meanwhile) are dropped between frames.
    std::map<uint64_t, Component*> starting_;
    std::vector<Component*> startedThisFrame_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    bool hookListsDirty_ = false;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    std::vector<uint64_t> pendingDestroy_;
    ComponentFactory factory_;
    Prefs prefs_;
    Platform platform_;
    std::unique_ptr<UIEventSystem> eventSystem_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenEngine> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<NavigationWorld> navigation_;
    std::unique_ptr<engine::Gestures> gestures_;
    mutable std::unordered_map<std::string, Template> templateCache_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
};

// A content document that does not say what the game expects.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
Ref<T>::Ref(T* target) : id_(target ? target->InstanceId() : 0), ptr_(target) {}

template <class T>
T* Ref<T>::Get() const {
    if (!ptr_) return nullptr;
    auto* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    // Ids are never reused, so a live id is this very object (T may be incomplete here).
    return engine->IsAlive(id_) ? ptr_ : nullptr;
}

template <class T>
T* Ref<T>::Checked() const {
    if (T* target = Get()) return target;
    throw DeadReference(id_ == 0 ? "dereferenced an empty reference to " + std::string(TypeNameOf<T>())
                                 : "dereferenced a reference to a destroyed " + std::string(TypeNameOf<T>()) +
                                       " (instance " + std::to_string(id_) + ")");
}

}  // namespace archipel::engine
