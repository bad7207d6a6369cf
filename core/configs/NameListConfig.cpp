/*
 * Turns a block of text into a list of names, skipping blank lines and dropping Windows line
 * endings, and draws one at random when there is one.
 */
#include "core/configs/NameListConfig.h"

#include <sstream>

#include "core/common/MRnd.h"

namespace archipel {

void NameListConfig::Generate() {
    names.clear();
    std::istringstream lines(input);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
}

std::optional<std::string> NameListConfig::GetRandom() const {
    if (const auto* name = MRnd::RandomElement(names)) return *name;
    return std::nullopt;
}

}  // namespace archipel
