#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/ui/UIWindow.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"

namespace archipel {

// The storage counter of the top bar: a slider that follows the fill level, "{0}/{1}" with the
// stored count and the capacity, a fill tinted from the empty to the full colour, and a marker
// while the storage is full.
//
// Authored: `emptyColor`, `fullColor` ("#RRGGBB" or "#RRGGBBAA"), `fullMarker` (object path).
class UIStorageWidget : public engine::ComponentOf<UIStorageWidget, UIWindow> {
public:
    static constexpr double kSliderSeconds = 0.5;

    uint32_t emptyColor = 0x7FD85AFFu;
    uint32_t fullColor = 0xE8503AFFu;
    engine::Ref<engine::GameObject> fullMarker;

    // --- what a front-end reads
    // The slider's value, moving toward the fill level.
    float slider = 0.f;
    std::string text;
    // 0xRRGGBBAA.
    uint32_t fillColor = 0x7FD85AFFu;
    bool fullMarkerShown = false;

    void Refresh();
    // The colour between `from` (t = 0) and `to` (t = 1), channel by channel.
    static uint32_t LerpColor(uint32_t from, uint32_t to, float t);

    void DescribeContent(nlohmann::ordered_json& out) const override;
    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("emptyColor", engine::ColorField(emptyColor));
        v("fullColor", engine::ColorField(fullColor));
        v("fullMarker", fullMarkerPath_);
    }
    void Load(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string fullMarkerPath_;
    Subscriptions stackSubscriptions_;
    engine::Tween sliderTween_;
};

}  // namespace archipel
