#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/MonoBase.h"
#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace archipel {

// The cloud transition that hides a switch of island: clouds slide in from off-screen points to
// cover the screen, a caption may show in the middle, and they slide out again. Everything runs
// on real time, so a transition ends on time even while the game's time scale is 0.
//
// Authored: `content` (path of the overlay object), `txtMiddleText` (path of the caption object;
// optional), `clouds` (paths of the cloud objects), `targets` (one off-screen local position per
// cloud), `easeIn`, `easeOut`. A cloud's authored local position is where it covers the screen.
class UIClouds : public engine::ComponentOf<UIClouds, MonoBase> {
public:
    enum class State { Hidden, Showing, Shown, Hiding };

    // The overlay that is enabled last; Show and Hide act on it.
    static inline UIClouds* instance = nullptr;

    // Covers the screen in `duration` seconds, then grows the caption and calls `onComplete`,
    // at once or after `pauseInMiddleDuration` seconds of real time.
    static void Show(double duration, std::function<void()> onComplete = {},
                     double pauseInMiddleDuration = 0.0, const std::string& customText = {});
    // Uncovers the screen in `duration` seconds, then hides the overlay and calls `onComplete`.
    static void Hide(double duration, std::function<void()> onComplete = {},
                     std::optional<engine::Ease> customEase = std::nullopt);

    void DoShow(double duration, std::function<void()> onComplete, double pauseInMiddleDuration,
                const std::string& customText);
    void DoHide(double duration, std::function<void()> onComplete, std::optional<engine::Ease> customEase);

    // --- what a front-end reads
    State CurrentState() const { return state_; }
    // The overlay is up (from the start of Show to the end of Hide).
    bool Visible() const;
    // How much of the way to their covering positions the clouds are: 0 uncovered, 1 covered.
    float Coverage() const;
    const std::string& CaptionText() const { return captionText_; }
    float CaptionScale() const;

    engine::Ease easeIn = engine::Ease::OutQuad;
    engine::Ease easeOut = engine::Ease::InQuad;
    // The covering local position of each cloud, taken when the overlay is created.
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec3> targets;

    engine::GameObject* Content() const { return content_.Get(); }
    std::vector<engine::GameObject*> Clouds() const;

    template <class V>
    void Fields(V& v) {
        v("content", contentPath_);
        v("txtMiddleText", captionPath_);
        v("clouds", cloudPaths_);
        v("targets", targets);
        v("easeIn", easeIn);
        v("easeOut", easeOut);
    }
    void Load(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetCaptionScale(float scale);
    void StopClouds();
    void CloudArrived(uint64_t transition);
    // Starts a new transition; callbacks of an unfinished earlier one are dropped.
    uint64_t BeginTransition(State state);

    std::string contentPath_;
    std::string captionPath_;
    std::vector<std::string> cloudPaths_;
    engine::Ref<engine::GameObject> content_;
    engine::Ref<engine::GameObject> caption_;
    std::vector<engine::Ref<engine::GameObject>> clouds_;

    State state_ = State::Hidden;
    std::string captionText_;
    float captionScale_ = 0.f;
    uint64_t transition_ = 0;
    size_t arrived_ = 0;
    double pause_ = 0.0;
    double duration_ = 0.0;
    std::function<void()> onShown_;
};

}  // namespace archipel
