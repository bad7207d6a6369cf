#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/MonoBase.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "game/rewards/RewardTweenComponent.h"

namespace archipel {

class ItemConfig;

// The currency flight: icons that pop up and fly to a currency counter when money is paid out
// with a show. The money itself is added at once (when there is any to add); the icons only
// show where it went. One object in the gameplay scene, registered with the scene manager.
//
// Everything is in screen pixels. The counters are where the front-end draws them: it tells
// their positions with SetTarget every frame and reads back each counter's punch scale.
class ParticleToTarget : public engine::ComponentOf<ParticleToTarget, MonoBase> {
public:
    enum class Target : int32_t { Soft = 0, Hard = 1, Exp = 2, Custom = 3 };

    // Spread of the icons around their start point, in pixels: up to this much around a given
    // start point, and up to kOwnSpread around the effect's own spot.
    static constexpr int kGivenSpread = 49;
    static constexpr int kOwnSpread = 299;
    static constexpr double kArrivalPunchSeconds = 0.5;
    static constexpr float kArrivalPunch = 0.1f;

    struct Flight {
        uint64_t id = 0;
        Target target = Target::Soft;
        engine::Vec3 customTarget;
        std::vector<std::unique_ptr<RewardTweenComponent>> icons;
        int arrived = 0;
        std::function<void()> onComplete;
    };

    // The flight object of the running scene, if any.
    static ParticleToTarget* Current();

    // Flies `count` icons of `currency` to its counter (the soft-currency counter for the soft
    // currency, the experience bar for experience, the hard-currency counter otherwise), from
    // `fromPosition` when given, else from the effect's own spot. More than 4 icons play the
    // flight sound. A positive amountToTransfer is added to the inventory at once, rounded
    // halves to even.
    void PlayCurrency(int count, const ItemConfig& currency, double amountToTransfer,
                      std::function<void()> onComplete = {}, std::optional<engine::Vec3> fromPosition = {},
                      float scale = 1.f);
    void PlayCurrency(int count, uint64_t currencyID, double amountToTransfer,
                      std::function<void()> onComplete = {}, std::optional<engine::Vec3> fromPosition = {},
                      float scale = 1.f);
    // The same to an explicit screen point, from the effect's own spot, at scale 1; the amount is
    // added even when it is 0.
    void Play(int count, const engine::Vec3& target, const ItemConfig& itemConfig, double amountToTransfer,
              std::function<void()> onComplete = {});

    // Where each counter is drawn now.
    void SetTarget(Target target, const engine::Vec3& screenPosition);
    engine::Vec3 TargetPosition(Target target) const;
    // The counter's scale, punched by each arriving icon (1 at rest).
    float TargetScale(Target target) const;
    // The effect's own spot: the middle of the screen.
    engine::Vec3 OwnPosition() const;

    const std::vector<Flight>& Flights() const { return flights_; }
    // Every icon in the air or popping up, for drawing.
    size_t IconCount() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Target TargetOf(uint64_t currencyID) const;
    void Launch(int count, Target target, engine::Vec3 customTarget, uint64_t itemID, float scale,
               std::optional<engine::Vec3> from, std::function<void()> onComplete);
    void Arrive(uint64_t flightID);
    Flight* Find(uint64_t flightID);
    void Punch(Target target);
    void AddAtOnce(uint64_t itemID, double amount);

    std::vector<Flight> flights_;
    uint64_t nextFlight_ = 1;
    std::array<engine::Vec3, 4> targets_{};
    std::array<float, 4> targetScales_{1.f, 1.f, 1.f, 1.f};
    std::array<engine::Tween, 4> punches_{};
};

}  // namespace archipel
