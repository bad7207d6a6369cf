#pragma once

#include <cstdint>

#include <imgui.h>

namespace archipel::frontend {

// The desktop's look: fonts and ImGui colours, and the colour helpers the views share.
class Theme {
public:
    // Loads the fonts (DejaVu Sans when the system has it, ImGui's own font otherwise) and sets the
    // style. Call once after ImGui::CreateContext and before the renderer uploads the fonts.
    static void Apply();

    static ImFont* Regular() { return regular_; }
    static ImFont* Bold() { return bold_; }
    static ImFont* Large() { return large_; }
    static ImFont* Title() { return title_; }
    static ImFont* Small() { return small_; }
    // The font of `font`'s family closest to `size`, so scaled text stays sharp.
    static ImFont* FontFor(float size, bool bold = false);

    // 0xRRGGBBAA (the game's colours) as ImGui's packed colour.
    static ImU32 Color(uint32_t rgba);
    static ImVec4 ColorVec(uint32_t rgba);

    static constexpr uint32_t kText = 0xF4F1E8FFu;
    static constexpr uint32_t kTextDim = 0xB8C2CCFFu;
    static constexpr uint32_t kPanel = 0x1B2A3AF2u;
    static constexpr uint32_t kPanelLight = 0x26384BFFu;
    static constexpr uint32_t kAccent = 0xF2A541FFu;
    static constexpr uint32_t kGood = 0x7FD85AFFu;
    static constexpr uint32_t kBad = 0xE8503AFFu;

private:
    static inline ImFont* regular_ = nullptr;
    static inline ImFont* bold_ = nullptr;
    static inline ImFont* large_ = nullptr;
    static inline ImFont* title_ = nullptr;
    static inline ImFont* small_ = nullptr;
};

}  // namespace archipel::frontend
