#pragma once

#include <string>
#include <utility>
#include <vector>

namespace archipel::sim {

// A small SVG writer: shapes and texts in user units, escaped, no styles sheet.
class SvgWriter {
public:
    SvgWriter(double width, double height);
    void Rect(double x, double y, double w, double h, const std::string& fill,
              const std::string& stroke = "none");
    void Line(double x1, double y1, double x2, double y2, const std::string& stroke, double width = 1.0,
              const std::string& dash = "");
    void Polyline(const std::vector<std::pair<double, double>>& points, const std::string& stroke,
                  double width);
    void Polygon(const std::vector<std::pair<double, double>>& points, const std::string& fill,
                 double opacity);
    // anchor: start, middle or end.
    void Text(double x, double y, const std::string& text, double size = 12,
              const std::string& anchor = "start", const std::string& fill = "#333", double rotate = 0);
    std::string Finish() const;

    static std::string Escape(const std::string& text);

private:
    double width_;
    double height_;
    std::string body_;
};

// One value over game time.
struct Series {
    std::string label;
    std::string color;
    std::vector<std::pair<double, double>> points;  // (hours, value)
};

// The spread of a value over several runs: lowest, median and highest per time.
struct Band {
    std::string label;
    std::string color;
    std::vector<double> hours;
    std::vector<double> low;
    std::vector<double> median;
    std::vector<double> high;
};

struct Panel {
    std::string title;
    std::vector<Series> series;
    std::vector<Band> bands;
};

struct Marker {
    double hours = 0.0;
    std::string label;
};

// Panels stacked over a shared time axis (hours), milestones as dashed lines across all of them.
std::string DrawReport(const std::string& title, const std::string& subtitle,
                       const std::vector<Panel>& panels, const std::vector<Marker>& markers, double hours);

}  // namespace archipel::sim
