#pragma once

#include <string>

#include "core/app/MonoBase.h"
#include "engine/Object.h"
#include "engine/TweenSequence.h"

namespace archipel {

// A marker that pops up above a world object (the storage's full warning): its content grows
// from nothing while rising `height` above the marker, and sinks and shrinks away again.
//
// Authored: `content` (path of the object that moves and scales; default: the first child),
// `height`, `animDuration`, `enabled`.
class UIWorldSpaceIcon : public engine::ComponentOf<UIWorldSpaceIcon, MonoBase> {
public:
    float height = 3.f;
    double animDuration = 0.5;
    // While false, Show does nothing (Hide still does).
    bool isEnabled = true;
    engine::Ref<engine::GameObject> content;

    // Pops the content up; only while hidden or hiding.
    void Show();
    // Sinks the content away and then deactivates it; only while shown or showing.
    void Hide();
    void Set(bool show) { show ? Show() : Hide(); }
    // Marked active: from the start of Show to the start of Hide.
    bool IsShown() const { return shown_; }

    template <class V>
    void Fields(V& v) {
        v("content", contentPath_);
        v("height", height);
        v("animDuration", animDuration);
        v("enabled", isEnabled);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The content, found on first use: the storage may ask its marker to show before the marker
    // itself has woken.
    engine::GameObject* Content();
    void Build();

    std::string contentPath_;
    bool shown_ = false;
    bool resolved_ = false;
    bool built_ = false;
    // The content's resting place below the marker, taken when the marker wakes.
    engine::Vec3 basePosition_;
    engine::TweenSequence show_;
    engine::TweenSequence hide_;
};

}  // namespace archipel
