#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Easing.h"
#include "engine/Math.h"

namespace archipel::engine {
class Component;
class GameObject;
}  // namespace archipel::engine

namespace archipel {

// Readers of the authored fields the interface components share; each throws
// engine::ContentError naming what it expected.
class UIFields {
public:
    static engine::Vec3 ReadVec3(const nlohmann::json& value);
    static engine::Ease ReadEase(const nlohmann::json& value);
    static std::string ReadPath(const nlohmann::json& value);
    // The path authored under `key`, when there is one; an error names the key.
    static void ReadPath(const nlohmann::json& fields, const char* key, std::string& out);

    // A scene object named by an authored path: first below the component's own object, then from
    // the roots of the loaded scenes. An empty path names nothing.
    static engine::GameObject* Resolve(const engine::Component& from, std::string_view path);
    // The same, logging an error that names the component's type and `what` when an authored path
    // leads nowhere.
    static engine::GameObject* Resolve(const engine::Component& from, std::string_view path,
                                       const char* what);
};

}  // namespace archipel
