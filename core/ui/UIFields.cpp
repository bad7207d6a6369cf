#include "core/ui/UIFields.h"

#include "core/app/Log.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel {

engine::Vec3 UIFields::ReadVec3(const nlohmann::json& value) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3)
        throw engine::ContentError("expected an array of 2 or 3 numbers");
    for (const auto& n : value)
        if (!n.is_number()) throw engine::ContentError("expected an array of 2 or 3 numbers");
    return {value[0].get<float>(), value[1].get<float>(), value.size() == 3 ? value[2].get<float>() : 0.f};
}

engine::Ease UIFields::ReadEase(const nlohmann::json& value) {
    if (!value.is_string()) throw engine::ContentError("expected the name of an ease (\"OutBack\")");
    auto ease = engine::ParseEase(value.get<std::string>());
    if (!ease) throw engine::ContentError("unknown ease '" + value.get<std::string>() + "'");
    return *ease;
}

std::string UIFields::ReadPath(const nlohmann::json& value) {
    if (value.is_null()) return {};
    if (!value.is_string()) throw engine::ContentError("expected the path of a scene object as a text");
    return value.get<std::string>();
}

void UIFields::ReadPath(const nlohmann::json& fields, const char* key, std::string& out) {
    auto it = fields.find(key);
    if (it == fields.end()) return;
    try {
        out = ReadPath(*it);
    } catch (const engine::ContentError& e) {
        throw engine::ContentError(std::string(key) + ": " + e.what());
    }
}

engine::GameObject* UIFields::Resolve(const engine::Component& from, std::string_view path,
                                      const char* what) {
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
