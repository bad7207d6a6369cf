#pragma once

#include <imgui.h>

namespace archipel::frontend {

// Draws the tutorial's visuals from their models: the pointer (a tapping hand or a hold hint over
// a control or an island spot, following the camera), the progress panel and the quest-giver
// dialog, whose click goes to the dialog's model.
class TutorialView {
public:
    void Draw(ImVec2 screen, double time);

private:
    void DrawPointer(ImDrawList& list, ImVec2 screen, double time);
    void DrawProgress(ImVec2 screen);
    void DrawDialog(ImVec2 screen);
};

}  // namespace archipel::frontend
