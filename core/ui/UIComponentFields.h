#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/common/Fields.h"
#include "engine/Engine.h"

namespace archipel {

// Reads the authored fields a component describes with Fields(v); a field of the wrong shape is
// a content error of the scene, naming the component and the field.
class UIComponentFields {
public:
    template <class T>
    static void Read(const nlohmann::json& fields, T& component, const std::string& origin) {
        FieldReader reader(origin, FieldReader::Lists::Replace);
        try {
            reader.ReadObject(fields, component);
        } catch (const FieldError& e) {
            throw engine::ContentError(e.what());
        }
    }

    // A 2- or 3-number array as a vector; absent keys keep `out`.
    static void ReadVec3(const nlohmann::json& fields, const char* key, engine::Vec3& out);
};

}  // namespace archipel
