#pragma once

#include <imgui.h>

#include "frontend/model/WorldPicture.h"

namespace archipel::frontend {

// Paints the world picture on the screen's background: the ocean with its waves, then every mark
// in order (shapes, dashed plot borders, bars, labels).
class WorldRenderer {
public:
    void Draw(ImDrawList& list, const WorldPicture& picture, ImVec2 screen, double time);

private:
    void DrawWaves(ImDrawList& list, const WorldPicture& picture, ImVec2 screen, double time);
    static bool Covers(const WorldMark& mark, ImVec2 screen);
    enum class Part { Shape, Label, Both };
    void DrawMark(ImDrawList& list, const WorldMark& mark, Part part);
    void DrawLabel(ImDrawList& list, const WorldMark& mark, bool drawsShape);
};

}  // namespace archipel::frontend
