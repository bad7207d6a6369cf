#include "core/ui/UIRect.h"

#include "core/ui/UIComponentFields.h"

namespace archipel {

void UIRect::Load(const nlohmann::json& fields) {
    UIComponentFields::ReadVec3(fields, "anchorMin", anchorMin);
    UIComponentFields::ReadVec3(fields, "anchorMax", anchorMax);
    UIComponentFields::ReadVec3(fields, "pivot", pivot);
    UIComponentFields::ReadVec3(fields, "anchoredPosition", anchoredPosition);
    UIComponentFields::ReadVec3(fields, "size", size);
    UIComponentFields::ReadVec3(fields, "localEulerAngles", localEulerAngles);
    if (size.x < 0 || size.y < 0) throw engine::ContentError("size: expected sizes that are not negative");
}

}  // namespace archipel
