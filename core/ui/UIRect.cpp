/*
 * Loads the rectangle's fields, then rejects a negative width or height with an error; zero
 * passes.
 */
#include "core/ui/UIRect.h"

#include "engine/Engine.h"

namespace archipel {

void UIRect::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    if (size.x < 0 || size.y < 0)
        throw engine::FieldError::AtKey("size", "expected sizes that are not negative");
}

}  // namespace archipel
