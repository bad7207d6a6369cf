#include "core/ui/UIGraphic.h"

#include "core/ui/UIComponentFields.h"

namespace archipel {

void UIGraphic::Load(const nlohmann::json& fields) {
    UIComponentFields::Read(fields, *this, "UIGraphic");
}

}  // namespace archipel
