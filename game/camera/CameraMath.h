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

// An authored [x, y, z] (or [x, y]) member, or `fallback` when absent.
inline engine::Vec3 ReadVec3(const nlohmann::json& fields, const char* key, engine::Vec3 fallback) {
    auto it = fields.find(key);
    if (it == fields.end()) return fallback;
    const auto& value = *it;
    if (!value.is_array() || value.size() < 2 || value.size() > 3)
        throw engine::ContentError(std::string(key) + ": expected an array of 2 or 3 numbers");
    for (const auto& n : value)
        if (!n.is_number())
            throw engine::ContentError(std::string(key) + ": expected an array of 2 or 3 numbers");
    fallback.x = value[0].get<float>();
    fallback.y = value[1].get<float>();
    if (value.size() == 3) fallback.z = value[2].get<float>();
    return fallback;
}

// A scene-set object reference written as a path: first below `from`'s object, then from the
// roots of the loaded scenes. An empty path names nothing.
inline engine::GameObject* FindByPath(const engine::Component& from, const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto* below = from.gameObject().Find(path)) return below;
    return from.engine().FindObject(path);
}

}  // namespace archipel::camera
