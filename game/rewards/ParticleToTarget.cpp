/*
 * Shows a payout as icons flying to a currency counter, while the amount itself goes to the
 * inventory without waiting for them. Launch creates a flight that owns its icons and chains each
 * icon's appearing tween to its flying one. Each landing goes to Arrive, which punches the
 * counter; the last landing removes the flight and runs its completion callback. The tween
 * callbacks keep a reference to the component and the flight's id, and look both up again before
 * use, since either may be gone by then.
 */
#include "game/rewards/ParticleToTarget.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Log.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/items/ItemConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/TweenEngine.h"

namespace archipel {

namespace {

// Not an owning pointer: Awake sets it and OnDestroy clears it.
ParticleToTarget* current = nullptr;

// The icons' scatter is presentation: it draws from a stream of its own, so a flight never
// changes what the game's own random draws give.
engine::Random& ScatterRandom() {
    static engine::NamedGenerator<engine::Random> generator("ParticleToTarget");
    return generator.Get();
}

// A random point of the unit disc.
engine::Vec3 InsideUnitCircle() {
    auto& random = ScatterRandom();
    const double angle = random.Uniform01() * 6.283185307179586;
    // The square root spreads the points evenly over the area. A plain radius would put half of
    // them within 0.5, which is only a quarter of the disc; with the root, a draw of 0.25 already
    // gives 0.5.
    const double radius = std::sqrt(random.Uniform01());
    return {static_cast<float>(std::cos(angle) * radius), static_cast<float>(std::sin(angle) * radius), 0.f};
}

// The enumerators 0 to 3 index the arrays of four in the class, so a new target needs longer
// arrays.
size_t Index(ParticleToTarget::Target target) {
    return static_cast<size_t>(target);
}

}  // namespace

ParticleToTarget* ParticleToTarget::Current() {
    return current;
}

void ParticleToTarget::Awake() {
    current = this;
}

void ParticleToTarget::OnDestroy() {
    // The tweens go first, because they work on icons that clearing the flights destroys.
    engine().Tweens().Kill(InstanceId());
    flights_.clear();
    // If another instance woke before this one was destroyed, it stays the current one.
    if (current == this) current = nullptr;
}

// Hard is the fallback: it also takes every currency while the icons configuration is missing.
ParticleToTarget::Target ParticleToTarget::TargetOf(uint64_t currencyID) const {
    const auto* icons = MasterConfig::Current() ? MasterConfig::Current()->Get<ItemIconsConfig>() : nullptr;
    if (icons && currencyID == icons->SoftCurrency.id) return Target::Soft;
    if (icons && currencyID == icons->ExpCurrency.id) return Target::Exp;
    return Target::Hard;
}

void ParticleToTarget::PlayCurrency(int count, const ItemConfig& currency, double amountToTransfer,
                                    std::function<void()> onComplete,
                                    std::optional<engine::Vec3> fromPosition, float scale) {
    PlayCurrency(count, currency.id, amountToTransfer, std::move(onComplete), fromPosition, scale);
}

void ParticleToTarget::PlayCurrency(int count, uint64_t currencyID, double amountToTransfer,
                                    std::function<void()> onComplete,
                                    std::optional<engine::Vec3> fromPosition, float scale) {
    Launch(count, TargetOf(currencyID), {}, currencyID, scale, fromPosition, std::move(onComplete));
    if (count > 4) AudioManager::PlayWrapperSFX(&AudioWrapper::rewardTweenerShow);
    // An amount of 0 leaves the inventory alone, so a caller that has already paid out can use
    // this for the show only.
    if (amountToTransfer > 0.0) AddAtOnce(currencyID, amountToTransfer);
}

void ParticleToTarget::Play(int count, const engine::Vec3& target, const ItemConfig& itemConfig,
                            double amountToTransfer, std::function<void()> onComplete) {
    Launch(count, Target::Custom, target, itemConfig.id, 1.f, std::nullopt, std::move(onComplete));
    AddAtOnce(itemConfig.id, amountToTransfer);
}

// An item that cannot be added is logged and not thrown on, so the icons already launched keep
// flying. The amount is rounded to a whole number first: 2.5 adds 2 and 3.5 adds 4.
void ParticleToTarget::AddAtOnce(uint64_t itemID, double amount) {
    if (!App::Player) return;
    try {
        App::Player->inventory.AddItem(itemID, NumberUtils::RoundHalfEven(amount, 0));
    } catch (const std::exception& error) {
        Log::Err(fmt::format("[ParticleToTarget] cannot add {} of {}: {}", amount, itemID, error.what()));
    }
}

void ParticleToTarget::Launch(int count, Target target, engine::Vec3 customTarget, uint64_t itemID,
                             float scale, std::optional<engine::Vec3> from,
                             std::function<void()> onComplete) {
    Flight flight;
    flight.id = nextFlight_++;
    flight.target = target;
    flight.customTarget = customTarget;
    flight.onComplete = std::move(onComplete);
    const engine::Vec3 start = from.value_or(OwnPosition());
    const int spread = from ? kGivenSpread : kOwnSpread;
    // At least one icon flies even for a count of 0 or less. A flight without icons would have no
    // arrival, so it would never be removed and onComplete would never run.
    const int icons = std::max(1, count);
    for (int i = 0; i < icons; ++i) {
        // Each icon has its own heap object, so the raw pointers held by the tweens stay valid
        // when flights_ grows or its elements move.
        auto icon = std::make_unique<RewardTweenComponent>();
        const float distance = static_cast<float>(ScatterRandom().Range(1, spread));
        icon->position = start + InsideUnitCircle() * distance;
        flight.icons.push_back(std::move(icon));
    }
    const uint64_t id = flight.id;
    flights_.push_back(std::move(flight));

    // The icons are reached through the flight's id: a flight may end (and the list move) while
    // other icons are still on their way.
    engine::Ref<ParticleToTarget> self(this);
    auto& tweens = engine().Tweens();
    const Flight& added = flights_.back();
    for (size_t i = 0; i < added.icons.size(); ++i) {
        RewardTweenComponent* icon = added.icons[i].get();
        icon->PlayShow(tweens, InstanceId(), static_cast<int>(i), scale, itemID, [self, id, icon] {
            auto* me = self.Get();
            // Tested before the icon is touched: the flight owns the icon, and the raw pointer
            // dangles once the flight has gone.
            if (!me || !me->Find(id)) return;
            // The destination is passed as a function and not as a point, so it can give the
            // counter's latest position from SetTarget.
            icon->PlayHide(
                me->engine().Tweens(), me->InstanceId(),
                [self, id] {
                    auto* owner = self.Get();
                    const Flight* flight = owner ? owner->Find(id) : nullptr;
                    if (!flight) return engine::Vec3{};
                    return flight->target == Target::Custom ? flight->customTarget
                                                            : owner->TargetPosition(flight->target);
                },
                [self, id] {
                    if (auto* owner = self.Get()) owner->Arrive(id);
                });
        });
    }
}

ParticleToTarget::Flight* ParticleToTarget::Find(uint64_t flightID) {
    for (auto& flight : flights_)
        if (flight.id == flightID) return &flight;
    return nullptr;
}

void ParticleToTarget::Arrive(uint64_t flightID) {
    Flight* flight = Find(flightID);
    if (!flight) return;
    ++flight->arrived;
    Punch(flight->target);
    AudioManager::PlayWrapperSFX(&AudioWrapper::currencyAddedToTopbar);
    if (flight->arrived < static_cast<int>(flight->icons.size())) return;
    // Taken out before the flight is erased with everything it holds. It is called last, because
    // it may launch another flight and so change flights_.
    auto done = std::move(flight->onComplete);
    // The icons of this flight have all arrived and run no tweens any more.
    flights_.erase(std::remove_if(flights_.begin(), flights_.end(),
                                  [flightID](const Flight& f) { return f.id == flightID; }),
                   flights_.end());
    if (done) done();
}

void ParticleToTarget::Punch(Target target) {
    const size_t i = Index(target);
    engine::Ref<ParticleToTarget> self(this);
    // A punch still running restarts from rest, so quick arrivals do not add up.
    if (punches_[i].IsActive()) punches_[i].Kill();
    // The killed punch may have stopped at any scale, such as 1.06, and the next one would start
    // from there.
    targetScales_[i] = 1.f;
    // The scale is a single number carried in x, since this tween works on vectors. The link to
    // the instance id is what lets OnDestroy stop it.
    punches_[i] = engine()
                      .Tweens()
                      .Punch(
                          [self, i] {
                              return engine::Vec3{self ? self->targetScales_[i] : 1.f, 0.f, 0.f};
                          },
                          [self, i](engine::Vec3 v) {
                              if (auto* me = self.Get()) me->targetScales_[i] = v.x;
                          },
                          engine::Vec3{kArrivalPunch, 0.f, 0.f}, kArrivalPunchSeconds, 10, 1.f)
                      .SetUpdate(true)
                      .SetLink(InstanceId());
}

void ParticleToTarget::SetTarget(Target target, const engine::Vec3& screenPosition) {
    targets_[Index(target)] = screenPosition;
}

engine::Vec3 ParticleToTarget::TargetPosition(Target target) const {
    return targets_[Index(target)];
}

float ParticleToTarget::TargetScale(Target target) const {
    return targetScales_[Index(target)];
}

engine::Vec3 ParticleToTarget::OwnPosition() const {
    const auto& e = engine();
    return {static_cast<float>(e.ScreenWidth()) * 0.5f, static_cast<float>(e.ScreenHeight()) * 0.5f, 0.f};
}

// Landed icons stay in their flight until its last one arrives, so they are skipped here: 5 icons
// with 2 landed count as 3.
size_t ParticleToTarget::IconCount() const {
    size_t count = 0;
    for (const auto& flight : flights_)
        for (const auto& icon : flight.icons)
            if (icon->phase != RewardTweenComponent::Phase::Arrived) ++count;
    return count;
}

}  // namespace archipel
