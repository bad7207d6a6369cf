#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/RoutineScheduler.h"
#include "engine/TypeName.h"

namespace archipel::engine {

class Engine;
class FieldReader;
class GameObject;
class Scene;

// Base of everything the engine tracks by instance id: objects and their components.
class Object {
public:
    virtual ~Object() = default;
    uint64_t InstanceId() const { return instanceId_; }

protected:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    friend class Engine;
    uint64_t instanceId_ = 0;
};

// Position and scale of an object, local to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition;
    Vec3 localScale{1.f, 1.f, 1.f};

    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Vec3 LossyScale() const;
    GameObject& gameObject() const { return owner_; }

private:
    GameObject& owner_;
};

// A behaviour attached to an object. The engine calls the lifecycle hooks: Awake when created
// (or first activated), OnEnable/OnDisable as it becomes active or inactive, Start before its first
// Update, Update and LateUpdate once per frame, OnDestroy when destroyed, and the application
// hooks. An exception escaping a hook is logged with the object's name and the frame goes on.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awoken_; }

    // The component's type name as the scene documents and the log write it.
    virtual std::string TypeName() const { return "Component"; }

    // Reads the authored fields of a scene document, before Awake: by default every member the
    // component describes in `template <class V> void Fields(V& v)` (engine/Fields.h), refusing
    // keys it does not describe. An override calls its base's Load first, then checks what a
    // description cannot say. Throwing (FieldError, ContentError) reports a content error.
    virtual void Load(const nlohmann::json& fields);

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    Component() = default;

    // Applies the most derived description to `reader`; ComponentOf supplies it.
    virtual void ReadFields(FieldReader& reader, const nlohmann::json& fields);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;

    // The engine calls Update and LateUpdate only on components that have them: the empty ones
    // here tell it so the first time they run, and it stops calling them. They are private, so an
    // override cannot call them as its base (which would stop the override being called at all);
    // a component overrides them with its own access.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool destroyPending_ = false;
    bool noUpdate_ = false;      // its Update is the empty one
    bool noLateUpdate_ = false;  // its LateUpdate is the empty one
};

// Convenience base giving a component its type name automatically.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::string TypeName() const override { return std::string(TypeNameOf<Derived>()); }

protected:
    // Defined in engine/Fields.h (included below): every file that declares a component sees it.
    void ReadFields(FieldReader& reader, const nlohmann::json& fields) override;
};

// A named object of a scene: a transform, an active flag, a parent, children and components.
class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Authored kind markers: the tag groups objects ("NPC"), the layer names the physics and
    // render layer ("Terrian", "Water"); both are empty by default.
    std::string tag;
    std::string layer;
    bool CompareTag(std::string_view other) const { return tag == other; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    Scene* GetScene() const { return scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    // Moves the object under `parent` (or to the root of its scene with nullptr).
    void SetParent(GameObject* parent);
    // A direct child by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    GameObject(Engine& engine, std::string name);

    Component& Attach(std::unique_ptr<Component> component);

    Engine* engine_;
    std::string name_;
    Transform transform_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    bool constructing_ = false;  // built from a document: hooks wait until the tree is complete
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Dereferencing a reference whose target is gone: a fault of the caller, which should have
// asked Get() or IsAlive() first.
class DeadReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A reference to an object or component that knows when its target has been destroyed. Instance
// ids are unique in the process, so a reference kept past its engine never finds an object of a
// later engine. Get() and IsAlive() are for callers that expect the target may be gone;
// -> and * insist on a live target and throw DeadReference otherwise.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target);  // NOLINT: implicit by design, like a pointer
    // The target, or nullptr when it has been destroyed (or there is none).
    T* Get() const;
    bool IsAlive() const { return Get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    uint64_t Id() const { return id_; }
    void Reset() {
        id_ = 0;
        ptr_ = nullptr;
    }

private:
    T* Checked() const;

    uint64_t id_ = 0;
    T* ptr_ = nullptr;
};

}  // namespace archipel::engine

// The reading of authored fields that ComponentOf supplies.
#include "engine/Fields.h"  // IWYU pragma: export
