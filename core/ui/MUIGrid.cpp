/*
 * Places child rectangles in rows and either moves them at once or tweens them there. LateUpdate
 * compares the current children with what the last pass recorded and, on a difference or when
 * marked dirty, goes through SetLayoutHorizontal, whose frame check lets one pass through per
 * frame. Layout first computes the cell positions, then sends each child to its own, and last
 * stores targets, ids and sizes for the next comparison.
 */
#include "core/ui/MUIGrid.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/ui/UIRect.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

void ReadField(engine::FieldReader& reader, const nlohmann::json& value, MUIGrid::Alignment& out) {
    reader.ReadNamed(value, out, MUIGrid::kAlignmentNames, "a child alignment");
}

// The members are references to the grid's own padding fields, so each element read lands there
// directly. Enter and Leave bracket an element so that an error can name its index.
void MUIGrid::Padding::ReadJson(engine::FieldReader& reader, const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 4) reader.Fail("expected [left, right, top, bottom]");
    float* parts[4] = {&left, &right, &top, &bottom};
    for (size_t i = 0; i < 4; ++i) {
        reader.Enter(std::to_string(i));
        reader.Read(value[i], *parts[i]);
        reader.Leave();
    }
}

void MUIGrid::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    if (tweenDuration < 0)
        throw engine::FieldError::AtKey("tweenDuration", "expected a duration that is not negative");
    if (columns < 1) throw engine::FieldError::AtKey("columns", "expected at least 1");
}

// The reference is filled on first use and looked up again if the rectangle it pointed to is gone.
UIRect& MUIGrid::Rect() {
    if (auto* own = rect.Get()) return *own;
    auto* own = gameObject().GetComponent<UIRect>();
    if (!own) own = &gameObject().AddComponent<UIRect>();
    rect = own;
    return *own;
}

void MUIGrid::Awake() {
    Rect();
}

void MUIGrid::OnEnable() {
    // After re-enabling, children jump to their places even when animate is set, since firstTime
    // rules out gliding.
    firstTime = true;
    dirty_ = true;
}

void MUIGrid::LateUpdate() {
    bool changed = dirty_;
    if (!changed) {
        const auto children = RectChildren();
        changed = children.size() != placedIds_.size();
        // Ids are compared position by position, so swapping two children counts as a change even
        // though the number is the same.
        for (size_t i = 0; !changed && i < children.size(); ++i)
            changed = children[i]->InstanceId() != placedIds_[i] || !(children[i]->size == placedSizes_[i]);
    }
    if (changed) SetLayoutHorizontal();
}

void MUIGrid::SetLayoutHorizontal() {
    const int64_t frame = engine().Time().frameCount;
    // Returning here leaves dirty_ set, so a request made after this frame's layout is carried out
    // by the next frame's LateUpdate.
    if (frame == frameCount) return;
    frameCount = frame;
    Layout();
}

void MUIGrid::SetLayoutVertical() {
    SetLayoutHorizontal();
}

std::vector<UIRect*> MUIGrid::RectChildren() const {
    std::vector<UIRect*> out;
    for (const auto& child : gameObject().Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        if (auto* r = child->GetComponent<UIRect>()) out.push_back(r);
    }
    return out;
}

float MUIGrid::AlignmentOnAxis(int axis) const {
    const int value = static_cast<int>(childAlignment);
    // The enum counts row by row in threes: MiddleRight is 5, so 5 % 3 = 2 gives 1.0 across and 5
    // / 3 = 1 gives 0.5 down. Reordering the enumerators would break this.
    return axis == 0 ? static_cast<float>(value % 3) * 0.5f : static_cast<float>(value / 3) * 0.5f;
}

// Reads `rect` directly, so Rect() must have run first, as Layout ensures. With 300 available, 100
// required, padding 10 and 20 and centre alignment, the surplus is 170 and the offset 10 + 85 =
// 95.
float MUIGrid::StartOffset(int axis, float required) const {
    const float padding = axis == 0 ? paddingLeft + paddingRight : paddingTop + paddingBottom;
    const float available = axis == 0 ? rect->Width() : rect->Height();
    const float surplus = available - (required + padding);
    return (axis == 0 ? paddingLeft : paddingTop) + surplus * AlignmentOnAxis(axis);
}

void MUIGrid::Layout() {
    dirty_ = false;
    UIRect& own = Rect();
    const auto children = RectChildren();
    const int n = static_cast<int>(children.size());
    // Load rejects columns below 1, but the field is public and can change afterwards.
    const int cols = std::max(1, columns);
    positions.clear();
    if (n > 0) {
        // Every child takes the size of the first, as the cells of a grid do.
        const float w = children[0]->Width();
        const float h = children[0]->Height();
        const int a = std::min(n, cols);
        // Has to come before the StartOffset calls, which measure the grid's rectangle.
        own.size.x = cols < n ? w * static_cast<float>(cols)
                              : w * static_cast<float>(n) + spacing.x * static_cast<float>(n);

        const float startX = StartOffset(0, w);
        const float startY = StartOffset(1, h);
        const float alignX = AlignmentOnAxis(0);
        const float centreShift = childAlignment == Alignment::UpperCenter ? w / 2.f : 0.f;
        int c = 0;
        int r = 0;
        for (int i = 0; i < n; ++i) {
            if (c >= cols) {
                c = 0;
                ++r;
            }
            // For UpperCenter with three full columns of width 100, no padding and a grid 300
            // wide, startX is 100 and centreShift 50, less 0.5 * 3 * 100 = 150, so the first
            // column starts at 0.
            const float x = static_cast<float>(c) * (w + spacing.x / 2.f) + centreShift + startX -
                            alignX * static_cast<float>(a) * w;
            const float y = static_cast<float>(r) * (h + spacing.y / 2.f) + startY;
            UIRect& child = *children[static_cast<size_t>(i)];
            // y was counted downwards, while anchored positions grow upwards from the top-left
            // anchor, hence the minus. A 100 by 100 cell at 0, 0 with a centred pivot gives (50,
            // -50).
            positions.push_back({x + child.pivot.x * w, -y - (1.f - child.pivot.y) * h, 0.f});
            ++c;
        }
    }

    const bool glide = animate && !firstTime;
    auto& tweens = engine().Tweens();
    std::vector<uint64_t> ids;
    std::vector<engine::Vec3> sizes;
    for (int i = 0; i < n; ++i) {
        UIRect& child = *children[static_cast<size_t>(i)];
        const engine::Vec3 target = positions[static_cast<size_t>(i)];
        child.anchorMin = {0.f, 1.f};
        child.anchorMax = {0.f, 1.f};
        child.SetSize(children[0]->Width(), children[0]->Height());
        // A child already on its way to (or at) this place keeps going.
        const bool sameTarget = static_cast<size_t>(i) < placedIds_.size() &&
                                placedIds_[static_cast<size_t>(i)] == child.InstanceId() &&
                                static_cast<size_t>(i) < tPos.size() &&
                                tPos[static_cast<size_t>(i)] == target;
        if (!glide) {
            // A glide still running would go on writing the position and undo this placement.
            tweens.Kill(child.InstanceId());
            child.anchoredPosition = target;
        } else if (!sameTarget) {
            tweens.Kill(child.InstanceId());
            // The tween callbacks hold a reference rather than a pointer, because the child may be
            // destroyed before the glide ends.
            engine::Ref<UIRect> ref(&child);
            tweens
                .To([ref] { return ref.Get() ? ref->anchoredPosition : engine::Vec3{}; },
                    [ref](engine::Vec3 v) {
                        if (auto* r = ref.Get()) r->anchoredPosition = v;
                    },
                    target, tweenDuration)
                .SetEase(tweenEase)
                .SetLink(child.InstanceId());
        }
        ids.push_back(child.InstanceId());
        // Recorded after SetSize, so the grid's own resizing is not taken for a change in the next
        // frame.
        sizes.push_back(child.size);
    }
    tPos = positions;
    placedIds_ = std::move(ids);
    placedSizes_ = std::move(sizes);
    firstTime = false;
}

}  // namespace archipel
