#pragma once

#include "core/app/MonoBase.h"
#include "engine/Math.h"

namespace archipel {

// The rectangle of an interface element inside its parent's rectangle: anchors and pivot as
// fractions of the parent (0,0 bottom-left, 1,1 top-right), the pivot's offset from its anchor
// point, its size, and its rotation in degrees. Layouts and animations move interface elements
// through it; the front-end places them by it. Only x and y are used, except for rotation.
class UIRect : public engine::ComponentOf<UIRect, MonoBase> {
public:
    engine::Vec3 anchorMin{0.5f, 0.5f};
    engine::Vec3 anchorMax{0.5f, 0.5f};
    engine::Vec3 pivot{0.5f, 0.5f};
    engine::Vec3 anchoredPosition;
    engine::Vec3 size{100.f, 100.f};
    engine::Vec3 localEulerAngles;

    float Width() const { return size.x; }
    float Height() const { return size.y; }
    void SetSize(float width, float height) { size = {width, height, 0.f}; }

    template <class V>
    void Fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("size", size);
        v("localEulerAngles", localEulerAngles);
    }
    void Load(const nlohmann::json& fields) override;
};

}  // namespace archipel
