#pragma once

namespace archipel {

// The whole saved state of the player.
class Player {
public:
    Player() = default;
};

}  // namespace archipel
