#include "core/ui/UIParticles.h"

#include "core/ui/UIComponentFields.h"

namespace archipel {

void UIParticles::Load(const nlohmann::json& fields) {
    UIComponentFields::Read(fields, *this, "UIParticles");
}

}  // namespace archipel
