/*
 * Turns authored paths into scene objects, with a silent lookup and a logging one built on it. The
 * component's own subtree is searched first, so a match there hides an equal path elsewhere.
 */
#include "core/ui/UIFields.h"

#include "core/app/Log.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel {

engine::GameObject* UIFields::Resolve(const engine::Component& from, std::string_view path,
                                      const char* what) {
    // An empty path returns before the lookup, so a field left blank is not logged as an error.
    if (path.empty()) return nullptr;
    auto* object = Resolve(from, path);
    if (!object) Log::Err(from.TypeName() + ": no scene object '" + std::string(path) + "' for " + what);
    return object;
}

engine::GameObject* UIFields::Resolve(const engine::Component& from, std::string_view path) {
    if (path.empty()) return nullptr;
    if (auto* below = from.gameObject().Find(path)) return below;
    return from.engine().FindObject(path);
}

}  // namespace archipel
