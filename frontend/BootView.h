#pragma once

#include <functional>
#include <string>

#include <imgui.h>

namespace archipel {
class LoadingPanel;
class UIClouds;
}  // namespace archipel

namespace archipel::frontend {

// The loading screen with its progress bar, texts and the consent popup of the first start, and
// the cloud cover of island switches. Both are drawn from their models; the consent buttons call
// the loading panel's handlers, as the scene's buttons would.
class BootView {
public:
    void DrawLoading(LoadingPanel& panel, ImVec2 screen, double time);
    void DrawClouds(const UIClouds& clouds, ImVec2 screen);

private:
    void DrawConsent(LoadingPanel& panel, ImVec2 screen);
};

}  // namespace archipel::frontend
