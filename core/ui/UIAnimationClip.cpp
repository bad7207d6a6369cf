#include "core/ui/UIAnimationClip.h"

#include "core/ui/UIComponentFields.h"

namespace archipel {

void UIAnimationClip::Load(const nlohmann::json& fields) {
    UIComponentFields::Read(fields, *this, "UIAnimationClip");
}

}  // namespace archipel
