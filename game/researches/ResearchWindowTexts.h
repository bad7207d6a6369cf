#pragma once

#include <cstdint>
#include <string>

namespace archipel {

class ResearchManager;
class Research;

// What the research windows share: the player's research manager and the icon texts of items.
struct ResearchWindowTexts {
    // Null without a player.
    static ResearchManager* Manager();
    // The player's record of a research, or null.
    static Research* Record(uint64_t researchID);
    // The item's icon text ("<sprite=4>"), empty when the content has no icon configuration.
    static std::string IconText(uint64_t item);
    // "<sprite=N>" with the item's sprite index (0 without an icon configuration).
    static std::string SpriteOf(uint64_t item);
};

}  // namespace archipel
