#pragma once

namespace archipel {

// An authored (minimum, maximum) pair; both ends belong to the range.
template <typename T>
struct MinMax {
    T minValue{};
    T maxValue{};

    bool IsInRange(T value) const { return value >= minValue && value <= maxValue; }
    bool operator==(const MinMax&) const = default;
};

using MinMaxInt = MinMax<int>;

}  // namespace archipel
