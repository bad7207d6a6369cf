/*
 * Shows how full the storage is through a count, a fill colour, a marker and a slider that moves
 * smoothly. Storage events and enabling run Refresh, which sets the count, colour and marker at
 * once and leaves the slider to a tween. Without a storage record Refresh returns early and the
 * last values stay.
 */
#include "game/stack/UIStorageWidget.h"

#include <cmath>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/common/NumberUtils.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/ui/UIFields.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "engine/TweenEngine.h"
#include "game/stack/StackData.h"

namespace archipel {

void UIStorageWidget::Load(const nlohmann::json& fields) {
    UIWindow::Load(fields);
    // Set after the base load, so the starting fill takes the empty colour in force by then.
    fillColor = emptyColor;
}

void UIStorageWidget::Awake() {
    // The marker is optional: an empty path is accepted silently, while one that does not resolve
    // is logged.
    if (fullMarkerPath_.empty()) return;
    fullMarker = UIFields::Resolve(*this, fullMarkerPath_);
    if (!fullMarker) Log::Err("UIStorageWidget: no scene object '" + fullMarkerPath_ + "' for fullMarker");
}

uint32_t UIStorageWidget::LerpColor(uint32_t from, uint32_t to, float t) {
    // The negated test also catches NaN, which would otherwise reach the rounding below.
    if (!(t > 0.f)) return from;
    if (t >= 1.f) return to;
    uint32_t out = 0;
    // Blends each 8-bit channel on its own, so none carries into the next. From 0x00 to 0xFF at
    // 0.5 a channel gets 127.5, which rounds to 128 (0x80).
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>((from >> shift) & 0xFFu);
        const float b = static_cast<float>((to >> shift) & 0xFFu);
        out |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

void UIStorageWidget::Refresh() {
    StackData* data = App::Player ? StackData::Of(App::Player->inventory) : nullptr;
    if (!data) return;
    const auto& inventory = App::Player->inventory;
    const float progress = data->Progress(inventory);
    // Written so that NaN (no capacity) reads as empty.
    const float target = progress > 0.f ? (progress < 1.f ? progress : 1.f) : 0.f;
    const bool full = data->IsFull(inventory);

    text = fmt::format("{0}/{1}", NumberUtils::ToPrice(StackData::ItemsCount(inventory)),
                       NumberUtils::ToPrice(data->capacity));
    fillColor = LerpColor(emptyColor, fullColor, target);
    fullMarkerShown = full;
    if (auto* marker = fullMarker.Get()) marker->SetActive(full);

    // Two running tweens would both write the slider, so the old one ends first. The new one
    // starts at the current value and the bar does not jump: stopped at 0.3 on its way to 0.5, it
    // moves on from 0.3 to the new target.
    if (sliderTween_.IsActive()) sliderTween_.Kill();
    sliderTween_ = engine()
                       .Tweens()
                       .Value(slider, target, kSliderSeconds, [this](float value) { slider = value; })
                       .SetEase(engine::Ease::InQuint)
                       .SetLink(InstanceId());
}

void UIStorageWidget::OnEnable() {
    UIWindow::OnEnable();
    stackSubscriptions_.Add(Events::OnItemAddedToStack, [this](Item&) { Refresh(); });
    stackSubscriptions_.Add(Events::OnItemRemovedFromStack, [this](Item&) { Refresh(); });
    // A new capacity changes the count's text and the fill level as well.
    stackSubscriptions_.Add(Events::OnStackUpgraded, [this](StackData&) { Refresh(); });
    Refresh();
}

void UIStorageWidget::OnDisable() {
    stackSubscriptions_.Clear();
    UIWindow::OnDisable();
}

void UIStorageWidget::OnDestroy() {
    // The tween's callback writes into this object, so it must be gone before the object is;
    // OnDisable does not kill it.
    engine().Tweens().Kill(InstanceId());
    UIWindow::OnDestroy();
}

void UIStorageWidget::DescribeContent(nlohmann::ordered_json& out) const {
    // This is the animated value, so shortly after a change it still trails the text and the
    // colour.
    out["slider"] = slider;
    out["text"] = text;
    out["fillColor"] = fmt::format("#{:08X}", fillColor);
    out["full"] = fullMarkerShown;
}

}  // namespace archipel
