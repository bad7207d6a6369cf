// Checks a screenshot of the desktop game: the picture is not blank, the HUD strip at the top
// holds content, and so does the island in the middle. Prints what it measured; exits 1 when a
// check fails, 2 when the file cannot be read.
//
//     archipel_screenshot_check FILE [--expect-width W --expect-height H] [--expect-window] [--no-hud]
//
// --expect-window: a window is drawn in the middle (much of it the window's ground, with text on
// it); --no-hud: the picture is of the first start's questions, before the HUD shows;
// --expect-advertisement: an advertisement covers the window (its dark ground along the top, with
// its orange caption).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <stb_image.h>

namespace {

struct Region {
    const char* name;
    int x0, y0, x1, y1;
};

struct Stats {
    int colours = 0;          // distinct colours at 4 bits a channel
    double spread = 0.0;      // standard deviation of the luminance
    double unlikeMost = 0.0;  // share of pixels that differ clearly from the region's commonest colour
};

Stats Measure(const unsigned char* pixels, int width, const Region& r) {
    std::map<int, int> counts;
    double sum = 0, sumSq = 0;
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 3;
            counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)]++;
            const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += l;
            sumSq += l * l;
            ++n;
        }
    Stats s;
    if (n == 0) return s;
    s.colours = static_cast<int>(counts.size());
    const double mean = sum / n;
    s.spread = std::sqrt(std::max(0.0, sumSq / n - mean * mean));
    const int common = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                           return a.second < b.second;
                       })->first;
    const int cr = (common >> 8) * 16, cg = ((common >> 4) & 15) * 16, cb = (common & 15) * 16;
    int unlike = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 3;
            if (std::abs(p[0] - cr) + std::abs(p[1] - cg) + std::abs(p[2] - cb) > 60) ++unlike;
        }
    s.unlikeMost = static_cast<double>(unlike) / n;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--expect-width W --expect-height H]\n", argv[0]);
        return 2;
    }
    int expectW = 0, expectH = 0;
    bool expectWindow = false, hudShown = true, expectAd = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--expect-window") == 0) expectWindow = true;
        if (std::strcmp(argv[i], "--no-hud") == 0) hudShown = false;
        if (std::strcmp(argv[i], "--expect-advertisement") == 0) expectAd = true;
        if (i + 1 >= argc) continue;
        if (std::strcmp(argv[i], "--expect-width") == 0)
            expectW = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--expect-height") == 0)
            expectH = std::atoi(argv[++i]);
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 2;
    }
    bool ok = true;
    auto check = [&ok](bool pass, const char* what) {
        std::printf("%-58s %s\n", what, pass ? "ok" : "FAILED");
        ok = ok && pass;
    };
    std::printf("%s: %dx%d\n", argv[1], width, height);
    if (expectW > 0) check(width == expectW && height == expectH, "the picture has the window's size");

    // The HUD strip is the top 64 pixels; the island sits in the middle of the screen.
    const Region whole{"whole", 0, 0, width, height};
    const Region hud{"hud", 0, 0, width, std::min(height, 64)};
    const Region island{"island", width * 3 / 10, height * 3 / 10, width * 7 / 10, height * 7 / 10};
    const Stats all = Measure(pixels, width, whole);
    const Stats top = Measure(pixels, width, hud);
    const Stats middle = Measure(pixels, width, island);
    std::printf("whole:  %5d colours, spread %6.1f, %5.1f%% unlike the commonest colour\n", all.colours,
                all.spread, all.unlikeMost * 100);
    std::printf("hud:    %5d colours, spread %6.1f, %5.1f%% unlike the commonest colour\n", top.colours,
                top.spread, top.unlikeMost * 100);
    std::printf("island: %5d colours, spread %6.1f, %5.1f%% unlike the commonest colour\n", middle.colours,
                middle.spread, middle.unlikeMost * 100);

    check(all.colours >= 24 && all.spread > 12.0, "the picture is not blank");
    // Text, counters and the level bar on the strip's plain background.
    if (hudShown) check(top.colours >= 12 && top.unlikeMost > 0.04, "the HUD strip holds content");
    if (expectWindow) {
        // The window's dark blue ground (0x1B2A3A, cards 0x26384B) under much of the middle, and
        // text and buttons on it.
        const Region centre{"window", width * 4 / 10, height * 3 / 10, width * 6 / 10, height * 7 / 10};
        int ground = 0, n = 0;
        for (int y = centre.y0; y < centre.y1; ++y)
            for (int x = centre.x0; x < centre.x1; ++x, ++n) {
                const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 3;
                const int dark = std::abs(p[0] - 0x1B) + std::abs(p[1] - 0x2A) + std::abs(p[2] - 0x3A);
                const int card = std::abs(p[0] - 0x26) + std::abs(p[1] - 0x38) + std::abs(p[2] - 0x4B);
                if (std::min(dark, card) < 36) ++ground;
            }
        const Stats inside = Measure(pixels, width, centre);
        const double share = n ? static_cast<double>(ground) / n : 0.0;
        std::printf("window: %5d colours, %5.1f%% window ground\n", inside.colours, share * 100);
        check(share > 0.25 && inside.colours >= 16, "a window is drawn in the middle");
    }
    if (expectAd) {
        // The strip above the advertisement's picture: its ground (0x0B1520) and the orange caption.
        int ground = 0, caption = 0, n = 0;
        for (int y = hud.y0; y < hud.y1; ++y)
            for (int x = hud.x0; x < hud.x1; ++x, ++n) {
                const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 3;
                if (std::abs(p[0] - 0x0B) + std::abs(p[1] - 0x15) + std::abs(p[2] - 0x20) < 24) ++ground;
                if (std::abs(p[0] - 0xF2) + std::abs(p[1] - 0xA5) + std::abs(p[2] - 0x41) < 60) ++caption;
            }
        const double groundShare = n ? static_cast<double>(ground) / n : 0.0;
        std::printf("advertisement: %5.1f%% ground, %d caption pixels\n", groundShare * 100, caption);
        check(groundShare > 0.6 && caption > 30, "an advertisement covers the window");
    }
    // Terrain and plots on the sea: much of the middle is not the sea's colour.
    check(middle.colours >= 8 && middle.unlikeMost > 0.10, "the island region holds content");
    stbi_image_free(pixels);
    return ok ? 0 : 1;
}
