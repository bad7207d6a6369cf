#pragma once

namespace archipel {

// One multiplier that reads clamped to 1 ... 100 000, whatever is added or set; it never shrinks
// what it scales (a requirement's amount).
class Mod {
public:
    static constexpr float kMinimum = 1.f;
    static constexpr float kMaximum = 100000.f;

    float Multiplier() const;

    void Add(float value) { multiplier += value; }
    void AddOtherMultiplier(float value) { multiplier *= value; }
    // Takes a float or a double alike.
    void Set(double value) { multiplier = static_cast<float>(value); }

private:
    float multiplier = 1.f;
};

}  // namespace archipel
