#pragma once

#include <string>

namespace archipel {

// Numbers written plainly, without the player's K/M suffixes: whole numbers without decimals
// ("3", "1500"), others with as many decimals as they need ("2.5").
class UINumberText {
public:
    static std::string Plain(double value);
};

}  // namespace archipel
