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

// The scene objects that authored fields name by path. (The fields themselves are read by the
// components' Fields descriptions, engine/Fields.h.)
class UIFields {
public:
    // A scene object named by an authored path: first below the component's own object, then from
    // the roots of the loaded scenes. An empty path names nothing.
    static engine::GameObject* Resolve(const engine::Component& from, std::string_view path);
    // The same, logging an error that names the component's type and `what` when an authored path
    // leads nowhere.
    static engine::GameObject* Resolve(const engine::Component& from, std::string_view path,
                                       const char* what);
};

}  // namespace archipel
