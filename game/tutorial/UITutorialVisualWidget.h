#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/ui/WindowID.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace archipel {

// Where a pointer's position lives: on the island (projected with the main camera) or on the UI.
enum class PositionSpace : int32_t { World = 0, Screen = 1 };

// What the tutorial pointer shows and where; copied into the widget on every show.
struct DisplayOptions {
    bool showTap = false;
    bool showHold = false;
    bool showProgress = false;
    // Optional delay before the markers appear; 0 = none.
    float showTapTimer = 0.0f;
    float showTapTimerValue = 0.0f;
    PositionSpace space = PositionSpace::World;
    // Where to point when no target object is given.
    engine::Vec3 position;
    // While this window is open the pointer may show over windows.
    WindowID requiredWindow = WindowID::None;
    bool showOnlyIfNoPopupsAndPanelsAreOpened = false;
    // An extra condition tested every frame (true when absent).
    std::function<bool()> customShowAction;
    // The object the pointer follows, if any.
    engine::Ref<engine::GameObject> customPositionTarget;
    // A control of a window the pointer points at in screen space: the window and the name of
    // its button or row. The front-end places the marker over it.
    WindowID targetWindow = WindowID::None;
    // The row (its key; empty for the window's own buttons) and the button within it.
    std::string targetRow;
    std::string targetControl;
    // What the pointer points at, in words (for testers).
    std::string targetName;
    double currentProgress = 0.0;
    double targetProgress = 0.0;
    std::string progressTitle;
};

// The tutorial pointer: a tapping hand or a hold hint over the control or island spot to use
// next, and an optional progress panel. One instance in the scene.
class UITutorialVisualWidget : public engine::ComponentOf<UITutorialVisualWidget, MonoBase> {
public:
    // A marker of the pointer as it shows now: visible or not, and where (the screen position of
    // a screen-space pointer, the island position of a world-space one, which the front-end
    // projects with the camera).
    struct Marker {
        bool visible = false;
        engine::Vec3 position;
    };
    // The progress panel as it shows now: its slider, title and "{current}/{target}" text.
    struct ProgressPanel {
        bool visible = false;
        float slider = 0.0f;
        std::string txtTitle;
        std::string txtProgress;
    };

    // --- the scene's parts: the tap marker, the hold marker and the progress panel
    Marker objTap;
    Marker objHold;
    ProgressPanel objProgress;

    static UITutorialVisualWidget* Instace() { return instance_; }

    static void Show(const DisplayOptions& options);
    static void Clear();
    void ResetTimer() { options_.showTapTimerValue = 0.0f; }

    const DisplayOptions& Options() const { return options_; }
    // The position pointed at now: the target object's, else the authored one.
    engine::Vec3 GetPosition() const;
    bool TapVisible() const { return objTap.visible; }
    bool HoldVisible() const { return objHold.visible; }
    bool ProgressVisible() const { return objProgress.visible; }
    bool WindowRequirement() const { return windowRequirement_; }
    // Slider share of the progress panel, 0 … 1 (a target of 0 or less counts as reached).
    float ProgressValue() const;
    // "{current}/{target}".
    std::string ProgressText() const;
    nlohmann::ordered_json Describe() const;

    // Re-evaluates where and whether the markers show (on show and on every window change).
    void Set();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ClearOwn();
    void SetProgress(bool show);

    static inline UITutorialVisualWidget* instance_ = nullptr;
    DisplayOptions options_;
    engine::Vec3 lastPosition_;
    bool windowRequirement_ = false;
    Subscriptions subscriptions_;
};

}  // namespace archipel
