// Checks a screenshot of the desktop game: the picture is not blank, the HUD strip at the top
// holds content, and so does the island in the middle. Prints what it measured; exits 1 when a
// check fails, 2 when the file cannot be read.
//
//     archipel_screenshot_check FILE [--expect-width W --expect-height H]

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
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--expect-width") == 0) expectW = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--expect-height") == 0) expectH = std::atoi(argv[i + 1]);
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
    check(top.colours >= 12 && top.unlikeMost > 0.04, "the HUD strip holds content");
    // Terrain and plots on the sea: much of the middle is not the sea's colour.
    check(middle.colours >= 8 && middle.unlikeMost > 0.10, "the island region holds content");
    stbi_image_free(pixels);
    return ok ? 0 : 1;
}
