#pragma once

#include <cstdint>
#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"

namespace archipel {

class Player;
class RateUsConfig;

// Asks once per profile to rate the game: at the first building purchase at least
// RateUsConfig::showAfterMinutes after the profile was created, whatever the player answers then.
// It sits on an object of the gameplay scene and listens while enabled.
class RateUsComponent : public engine::ComponentOf<RateUsComponent, MonoBase> {
public:
    // Whether a purchase now would show the request, and why.
    struct Decision {
        bool show = false;
        std::string reason;
        // When purchases start showing it (0 when it never will: shown already, or no content).
        int64_t dueTimestamp = 0;
    };

    static Decision Decide(const Player* player, const RateUsConfig* config, int64_t now);
    // The decision for the running game's player and content at the current time.
    static Decision DecideNow();
    static const RateUsConfig* Config();

    template <class V>
    void Fields(V&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGeneratorBought();
    Subscriptions subscriptions_;
};

}  // namespace archipel
