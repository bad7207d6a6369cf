#pragma once

#include "engine/Engine.h"

namespace archipel {

// Makes copies of templates and destroys them. There is no reuse: spawning always creates and
// despawning always destroys.
class Pool {
public:
    static engine::GameObject& Spawn(const engine::Template& tmpl);
    static engine::GameObject& Spawn(const engine::Template& tmpl, const engine::Vec3& position);
    static engine::GameObject& Spawn(const engine::Template& tmpl, engine::GameObject& parent);
    template <class T>
    static T* Spawn(const engine::Template& tmpl, engine::GameObject& parent) {
        return Spawn(tmpl, parent).GetComponent<T>();
    }
    static void Despawn(engine::GameObject& object);

    // The root object that spawned copies go under, created on first use and kept across scene loads.
    static engine::GameObject& Root();
};

}  // namespace archipel
