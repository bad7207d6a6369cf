#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace archipel::camera {

// The direction of v, or zero for a zero vector.
inline engine::Vec3 Normalized(const engine::Vec3& v) {
    const float length = v.Length();
    if (!(length > 0.f)) return {};
    return v * (1.f / length);
}

// A scene-set object reference written as a path: first below `from`'s object, then from the
// roots of the loaded scenes. An empty path names nothing.
inline engine::GameObject* FindByPath(const engine::Component& from, const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto* below = from.gameObject().Find(path)) return below;
    return from.engine().FindObject(path);
}

}  // namespace archipel::camera
