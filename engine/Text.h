#pragma once

#include <string>
#include <string_view>

namespace archipel::engine {

// ASCII case folding, the same in every locale: names in content and commands are ASCII.
char ToLowerAscii(char c);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace archipel::engine
