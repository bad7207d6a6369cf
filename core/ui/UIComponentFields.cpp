/*
 * Reads an optional vector field and puts its key in front of any content error, since the vector
 * reader is not given the key.
 */
#include "core/ui/UIComponentFields.h"

#include "core/ui/UIFields.h"

namespace archipel {

void UIComponentFields::ReadVec3(const nlohmann::json& fields, const char* key, engine::Vec3& out) {
    auto it = fields.find(key);
    if (it == fields.end()) return;
    try {
        out = UIFields::ReadVec3(*it);
    } catch (const engine::ContentError& e) {
        throw engine::ContentError(std::string(key) + ": " + e.what());
    }
}

}  // namespace archipel
