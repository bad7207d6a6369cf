/*
 * Runs timed voyages: a start ties a ship to an expedition, a repeated clock check makes it
 * claimable once its time is up, and a claim pays the rewards and feeds the dock, whose level sets
 * the crew limit. A claimed expedition stays completed until the daily reset, or becomes startable
 * at once if that reset passed during the voyage. Ship and expedition hold each other's id, so
 * both sides must be set and cleared together. State is written before the matching event is
 * raised, so listeners read the new one.
 */
#include "game/expeditions/ExpeditionsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/app/Log.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/common/NumberUtils.h"
#include "core/configs/BalanceConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/save/Player.h"
#include "core/ui/UINotEnoughPopup.h"
#include "engine/Engine.h"
#include "game/expeditions/ShipManager.h"
#include "game/rewards/AnalConsts.h"
#include "game/rewards/UIRewardPopup.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

namespace {
// The scheduler owner of the end check: no scene object carries it.
constexpr uint64_t kEndCheckOwner = 0xE4BED1710Eull;

// Reads a per-level list in which level 1 is the first entry and levels past the end keep the
// last: with {5, 8, 12}, level 2 gives 8 and level 9 gives 12. Levels below 1 count as 1, and an
// empty list gives `none`.
template <class T>
T LastIfPast(const std::vector<T>& list, int32_t level, T none) {
    if (list.empty()) return none;
    const size_t index = static_cast<size_t>(std::max(1, level) - 1);
    return list[std::min(index, list.size() - 1)];
}

uint64_t HardCurrencyID() {
    if (auto* engine = engine::Engine::CurrentOrNull())
        if (auto* gm = engine->FindObjectOfType<GM>(true); gm && gm->hardCurrencyConfig != 0)
            return gm->hardCurrencyConfig;
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    return icons ? icons->HardCurrency.id : 0;
}
}  // namespace

void ExpeditionsManager::Initialize() {
    // A second call goes no further than the base class, so the subscription and the routine are
    // not set up twice.
    if (isInitialized) {
        DataHolder::Initialize();  // warns
        return;
    }
    if (App::balance) balance = App::balance->expeditions;
    DataHolder::Initialize();
    globalReset_ = Subscription(Events::OnGlobalReset, [this] { OnGlobalReset(); });
    endCheckOwner_ = std::make_shared<ExpeditionsManager*>(this);
    if (auto* engine = engine::Engine::CurrentOrNull())
        engine->Routines().Start(EndCheck(endCheckOwner_), kEndCheckOwner, "ExpeditionsManager.EndCheck");
}

void ExpeditionsManager::OnAllDataPrepared() {
    DataHolder::OnAllDataPrepared();
    // Voyages that ran out while the game was closed become claimable first. The reset then
    // touches only completed ones, so a voyage waiting for its claim survives the change of day.
    CheckIfEnded();
    OnGlobalReset();
}

// Polls for due voyages while the manager lives. Only a weak pointer is held across the wait and
// it is locked after waking, so once the manager has dropped its token the routine ends instead of
// calling it.
engine::Routine ExpeditionsManager::EndCheck(std::weak_ptr<ExpeditionsManager*> manager) {
    while (true) {
        co_await engine::Seconds{kEndCheckSeconds};
        auto owner = manager.lock();
        if (!owner) co_return;
        (*owner)->CheckIfEnded();
    }
}

ShipManager* ExpeditionsManager::Ships() {
    return App::Player ? &App::Player->ships : nullptr;
}

int64_t ExpeditionsManager::PlayerResetTimestamp() {
    return App::Player ? App::Player->GlobalResetTimestamp() : Epoch::GlobalResetTimestamp();
}

int32_t ExpeditionsManager::PlayerDisplayedLevel() {
    if (!App::Player) return 1;
    const int32_t level = App::Player->playerExperience.level;
    return level < std::numeric_limits<int32_t>::max() ? level + 1 : level;
}

std::string ExpeditionsManager::StateName(ExpeditionState state) {
    switch (state) {
        case ExpeditionState::NotStarted:
            return "NotStarted";
        case ExpeditionState::InProgress:
            return "InProgress";
        case ExpeditionState::ReadyForClaim:
            return "ReadyForClaim";
        case ExpeditionState::Completed:
            return "Completed";
    }
    return std::to_string(static_cast<int32_t>(state));
}

const Expedition* ExpeditionsManager::Find(uint64_t id) const {
    auto it = datas.find(id);
    return it == datas.end() ? nullptr : &it->second;
}

ActionResult ExpeditionsManager::StartExpedition(uint64_t shipID) {
    return StartExpedition(selectedExpeditionID, shipID);
}

// All checks come before the first write here, so a refused start leaves no half-made link between
// ship and expedition.
ActionResult ExpeditionsManager::StartExpedition(uint64_t expeditionID, uint64_t shipID) {
    if (shipID == 0) return ActionResult::Refused("no ship chosen");
    Expedition* expedition = GetData(expeditionID);
    if (!expedition || !expedition->Config()) return ActionResult::Refused("there is no such expedition");
    auto* ships = Ships();
    Ship* ship = ships ? ships->GetData(shipID) : nullptr;
    if (!ship || !ship->Config()) return ActionResult::Refused("there is no such ship");
    if (!ship->IsActive()) return ActionResult::Refused("the ship is not owned");
    if (ship->IsOnExpedition()) return ActionResult::Refused("the ship is not in port");
    if (expedition->state != ExpeditionState::NotStarted) {
        Log::Err(fmt::format("[Expeditions] Wrong state, expected: {0}, received: {1}",
                             StateName(ExpeditionState::NotStarted), StateName(expedition->state)));
        return ActionResult::Refused("the expedition is " + StateName(expedition->state));
    }
    if (!IsOffered(expeditionID)) return ActionResult::Refused("the expedition is not offered now");
    // With a limit of 10 and 6 crew active, 4 are free and a ship needing 5 is refused.
    if (AvailableCrewCount() < ship->Config()->requiredCrew)
        return ActionResult::Refused(fmt::format("not enough crew: the ship needs {}, {} free",
                                                 ship->Config()->requiredCrew, AvailableCrewCount()));
    selectedExpeditionID = 0;
    const int32_t now = Epoch::Timestamp();
    const int32_t d = GetDurationForShip(expeditionID, shipID);
    expedition->timestampStart = now;
    // Added in 64 bits and capped before narrowing, as now + d could overflow 32 bits.
    expedition->timestampEnd =
        static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(now) + d, Epoch::kMaxDuration));
    // Kept for the claim: a player reset moment later than this one means the day changed during
    // the voyage.
    expedition->globalResetTimestamp = PlayerResetTimestamp();
    expedition->duration = d;
    expedition->shipID = ship->ID();
    expedition->state = ExpeditionState::InProgress;
    ship->expeditionID = expedition->ID();
    Events::OnExpeditionStarted.Raise(expeditionID);
    AudioManager::PlayWrapperSFX(&AudioWrapper::expeditionStart);
    return ActionResult::Done();
}

// Divides the base seconds by the ship's speed: 3600 at speed 1.5 gives 2400. Ship id 0 gives the
// base time, while an unknown expedition or ship gives 0.
int32_t ExpeditionsManager::GetDurationForShip(uint64_t expeditionID, uint64_t shipID) {
    const Expedition* expedition = Find(expeditionID);
    const ExpeditionConfig* config = expedition ? expedition->Config() : nullptr;
    if (!config) return 0;
    if (shipID == 0) return config->duration;
    const ShipConfig* ship = nullptr;
    if (auto* ships = Ships())
        if (auto it = ships->datas.find(shipID); it != ships->datas.end()) ship = it->second.Config();
    if (!ship) return 0;
    const float seconds = static_cast<float>(config->duration) / ship->Speed();
    // The clamp works on the double, before the cast, because converting an out-of-range value to
    // int32_t is undefined and a tiny speed could produce one.
    return static_cast<int32_t>(
        std::clamp(NumberUtils::RoundHalfEven(seconds, 0), 0.0, static_cast<double>(Epoch::kMaxDuration)));
}

// Charges for the time left, at least one minute, and rounds only the product: 90 seconds at 2 per
// minute cost 1.5 x 2 = 3. The cap comes after the rounding, so it is charged exactly as
// configured.
Price ExpeditionsManager::SkipPrice(const Expedition& expedition) const {
    const float minutes = std::max(1.0f, static_cast<float>(expedition.SecondsLeft()) / 60.0f);
    double amount = NumberUtils::RoundHalfEven(balance.hcMinutePrice * static_cast<double>(minutes), 0);
    if (amount > balance.hcSkipMaxPrice) amount = balance.hcSkipMaxPrice;
    return Price(ConfigRef<ItemConfig>(HardCurrencyID()), amount);
}

Price ExpeditionsManager::GetSkipPrice(uint64_t expeditionID) {
    const Expedition* expedition = Find(expeditionID);
    return expedition ? SkipPrice(*expedition) : Price();
}

// Moves the end time but not the state: the voyage becomes claimable when EndExpedition next finds
// it due.
ActionResult ExpeditionsManager::Skip(uint64_t expeditionID, bool withHC) {
    Expedition* expedition = GetData(expeditionID);
    if (!expedition) return ActionResult::Refused("there is no such expedition");
    if (expedition->state != ExpeditionState::InProgress)
        return ActionResult::Refused("the expedition is " + StateName(expedition->state) + ", not running");
    const auto* config = expedition->Config();
    const std::string title = config ? config->title : std::string();
    if (withHC) {
        // Worked out again from the time left now, so it can be lower than a price fetched earlier
        // through GetSkipPrice.
        const Price price = SkipPrice(*expedition);
        auto* inventory = App::Player ? &App::Player->inventory : nullptr;
        if (price.amount > 0.0) {
            if (!inventory || price.currency.id == 0 || !inventory->HasEnough(price)) {
                UINotEnoughPopup::Show(price);
                return ActionResult::Refused(fmt::format("not enough hard currency: the skip costs {}",
                                                         NumberUtils::ToPrice(price.amount)));
            }
            inventory->Spend(price);
        }
        expedition->timestampEnd = Epoch::Timestamp();
        Events::OnExpeditionSkipped.Raise(expeditionID);
        AnalConsts::ExpeditionSkipped(title, "hc");
    } else {
        // This branch shortens the voyage by a fixed time: with 3600 seconds left and
        // adSkipDuration at 1800, 1800 remain. An end moved into the past is fine, since
        // SecondsLeft never goes below 0.
        expedition->timestampEnd = static_cast<int32_t>(
            std::max<int64_t>(static_cast<int64_t>(expedition->timestampEnd) - balance.adSkipDuration, 0));
        Events::OnExpeditionSkipped.Raise(expeditionID);
        AnalConsts::ExpeditionSkipped(title, "ad");
    }
    return ActionResult::Done();
}

ActionResult ExpeditionsManager::ClaimRewards(uint64_t id) {
    Expedition* expedition = GetData(id);
    if (!expedition) return ActionResult::Refused("there is no such expedition");
    if (expedition->state != ExpeditionState::ReadyForClaim) {
        Log::Err(fmt::format("[Expeditions] Wrong state, expected: {0}, received: {1}",
                             StateName(ExpeditionState::ReadyForClaim), StateName(expedition->state)));
        return ActionResult::Refused("the expedition is " + StateName(expedition->state) +
                                     ", not ready to claim");
    }
    const ExpeditionConfig* config = expedition->Config();
    // Granted here, so that no state of the popup (open, busy, closed before its grant) can lose
    // or repeat them; the popup shows what was added.
    if (config) {
        std::vector<const Reward*> rewards;
        for (const auto& reward : config->rewards)
            if (reward) rewards.push_back(reward.get());
        UIRewardPopup::ShowGranted(UIRewardPopup::GrantNow(rewards));
    }
    // A voyage whose configuration is gone can still be claimed, for no experience, so its ship is
    // not stuck at sea.
    UpgradeDocks(config ? config->experience : 0.0);
    // The reset passed during the voyage, and OnGlobalReset had skipped it because it was not
    // completed then. It is therefore made startable here; otherwise it would stay used up until
    // the following reset.
    if (expedition->globalResetTimestamp < PlayerResetTimestamp()) {
        ResetExpedition(*expedition);
        // ResetExpedition needs shipID to free the ship and leaves it set, so it is cleared after
        // the call, not before.
        expedition->shipID = 0;
    } else {
        if (expedition->shipID != 0)
            if (auto* ships = Ships())
                if (auto it = ships->datas.find(expedition->shipID); it != ships->datas.end())
                    it->second.expeditionID = 0;
        expedition->state = ExpeditionState::Completed;
        expedition->shipID = 0;
    }
    Events::OnExpeditionCompleted.Raise(id);
    AnalConsts::ExpeditionCompleted(config ? config->title : std::string());
    return ActionResult::Done();
}

Price ExpeditionsManager::ResetPrice() const {
    return Price(ConfigRef<ItemConfig>(balance.resetCurrency), balance.resetPrice);
}

ActionResult ExpeditionsManager::ResetCompletedForHC() {
    if (!TutorialHelper::IsInitialCompleted())
        return ActionResult::Refused("the reset waits until the tutorial is over");
    const Price price = ResetPrice();
    auto* inventory = App::Player ? &App::Player->inventory : nullptr;
    if (price.amount > 0.0) {
        if (!inventory || price.currency.id == 0 || !inventory->HasEnough(price)) {
            UINotEnoughPopup::Show(price);
            return ActionResult::Refused(
                fmt::format("not enough for the reset: it costs {}", NumberUtils::ToPrice(price.amount)));
        }
        inventory->Spend(price);
    }
    for (auto& [id, expedition] : datas)
        if (expedition.state == ExpeditionState::Completed) ResetExpedition(expedition);
    // Raised once for the whole batch, with id 0 in place of a single expedition.
    Events::OnExpeditionCompleted.Raise(0);
    return ActionResult::Done();
}

// Raises at most one level per call and carries the rest over: at threshold 100 and experience 90,
// a claim worth 20 adds 40 and leaves 30 on the next level. Without a threshold, experience just
// builds up.
void ExpeditionsManager::UpgradeDocks(double exp) {
    const double threshold = DockThreshold();
    // Added twice: the dock's pace is tuned to it.
    experience += 2.0 * exp;
    if (threshold > 0.0 && experience >= threshold) {
        experience -= threshold;
        level += 1;
    }
    Events::OnDockUpgraded.Raise();
}

// Checks state and time itself, so an early or repeated call changes nothing.
void ExpeditionsManager::EndExpedition(uint64_t id) {
    auto it = datas.find(id);
    if (it == datas.end()) return;
    Expedition& expedition = it->second;
    if (expedition.state != ExpeditionState::InProgress || expedition.SecondsLeft() > 0) return;
    expedition.state = ExpeditionState::ReadyForClaim;
    Events::OnExpeditionEnded.Raise(id);
}

void ExpeditionsManager::ResetExpedition(Expedition& e) {
    // A completed expedition already has shipID 0, so resetting it cannot pull the ship off a
    // voyage it has started since.
    if (e.shipID != 0)
        if (auto* ships = Ships())
            if (auto it = ships->datas.find(e.shipID); it != ships->datas.end()) it->second.expeditionID = 0;
    e.duration = 0;
    e.state = ExpeditionState::NotStarted;
    e.timestampStart = 0;
    e.timestampEnd = 0;
}

void ExpeditionsManager::CheckIfEnded() {
    // Ids are gathered first because EndExpedition raises an event, and a listener that changed
    // the map would upset the loop.
    std::vector<uint64_t> due;
    for (auto& [id, expedition] : datas)
        if (expedition.state == ExpeditionState::InProgress && expedition.SecondsLeft() == 0)
            due.push_back(id);
    for (uint64_t id : due) EndExpedition(id);
}

// Leaves running and unclaimed voyages alone; ClaimRewards deals with those. The timestamp test
// makes a repeated event on the same day harmless to expeditions completed since the reset.
void ExpeditionsManager::OnGlobalReset() {
    const int64_t current = PlayerResetTimestamp();
    for (auto& [id, expedition] : datas)
        if (expedition.state == ExpeditionState::Completed && expedition.globalResetTimestamp < current)
            ResetExpedition(expedition);
}

bool ExpeditionsManager::IsCompleted(uint64_t id) const {
    const Expedition* e = Find(id);
    return e && e->state == ExpeditionState::Completed;
}

bool ExpeditionsManager::IsInProgress(uint64_t id) const {
    const Expedition* e = Find(id);
    return e && e->state == ExpeditionState::InProgress;
}

bool ExpeditionsManager::IsReadyToClaim(uint64_t id) const {
    const Expedition* e = Find(id);
    return e && e->state == ExpeditionState::ReadyForClaim;
}

bool ExpeditionsManager::IsAnyToClaim() const {
    for (const auto& [id, e] : datas)
        if (e.state == ExpeditionState::ReadyForClaim) return true;
    return false;
}

// The single rule for what is offered, also used by IsOffered when a voyage starts. The pointers
// lead into the map, so they should not be kept across changes to it.
std::vector<Expedition*> ExpeditionsManager::GetAvailable() {
    const int32_t playerLevel = PlayerDisplayedLevel();
    const bool tutorialPassed = TutorialHelper::IsInitialStepCompleted(kTutorialExpeditionsStep);
    std::vector<Expedition*> out;
    for (auto& [id, e] : datas) {
        const auto* config = e.Config();
        if (!config || e.state != ExpeditionState::NotStarted) continue;
        if (!config->levelRange.IsInRange(playerLevel)) continue;
        if (!tutorialPassed && !config->showInInitialTutorial) continue;
        out.push_back(&e);
    }
    return out;
}

bool ExpeditionsManager::IsOffered(uint64_t id) {
    for (auto* e : GetAvailable())
        if (e->ID() == id) return true;
    return false;
}

std::vector<Expedition*> ExpeditionsManager::GetExpeditionsInProgress() {
    std::vector<Expedition*> out;
    // Unclaimed voyages are included because their ship stays tied to them until the claim.
    for (auto& [id, e] : datas)
        if (e.state == ExpeditionState::InProgress || e.state == ExpeditionState::ReadyForClaim)
            out.push_back(&e);
    return out;
}

// One available ship that fits the free crew is enough to return the full number of offers, not
// how many could run at once. With 4 offers, 6 free crew and ships needing 5 and 8, the result is
// 4; with only the second ship it is 0.
int32_t ExpeditionsManager::GetNumberOfExpeditionsThatCanBeStarted() {
    const auto n = static_cast<int32_t>(GetAvailable().size());
    auto* ships = Ships();
    if (!ships) return 0;
    const int32_t free = AvailableCrewCount();
    for (auto* ship : ships->GetAvailable())
        if (ship->Config() && ship->Config()->requiredCrew <= free) return n;
    return 0;
}

bool ExpeditionsManager::AreAllExpeditionsComplete() {
    return GetAvailable().empty() && GetExpeditionsInProgress().empty();
}

int32_t ExpeditionsManager::MaxCrewCount() const {
    // Looked up by the dock's level, which UpgradeDocks raises, not by the player's.
    return LastIfPast(balance.crewAmount, level, 0);
}

int32_t ExpeditionsManager::AvailableCrewCount() const {
    auto* ships = Ships();
    return MaxCrewCount() - (ships ? ships->GetActiveCrewCount() : 0);
}

double ExpeditionsManager::DockThreshold() const {
    return LastIfPast(balance.dockLevelThresholds, level, 0.0);
}

// Can exceed 1, because UpgradeDocks takes off only one threshold per call.
float ExpeditionsManager::DockProgress() const {
    const double threshold = DockThreshold();
    return threshold > 0.0 ? static_cast<float>(experience / threshold) : 0.0f;
}

int32_t ExpeditionsManager::ShipsOnExpedition() const {
    int32_t n = 0;
    // The same two states as in GetExpeditionsInProgress, so the two must change together.
    for (const auto& [id, e] : datas)
        if (e.state == ExpeditionState::InProgress || e.state == ExpeditionState::ReadyForClaim) ++n;
    return n;
}

}  // namespace archipel
