#pragma once

#include <imgui.h>

namespace archipel::frontend {

// Paints the answers to the player's actions over everything else: the currency icons flying to
// their counters, amounts floating up, refusals shaking where the player clicked, and the notes
// at the foot of the screen. It reads the game's feedback models and changes nothing.
class FeedbackView {
public:
    // What happened on the island (goods carried in, workers sent off): drawn with the world, under
    // the windows.
    void DrawWorld(ImDrawList& list, ImVec2 screen);
    // Everything on the screen's own plane, over the windows.
    void DrawScreen(ImDrawList& list, ImVec2 screen);

private:
    void DrawFlights(ImDrawList& list);
    void DrawEntries(ImDrawList& list, ImVec2 screen, bool world);
};

}  // namespace archipel::frontend
