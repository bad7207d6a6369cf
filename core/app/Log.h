#pragma once

#include <string>

namespace archipel {

// The game's log. Msg writes progress messages in development builds only; Wrn and Err accept
// their text in every build but discard it in the shipped one.
class Log {
public:
    static void Msg(const std::string& text);
    static void Wrn(const std::string& text);
    static void Err(const std::string& text);
};

}  // namespace archipel
