#pragma once

#include <string>

namespace archipel {

// A percentage modifier of a Stat, kept as a fraction: 0.25 means +25 %.
struct StatMod {
    double value = 0.0;

    double Apply(double x) const { return (value + 1.0) * x; }
    // The percentage in the shortest general form: "25%" for 0.25.
    std::string ToString() const;
};

}  // namespace archipel
