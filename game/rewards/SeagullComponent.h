#pragma once

#include <string>

#include "core/app/MonoBase.h"
#include "core/configs/SeagullOptions.h"

namespace archipel {

class SplineFollower;

// The seagull that crosses the island on a bird route now and then; a tap catches it for a
// handful of soft currency. Its look is the child `content`, shown only while it flies.
class SeagullComponent : public engine::ComponentOf<SeagullComponent, MonoBase> {
public:
    std::string content = "Bird";
    float speed = 0.f;
    // Taken from the balance when created.
    SeagullOptions options;

    static SeagullComponent* Current();

    // Starts a flight, unless one is on or there is no bird route.
    void Show();
    void Hide();
    // The tap: hides it and pays its currency with a flight of icons.
    void Collect();
    bool IsActive() const;
    float DistanceTraveled() const;
    engine::GameObject* Content() const;
    // Soft currency a catch pays: (ipsMultiplier x 10 + 1) x the balance's mini multiplier, at
    // least 1.
    static double Payout(const SeagullOptions& options, double miniMultiplier);

    template <class V>
    void Fields(V& v) {
        v("content", content);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    SplineFollower& Follower();
};

}  // namespace archipel
