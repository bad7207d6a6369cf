#pragma once

#include <memory>
#include <string>

#include "core/app/MonoBase.h"
#include "core/configs/ShipPassageOptions.h"
#include "game/rewards/PathComponent.h"
#include "game/rewards/UIRewardPopup.h"

namespace archipel {

class SplineFollower;

// A ship that sails past the island every so often, round and round its route until it is
// tapped (or a tutorial starts); a tap pays one reward of the balance's loot table. Its look is
// the child `content`.
class ShipPassage : public engine::ComponentOf<ShipPassage, MonoBase> {
public:
    static constexpr double kShakeSeconds = 0.5;
    static constexpr float kShakePower = 3.f;

    std::string content = "Ship";
    PathType pathType = PathType::Ship_Around_Island;
    float speed = 2.f;

    // --- run time
    float timer = 0.f;

    // The balance's settings, read where they are used (the balance may be replaced by a restart
    // while the island stays); none without a balance.
    static const ShipPassageOptions* Options();

    static ShipPassage* Current();

    // Sets sail, unless it sails already or a tutorial runs (the timer has restarted all the same).
    void Show();
    void Hide();
    // The tap: shakes the camera, hides the ship and pays.
    void OnTap();
    // One reward of the loot table, granted at once; what was granted (none for an empty table).
    const Reward* CollectRewards();
    bool IsActive() const { return isActive_; }
    float ShowEverySeconds() const;
    engine::GameObject* Content() const;

    template <class V>
    void Fields(V& v) {
        v("content", content);
        v("pathType", pathType);
        v("speed", speed);
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    SplineFollower& Follower();
    bool isActive_ = false;
    std::shared_ptr<UIRewardPopup::Entry> lastGranted_;
};

}  // namespace archipel
