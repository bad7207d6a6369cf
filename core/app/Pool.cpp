/*
 * Creates and destroys objects through the current engine, placing copies under either a shared
 * persistent root or a parent the caller names.
 */
#include "core/app/Pool.h"

namespace archipel {

// Looks the root up by name on each call instead of caching a reference, so the first call creates
// it and later calls find it in the persistent scene.
engine::GameObject& Pool::Root() {
    auto& engine = engine::Engine::Current();
    if (auto* scene = engine.GetScene("DontDestroyOnLoad"))
        if (auto* root = scene->Find("Pool")) return *root;
    auto& root = engine.CreateObject("Pool");
    engine.DontDestroyOnLoad(root);
    return root;
}

engine::GameObject& Pool::Spawn(const engine::Template& tmpl) {
    return engine::Engine::Current().Instantiate(tmpl, &Root());
}

engine::GameObject& Pool::Spawn(const engine::Template& tmpl, const engine::Vec3& position) {
    auto& object = Spawn(tmpl);
    object.transform().SetPosition(position);
    return object;
}

engine::GameObject& Pool::Spawn(const engine::Template& tmpl, engine::GameObject& parent) {
    return engine::Engine::Current().Instantiate(tmpl, &parent);
}

void Pool::Despawn(engine::GameObject& object) {
    engine::Engine::Current().Destroy(object);
}

}  // namespace archipel
