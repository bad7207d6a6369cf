#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/app/MonoBase.h"
#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace archipel {

class UIRect;

// A grid layout with a fixed number of columns: its active child rectangles (children with a
// UIRect) are placed row by row from the top-left, each anchored at the top-left corner, and can
// glide to new places when the children change. The grid lays out at most once per frame, after
// the frame's updates, when its children or their order or sizes changed (or when asked).
//
// Authored fields: "animate", "tweenDuration", "tweenEase", "columns", "spacing" ([x, y]),
// "childAlignment" (UpperLeft ... LowerRight), "padding" ([left, right, top, bottom]).
class MUIGrid : public engine::ComponentOf<MUIGrid, MonoBase> {
public:
    enum class Alignment : int32_t {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8,
    };
    static constexpr std::array<std::string_view, 9> kAlignmentNames = {
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    friend void ReadField(engine::FieldReader& reader, const nlohmann::json& value, Alignment& out);

    bool animate = false;
    float tweenDuration = 0.25f;
    engine::Ease tweenEase = engine::Ease::OutQuad;
    int32_t columns = 3;
    engine::Vec3 spacing;
    Alignment childAlignment = Alignment::UpperLeft;
    float paddingLeft = 0.f;
    float paddingRight = 0.f;
    float paddingTop = 0.f;
    float paddingBottom = 0.f;

    // Working lists: the places computed by the last layout, and those the children were sent to.
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec3> tPos;
    // The grid's own rectangle (added when its object has none).
    engine::Ref<UIRect> rect;
    // The frame of the last layout.
    int64_t frameCount = -1;
    // No layout yet since the grid was enabled: the first one places the children at once.
    bool firstTime = true;

    // What the layout system calls; either lays out, at most once per frame.
    void SetLayoutHorizontal();
    void SetLayoutVertical();
    // Lays out at the next chance even if nothing seems changed.
    void MarkDirty() { dirty_ = true; }

    template <class V>
    void Fields(V& v) {
        v("animate", animate);
        v("tweenDuration", tweenDuration);
        v("tweenEase", tweenEase);
        v("columns", columns);
        v("spacing", spacing);
        v("childAlignment", childAlignment);
        v("padding", Padding{paddingLeft, paddingRight, paddingTop, paddingBottom});
    }
    void Load(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    // Authored as [left, right, top, bottom].
    struct Padding {
        float& left;
        float& right;
        float& top;
        float& bottom;
        void ReadJson(engine::FieldReader& reader, const nlohmann::json& value);
    };
    void Layout();
    std::vector<UIRect*> RectChildren() const;
    // Start offset of the layout group along an axis for children needing `required` space.
    float StartOffset(int axis, float required) const;
    float AlignmentOnAxis(int axis) const;
    UIRect& Rect();

    bool dirty_ = true;
    // What the last layout saw, to notice changes.
    std::vector<uint64_t> placedIds_;
    std::vector<engine::Vec3> placedSizes_;
};

}  // namespace archipel
