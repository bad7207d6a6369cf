/*
 * Builds an SVG image as text and uses it to draw a report of stacked plots. Each drawing call
 * appends one element to `body_`, and Finish wraps the collected text in the root element. SVG
 * paints elements in document order, so the order of calls decides what covers what: background
 * first, then grid and marker lines, then bands and curves. DrawReport works out the whole layout
 * before it creates the writer, because the image height depends on the number of panels and
 * markers.
 */
#include "apps/archipel/simulate/Svg.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/common/NumberUtils.h"

namespace archipel::sim {

SvgWriter::SvgWriter(double width, double height) : width_(width), height_(height) {}

// Works byte by byte: multi-byte UTF-8 characters pass through unchanged, since none of their
// bytes equals one of these ASCII characters.
std::string SvgWriter::Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void SvgWriter::Rect(double x, double y, double w, double h, const std::string& fill,
                     const std::string& stroke) {
    body_ += fmt::format(
        "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\" stroke=\"{}\"/>\n", x,
        y, w, h, fill, stroke);
}

void SvgWriter::Line(double x1, double y1, double x2, double y2, const std::string& stroke, double width,
                     const std::string& dash) {
    // An empty `dash` leaves the attribute out altogether, which gives a solid line.
    body_ += fmt::format(
        "<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\" "
        "stroke-width=\"{}\"{}/>\n",
        x1, y1, x2, y2, stroke, width,
        dash.empty() ? std::string() : fmt::format(" stroke-dasharray=\"{}\"", dash));
}

void SvgWriter::Polyline(const std::vector<std::pair<double, double>>& points, const std::string& stroke,
                         double width) {
    if (points.empty()) return;
    std::string list;
    for (const auto& [x, y] : points) list += fmt::format("{:.1f},{:.1f} ", x, y);
    body_ += fmt::format(
        "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"{}\" stroke-linejoin=\"round\" "
        "points=\"{}\"/>\n",
        stroke, width, list);
}

// SVG closes a polygon by itself, so the first point need not be repeated at the end.
void SvgWriter::Polygon(const std::vector<std::pair<double, double>>& points, const std::string& fill,
                        double opacity) {
    if (points.empty()) return;
    std::string list;
    for (const auto& [x, y] : points) list += fmt::format("{:.1f},{:.1f} ", x, y);
    body_ += fmt::format("<polygon fill=\"{}\" fill-opacity=\"{}\" stroke=\"none\" points=\"{}\"/>\n", fill,
                         opacity, list);
}

void SvgWriter::Text(double x, double y, const std::string& text, double size, const std::string& anchor,
                     const std::string& fill, double rotate) {
    // The rotation is given the text's own anchor point as its centre; without it the text would
    // swing around the image's top left corner and land elsewhere.
    const std::string turn =
        rotate != 0 ? fmt::format(" transform=\"rotate({} {:.1f} {:.1f})\"", rotate, x, y) : std::string();
    body_ += fmt::format(
        "<text x=\"{:.1f}\" y=\"{:.1f}\" font-family=\"sans-serif\" font-size=\"{}\" text-anchor=\"{}\" "
        "fill=\"{}\"{}>{}</text>\n",
        x, y, size, anchor, fill, turn, Escape(text));
}

// The viewBox repeats the image size, so one drawing unit is one pixel at natural size. `body_` is
// left unchanged.
std::string SvgWriter::Finish() const {
    return fmt::format(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} "
               "{1}\">\n",
               width_, height_) +
           body_ + "</svg>\n";
}

namespace {

// A round step for about `count` ticks over [0, top].
double TickStep(double top, int count) {
    // The logarithm below needs a positive value.
    if (top <= 0) return 1.0;
    // A hair below, so that 24.001 hours in 12 ticks still step by 2.
    const double raw = top / count * (1.0 - 1e-3);
    // The power of ten at or below the raw step, then the first round multiple that is large
    // enough. A top of 700 in 5 ticks gives raw 139.86 and magnitude 100; 100 is too small, so the
    // step is 200.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= factor * magnitude) return factor * magnitude;
    return 10.0 * magnitude;
}

}  // namespace

std::string DrawReport(const std::string& title, const std::string& subtitle,
                       const std::vector<Panel>& panels, const std::vector<Marker>& markers, double hours) {
    const double width = 1100, left = 80, right = 190, top = 64, panelHeight = 190, gap = 45;
    const double plotWidth = width - left - right;
    // The milestones' list under the plots, three columns.
    const double listTop = top + panels.size() * (panelHeight + gap) + 30;
    // Division rounded up: 7 markers take 3 rows. No markers give 0 rows, and then the list loop
    // that divides by `listRows` never runs.
    const size_t listRows = (markers.size() + 2) / 3;
    const double height = listTop + (markers.empty() ? 0 : 24 + listRows * 16) + 20;
    // At least one minute, so that `xOf` never divides by zero.
    hours = std::max(hours, 1.0 / 60.0);
    SvgWriter svg(width, height);
    svg.Rect(0, 0, width, height, "#ffffff");
    svg.Text(left, 26, title, 20, "start", "#222");
    svg.Text(left, 46, subtitle, 13, "start", "#666");
    // Times outside the run are pinned to the plot's edges. With 24 hours, hour 12 lands at 80 +
    // 830 / 2 = 495.
    auto xOf = [&](double h) { return left + plotWidth * std::clamp(h / hours, 0.0, 1.0); };
    const double xStep = TickStep(hours, 12);

    for (size_t p = 0; p < panels.size(); ++p) {
        const Panel& panel = panels[p];
        const double y0 = top + p * (panelHeight + gap) + 20;
        const double y1 = y0 + panelHeight;
        double maxValue = 0.0;
        for (const auto& s : panel.series)
            for (const auto& [x, v] : s.points) maxValue = std::max(maxValue, v);
        for (const auto& b : panel.bands)
            for (double v : b.high) maxValue = std::max(maxValue, v);
        // An empty or all-zero panel still needs a scale above zero for `yOf` to divide by.
        if (maxValue <= 0) maxValue = 1;
        const double yStep = TickStep(maxValue, 5);
        // The axis ends on a whole step: a maximum of 700 with step 200 gives 800.
        const double yTop = std::ceil(maxValue / yStep) * yStep;
        // SVG's y grows downwards, so values are subtracted from the bottom edge `y1`. Negative
        // values are drawn on the zero line.
        auto yOf = [&](double v) { return y1 - panelHeight * std::clamp(v / yTop, 0.0, 1.0); };

        svg.Rect(left, y0, plotWidth, panelHeight, "#fafafa", "#ccc");
        svg.Text(left, y0 - 8, panel.title, 14, "start", "#222");
        // The half step of slack keeps the top grid line when repeated addition overshoots `yTop`
        // slightly.
        for (double v = 0; v <= yTop + yStep / 2; v += yStep) {
            svg.Line(left, yOf(v), left + plotWidth, yOf(v), "#e4e4e4");
            svg.Text(left - 6, yOf(v) + 4, NumberUtils::Format(v), 11, "end", "#555");
        }
        for (double h = 0; h <= hours * 1.001; h += xStep) {
            svg.Line(xOf(h), y1, xOf(h), y1 + 4, "#999");
            svg.Text(xOf(h), y1 + 16, fmt::format("{}h", NumberUtils::Format(h)), 11, "middle", "#555");
        }
        for (const auto& m : markers) svg.Line(xOf(m.hours), y0, xOf(m.hours), y1, "#b0b0d8", 1, "4,3");
        for (const auto& band : panel.bands) {
            std::vector<std::pair<double, double>> outline;
            // The outline runs along the high values from left to right, then back along the low
            // ones, to enclose the band. `high`, `low` and `median` are read by the index of
            // `hours`, so each must have at least as many entries.
            for (size_t i = 0; i < band.hours.size(); ++i)
                outline.emplace_back(xOf(band.hours[i]), yOf(band.high[i]));
            for (size_t i = band.hours.size(); i-- > 0;)
                outline.emplace_back(xOf(band.hours[i]), yOf(band.low[i]));
            svg.Polygon(outline, band.color, 0.25);
            std::vector<std::pair<double, double>> line;
            for (size_t i = 0; i < band.hours.size(); ++i)
                line.emplace_back(xOf(band.hours[i]), yOf(band.median[i]));
            svg.Polyline(line, band.color, 2);
        }
        for (const auto& s : panel.series) {
            std::vector<std::pair<double, double>> line;
            for (const auto& [h, v] : s.points) line.emplace_back(xOf(h), yOf(v));
            svg.Polyline(line, s.color, 1.6);
        }
        // The legend, right of the plot.
        double ly = y0 + 14;
        // Captures `ly` by reference, so each call moves the next entry down 17 pixels.
        auto legend = [&](const std::string& label, const std::string& color) {
            svg.Rect(left + plotWidth + 12, ly - 9, 12, 10, color);
            svg.Text(left + plotWidth + 30, ly, label, 12, "start", "#333");
            ly += 17;
        };
        for (const auto& b : panel.bands) legend(b.label, b.color);
        for (const auto& s : panel.series) legend(s.label, s.color);
    }
    // Milestones: numbered at the top of the plots (close ones staggered), named in the list below.
    double lastX = -1e9;
    int level = 0;
    for (size_t i = 0; i < markers.size(); ++i) {
        const double x = xOf(markers[i].hours);
        // Each marker is compared with the one just before it, which relies on markers being in
        // time order. Positions 100, 105 and 130 get levels 0, 1 and 0; in a long cluster the
        // level wraps to 0 after 5.
        level = x - lastX < 14 ? (level + 1) % 6 : 0;
        lastX = x;
        svg.Text(x + 2, top + 32 + level * 11, std::to_string(i + 1), 10, "start", "#5a5a9a");
    }
    svg.Text(width / 2, listTop - 8, "game time (hours)", 12, "middle", "#555");
    if (!markers.empty()) svg.Text(left, listTop + 14, "Milestones", 14, "start", "#222");
    for (size_t i = 0; i < markers.size(); ++i) {
        // Fills column by column: with 7 markers in 3 rows, index 4 goes to column 1, row 1,
        // counting from 0.
        const double x = left + (i / listRows) * (plotWidth + right - 40) / 3.0;
        const double y = listTop + 34 + (i % listRows) * 16;
        svg.Text(x, y, fmt::format("{}. {}", i + 1, markers[i].label), 12, "start", "#333");
    }
    return svg.Finish();
}

}  // namespace archipel::sim
