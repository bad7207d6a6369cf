/*
 * Loads five fonts into ImGui's atlas, sets the global ImGui style and converts 0xRRGGBBAA colours
 * for ImGui. Apply fills the static font pointers, and FontFor then picks among them by size and
 * boldness; before Apply it returns null. The atlas owns the fonts, so the pointers are valid only
 * as long as it is.
 */
#include "frontend/Theme.h"

#include <cmath>
#include <filesystem>

namespace archipel::frontend {

namespace {

constexpr float kRegularSize = 17.f;
constexpr float kSmallSize = 14.f;
constexpr float kLargeSize = 24.f;
constexpr float kTitleSize = 44.f;

// Returns the first existing path, so the order is the preference; the list must end with a null.
// The error code overload keeps an unreadable path from throwing.
const char* FindFont(const char* const* candidates) {
    for (const char* const* c = candidates; *c; ++c) {
        std::error_code ec;
        if (std::filesystem::exists(*c, ec)) return *c;
    }
    return nullptr;
}

// Falls back to ImGui's built-in font when there is no file or it cannot be loaded.
ImFont* Load(const char* file, float size) {
    ImGuiIO& io = ImGui::GetIO();
    if (file) {
        ImFontConfig config;
        config.OversampleH = 2;
        // Latin with its accents covers the shipped languages.
        static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0x2190, 0x2193, 0};
        if (ImFont* font = io.Fonts->AddFontFromFileTTF(file, size, &config, kRanges)) return font;
    }
    ImFontConfig config;
    // The built-in font is requested smaller, in whole pixels: 17 gives 14 and 44 gives 35.
    config.SizePixels = std::round(size * 0.8f);
    return io.Fonts->AddFontDefault(&config);
}

}  // namespace

void Theme::Apply() {
    static const char* const kRegularFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                "/usr/share/fonts/TTF/DejaVuSans.ttf", nullptr};
    static const char* const kBoldFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                             "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf", nullptr};
    const char* regularFile = FindFont(kRegularFiles);
    const char* boldFile = FindFont(kBoldFiles);
    // Without a bold file the headings use the regular face, still at their own sizes.
    if (!boldFile) boldFile = regularFile;
    regular_ = Load(regularFile, kRegularSize);
    bold_ = Load(boldFile, kRegularSize);
    large_ = Load(boldFile, kLargeSize);
    small_ = Load(regularFile, kSmallSize);
    title_ = Load(boldFile, kTitleSize);
    // Text drawn without an explicit font uses this one.
    ImGui::GetIO().FontDefault = regular_;

    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 10.f;
    style.ChildRounding = 8.f;
    style.FrameRounding = 7.f;
    style.PopupRounding = 8.f;
    style.GrabRounding = 6.f;
    style.ScrollbarRounding = 8.f;
    style.WindowPadding = ImVec2(16.f, 14.f);
    style.FramePadding = ImVec2(12.f, 6.f);
    style.ItemSpacing = ImVec2(10.f, 8.f);
    style.WindowBorderSize = 1.f;
    style.FrameBorderSize = 0.f;

    ImVec4* colors = style.Colors;
    colors[ImGuiCol_Text] = ColorVec(kText);
    colors[ImGuiCol_TextDisabled] = ColorVec(0x8A96A3FFu);
    // The panel colour's opacity is 0xF2, about 95 percent, so the scene shows through faintly.
    colors[ImGuiCol_WindowBg] = ColorVec(kPanel);
    colors[ImGuiCol_ChildBg] = ColorVec(0x22344880u);
    colors[ImGuiCol_PopupBg] = ColorVec(kPanel);
    colors[ImGuiCol_Border] = ColorVec(0x5B7A99A0u);
    colors[ImGuiCol_FrameBg] = ColorVec(0x2E4660FFu);
    colors[ImGuiCol_FrameBgHovered] = ColorVec(0x3A5878FFu);
    colors[ImGuiCol_FrameBgActive] = ColorVec(0x456A90FFu);
    colors[ImGuiCol_TitleBg] = ColorVec(0x16222FFFu);
    colors[ImGuiCol_TitleBgActive] = ColorVec(0x1F3347FFu);
    colors[ImGuiCol_Button] = ColorVec(0xD9822BFFu);
    colors[ImGuiCol_ButtonHovered] = ColorVec(0xEE9A45FFu);
    colors[ImGuiCol_ButtonActive] = ColorVec(0xB96A1EFFu);
    colors[ImGuiCol_Header] = ColorVec(0x2E4660FFu);
    colors[ImGuiCol_HeaderHovered] = ColorVec(0x3A5878FFu);
    colors[ImGuiCol_HeaderActive] = ColorVec(0x456A90FFu);
    colors[ImGuiCol_SliderGrab] = ColorVec(kAccent);
    colors[ImGuiCol_SliderGrabActive] = ColorVec(0xFFC270FFu);
    colors[ImGuiCol_CheckMark] = ColorVec(kAccent);
    colors[ImGuiCol_PlotHistogram] = ColorVec(kGood);
    colors[ImGuiCol_Separator] = ColorVec(0x5B7A9960u);
    colors[ImGuiCol_ScrollbarBg] = ColorVec(0x00000030u);
    colors[ImGuiCol_ModalWindowDimBg] = ColorVec(0x00000070u);
}

// The limits lie midway between the loaded sizes: from 34 the title font, from 20.5 the large one,
// and up to 15.5 the small one. The two largest come from the bold file, so boldness matters only
// below 20.5. Bold text has no small variant: size 13 in bold uses the 17 pixel font scaled down.
ImFont* Theme::FontFor(float size, bool bold) {
    if (size >= (kLargeSize + kTitleSize) * 0.5f) return title_;
    if (size >= (kRegularSize + kLargeSize) * 0.5f) return large_;
    if (bold) return bold_;
    if (size <= (kSmallSize + kRegularSize) * 0.5f) return small_;
    return regular_;
}

// IM_COL32 puts the channels in the order ImGui is built for, so the game's value must not be
// passed to a draw list directly.
ImU32 Theme::Color(uint32_t rgba) {
    return IM_COL32((rgba >> 24) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF);
}

// Maps each byte to a value from 0 to 1; an opacity of 0x80 becomes about 0.5.
ImVec4 Theme::ColorVec(uint32_t rgba) {
    return ImVec4(static_cast<float>((rgba >> 24) & 0xFF) / 255.f,
                  static_cast<float>((rgba >> 16) & 0xFF) / 255.f,
                  static_cast<float>((rgba >> 8) & 0xFF) / 255.f, static_cast<float>(rgba & 0xFF) / 255.f);
}

}  // namespace archipel::frontend
