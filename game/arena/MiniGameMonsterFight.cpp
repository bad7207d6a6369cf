/*
 * Runs the tap fight as a chain of delayed callbacks: Play, StartCountdown, Die, PayOut,
 * ReturnCamera and Finish, each arranging the next, with the countdown timer leading from the
 * fight to Die. phase_ records the step reached, while gameActive covers the shorter span in which
 * taps count. Tap adds to the running total that PayOut later grants. Update only refreshes the
 * overlay's texts. Callbacks hold a Ref to the fight and check it when they run, because the
 * object can be destroyed between two steps.
 */
#include "game/arena/MiniGameMonsterFight.h"

#include <cmath>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/app/Log.h"
#include "core/app/Pool.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/common/NumberUtils.h"
#include "core/common/Stats.h"
#include "core/configs/BalanceConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemReward.h"
#include "core/timers/Epoch.h"
#include "core/timers/TimersManager.h"
#include "core/ui/TapComponent.h"
#include "core/ui/UIAnimSequence.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "engine/TweenEngine.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraMovement.h"
#include "game/camera/CameraShake.h"
#include "game/rewards/ParticleToTarget.h"
#include "game/rewards/UIRewardPopup.h"

namespace archipel {

namespace {

CameraMovement* FightCamera() {
    return GM::Camera ? GM::Camera->Movement() : nullptr;
}

void FightShake(double duration, float power) {
    if (GM::Camera)
        if (auto* shaker = GM::Camera->Shaker()) shaker->Shake(duration, power);
}

}  // namespace

void UIMonsterFight::SetDefaultTexts(int32_t duration) {
    txtTimer = fmt::format("{0}s", duration);
    SetAmount(0.0);
}

void UIMonsterFight::SetAmount(double amount) {
    txtAmount = "<sprite index=0> " + NumberUtils::Format(amount);
}

void UIMonsterFight::Show() {
    shown = true;
    hiding = false;
    // What the last hide did to the overlay is put back before it comes in again.
    if (auto* hide = hideSequence.Get()) hide->Reset();
    if (auto* show = showSequence.Get()) show->StartSeq();
}

void UIMonsterFight::Hide() {
    // A second call after the overlay has gone does nothing. Without a hide sequence there is no
    // completion event to wait for, so the overlay is marked hidden at once.
    if (!shown) return;
    auto* hide = hideSequence.Get();
    if (!hide) {
        OnHidden();
        return;
    }
    hiding = true;
    hide->Reset();
    hide->StartSeq();
}

void UIMonsterFight::OnHidden() {
    shown = false;
    hiding = false;
}

namespace {
// Every fight that exists, so that the timeline, which asks every second, need not walk the whole
// scene to find the one there is.
std::vector<MiniGameMonsterFight*>& Fights() {
    static std::vector<MiniGameMonsterFight*> fights;
    return fights;
}
}  // namespace

MiniGameMonsterFight::MiniGameMonsterFight() {
    Fights().push_back(this);
}

MiniGameMonsterFight::~MiniGameMonsterFight() {
    // Current() dereferences the pointers in this list, so a destroyed fight must leave it.
    std::erase(Fights(), this);
}

MiniGameMonsterFight* MiniGameMonsterFight::Current() {
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine) return nullptr;
    const auto& fights = Fights();
    // The list is static and not tied to one engine, which is why a lone entry is still checked
    // against the current engine and for a scene. With several entries, or when that check fails,
    // the scene search decides.
    if (fights.empty()) return nullptr;
    // A single fight alive in a scene of this engine is the one the walk would find.
    if (MiniGameMonsterFight* only = fights.size() == 1 ? fights.front() : nullptr;
        only && engine->IsAlive(only->InstanceId()) && only->gameObject().GetScene())
        return only;
    return engine->FindObjectOfType<MiniGameMonsterFight>(true);
}

MonsterFightOptions MiniGameMonsterFight::Options() {
    const auto* registry = MasterConfig::Current();
    const auto* balance = registry ? registry->Get<BalanceConfig>() : nullptr;
    // Without a registry or a balance config the struct's own defaults apply, so callers need no
    // null check.
    return balance ? balance->monsterFight : MonsterFightOptions{};
}

const char* MiniGameMonsterFight::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Idle:
            return "Idle";
        case Phase::Approach:
            return "Approach";
        case Phase::Fight:
            return "Fight";
        case Phase::Dying:
            return "Dying";
        case Phase::Return:
            return "Return";
    }
    return "Idle";
}

double MiniGameMonsterFight::TapValue(bool boostedFight, double earning) {
    const MonsterFightOptions options = Options();
    const double pct = boostedFight ? options.ipsPctPerTabAd : options.ipsPctPerTap;
    // The added 1 keeps a tap worth something when the percentage is 0. For example, an earning of
    // 10 at 20 percent gives 10 * 20 / 100 + 1 = 3, which the reward multiplier then scales.
    return (earning * pct / 100.0 + 1.0) * Stats::MiniGameRewardsMlt.Value();
}

engine::GameObject* MiniGameMonsterFight::Part(const std::string& path) const {
    return path.empty() ? nullptr : gameObject().Find(path);
}

UIAnimSequence* MiniGameMonsterFight::Sequence(const std::string& path) const {
    // The path is resolved from the fight object, not from this one, so a missing fight object
    // also means no sequence.
    auto* fightObject = Part(fight);
    auto* holder = fightObject && !path.empty() ? fightObject->Find(path) : nullptr;
    return holder ? holder->GetComponent<UIAnimSequence>() : nullptr;
}

void MiniGameMonsterFight::TemplateField::ReadJson(engine::FieldReader& reader, const nlohmann::json& value) {
    if (value.is_null()) {
        tmpl.reset();
    } else if (value.is_string()) {
        // Fields are read before the component is attached, so the engine is asked directly.
        std::string error;
        tmpl = engine::Engine::Current().LoadTemplate(value.get<std::string>(), &error);
        if (!tmpl) reader.Fail(error);
    } else if (value.is_object()) {
        tmpl = engine::Template{value.value("name", std::string("TapParticle")), value};
    } else {
        reader.Fail("expected a template name or an object document");
    }
}

nlohmann::ordered_json MiniGameMonsterFight::TemplateField::WriteJson() const {
    if (!tmpl) return nullptr;
    // The document is dumped to text and parsed again to turn it into the ordered JSON type that
    // the writer returns.
    return nlohmann::ordered_json::parse(tmpl->document.dump());
}

size_t MiniGameMonsterFight::TapParticleCount() const {
    size_t alive = 0;
    for (const auto& effect : tapParticles_) alive += effect.IsAlive() ? 1 : 0;
    return alive;
}

void MiniGameMonsterFight::SpawnTapParticle() {
    // Dead entries are dropped on each spawn, so the list does not grow with every tap of a long
    // fight.
    std::erase_if(tapParticles_, [](const engine::Ref<engine::GameObject>& effect) { return !effect.IsAlive(); });
    if (!tapParticle) return;
    auto* target = MonsterObject();
    engine::GameObject* effect = nullptr;
    try {
        effect = &Pool::Spawn(*tapParticle, target ? target->transform().Position() : transform().Position());
    } catch (const std::exception& error) {
        // A broken effect must not cost the player the tap; it is reported once and dropped.
        Log::Err(std::string("[MiniGameMonsterFight] The tap effect cannot be made: ") + error.what());
        tapParticle.reset();
        return;
    }
    engine::Ref<engine::GameObject> made(effect);
    tapParticles_.push_back(made);
    // The callback captures only the Ref, not the fight, so the effect is put away on time even if
    // the fight has gone. If the effect was destroyed earlier, Get() yields null and nothing is
    // despawned twice.
    engine().Tweens().DelayedCall(kTapParticleSeconds, [made] {
        if (auto* gone = made.Get()) Pool::Despawn(*gone);
    });
}

engine::GameObject* MiniGameMonsterFight::MonsterObject() const {
    auto* fightObject = Part(fight);
    return fightObject && !monster.empty() ? fightObject->Find(monster) : nullptr;
}

void MiniGameMonsterFight::Awake() {
    engine::Ref<MiniGameMonsterFight> self(this);
    // A tap travels from the monster's TapComponent to ui.OnUserTap, then through this handler to
    // Tap(). Both handlers hold a Ref because they may outlive the fight.
    ui.OnTap = [self] {
        if (auto* game = self.Get()) game->Tap();
    };
    // The monster is the overlay's tap area.
    if (auto* target = MonsterObject()) {
        auto* tap = target->GetComponent<TapComponent>();
        // An authored TapComponent is reused, and the handler is appended beside those it already
        // has.
        if (!tap) tap = &target->AddComponent<TapComponent>();
        tap->onTap.push_back([self] {
            if (auto* game = self.Get()) game->ui.OnUserTap();
        });
    }
    ui.showSequence = Sequence(showSequencePath_);
    ui.hideSequence = Sequence(hideSequencePath_);
    if (auto* hide = ui.hideSequence.Get()) {
        // Started by the overlay only, and done with it once it has played.
        hide->ActivationStyle = ActivationStyles::None;
        hide->Events.OnSequenceComplete = [self] {
            if (auto* game = self.Get()) game->ui.OnHidden();
        };
    }
    if (auto* show = ui.showSequence.Get()) show->ActivationStyle = ActivationStyles::None;
    if (auto* fightObject = Part(fight)) fightObject->SetActive(false);
}

void MiniGameMonsterFight::OnDestroy() {
    // An active fight may have a countdown registered under this ID, and it should not go on
    // running once its fight is destroyed.
    if (App::Timers && gameActive) App::Timers->Remove(Options().timerID);
    for (const auto& effect : tapParticles_)
        if (auto* made = effect.Get()) Pool::Despawn(*made);
    tapParticles_.clear();
}

void MiniGameMonsterFight::After(double seconds, void (MiniGameMonsterFight::*then)()) {
    engine::Ref<MiniGameMonsterFight> self(this);
    engine().Tweens().DelayedCall(seconds, [self, then] {
        if (auto* game = self.Get()) (game->*then)();
    });
}

ActionResult MiniGameMonsterFight::Play(bool boostedFight) {
    // Both tests are needed. gameActive turns false 0.2 seconds into Dying, while the payout and
    // the camera's return are still to come; phase_ blocks a new start until Finish sets it back
    // to Idle.
    if (gameActive || phase_ != Phase::Idle)
        return ActionResult::Refused("a monster fight is running already");
    boosted = boostedFight;
    gameActive = true;
    amountEearned = 0.0;
    earningPerSecond = kEarningPerSecond;
    phase_ = Phase::Approach;
    flightDone_ = true;
    if (auto* fightObject = Part(fight)) fightObject->SetActive(true);
    // PayOut switches the monster off at the end of a fight, so it has to be switched on again for
    // the next one.
    if (auto* target = MonsterObject()) target->SetActive(true);

    windowsToShowAfterGame.clear();
    if (auto* windows = WindowManager::Instance()) {
        // The list is taken before anything is closed and includes the windows that stay. Finish
        // skips those that are still open, so they are not opened twice.
        windowsToShowAfterGame = windows->GetOpenedWindows();
        for (WindowID id : windowsToShowAfterGame) {
            bool stays = false;
            for (WindowID keep : windowsToStay) stays = stays || keep == id;
            if (!stays) windows->Close(id);
        }
    }
    const int32_t duration = Options().duration;
    ui.SetDefaultTexts(duration);
    After(0.5, &MiniGameMonsterFight::StartCountdown);
    return ActionResult::Done();
}

void MiniGameMonsterFight::StartCountdown() {
    if (auto* audio = AudioManager::Current())
        if (auto* wrapper = AudioWrapper::Instance()) audio->PlayMusic(wrapper->fightLoop.Get(), 0.5);
    ui.Show();
    engine::Ref<MiniGameMonsterFight> self(this);
    // Runs once the camera has arrived and a further half second has passed, so the flight does
    // not use up fight time. Taps already count before this point, since Tap checks gameActive and
    // not the phase.
    auto begin = [self] {
        auto* game = self.Get();
        if (!game || !game->gameActive) return;
        const MonsterFightOptions options = Options();
        game->phase_ = Phase::Fight;
        if (App::Timers) {
            // The timer is given an end time, not a length: a duration of 30 set at timestamp 1000
            // ends at 1030. Its callback, Die, is what ends the fight.
            App::Timers->AddOrUpdate(options.timerID, Epoch::Timestamp() + options.duration, false, nullptr,
                                     [self] {
                                         if (auto* g = self.Get()) g->Die();
                                     });
        }
        Events::OnMiniGameStarted.Raise(kMiniGameName);
    };
    auto wait = [self, begin] {
        if (auto* game = self.Get()) game->engine().Tweens().DelayedCall(0.5, begin);
    };
    auto* camera = FightCamera();
    if (camera) {
        // Remembers that there is a camera to restore; ReturnCamera and Finish both read it. The
        // pivot's position is saved before Teleport moves the view away.
        cameraMoved_ = true;
        if (auto* pivot = camera->targetObj.Get()) cameraStart_ = pivot->transform().Position();
        camera->Set(false);
        camera->Teleport(Part(fight) ? Part(fight)->transform().Position() : transform().Position(), 1.0, 0.f,
                         wait);
    } else {
        cameraMoved_ = false;
        // With no camera there is no arrival to wait for, so the same half-second pause starts
        // directly.
        wait();
    }
}

void MiniGameMonsterFight::Update() {
    // The seconds are refreshed only during the Fight phase, so the text that Die clears stays
    // empty. The labels are updated in every phase but Idle, because the overlay is still visible
    // while it hides.
    if (phase_ == Phase::Fight && App::Timers)
        if (auto* timer = App::Timers->Get(Options().timerID)) ui.SetTimer(timer->ToSeconds());
    if (phase_ != Phase::Idle) ShowTexts();
}

void MiniGameMonsterFight::ShowTexts() {
    // The overlay's texts stand on the fight's labels in the world.
    auto* fightObject = Part(fight);
    if (!fightObject) return;
    auto label = [fightObject](const std::string& path, const std::string& text, bool shown) {
        if (auto* part = path.empty() ? nullptr : fightObject->Find(path)) {
            part->SetActive(shown);
            if (auto* look = part->GetComponent<engine::SpriteRenderer>()) look->label = text;
        }
    };
    label(timerLabel, ui.txtTimer, ui.shown && !ui.txtTimer.empty());
    label(amountLabel, ui.txtAmount, ui.shown);
}

ActionResult MiniGameMonsterFight::Tap() {
    if (!gameActive) return ActionResult::Refused("no monster fight is running");
    // The total grows before the text is set from it, so the overlay shows this tap as well. Taps
    // still count in the first 0.2 seconds of Dying, until gameActive is cleared.
    amountEearned += TapValue(boosted, earningPerSecond);
    SpawnTapParticle();
    ui.SetAmount(amountEearned);
    FightShake(0.15, 1.f);
    return ActionResult::Done();
}

void MiniGameMonsterFight::Die() {
    // A repeated call while the monster is dying, or after the fight has ended, is ignored, so
    // only one payout is scheduled per fight.
    if (!gameActive || phase_ == Phase::Dying) return;
    phase_ = Phase::Dying;
    AudioManager::PlayWrapperSFX(&AudioWrapper::monsterDie);
    engine::Ref<MiniGameMonsterFight> self(this);
    engine().Tweens().DelayedCall(0.2, [self] {
        auto* game = self.Get();
        if (!game) return;
        // Cleared before PayOut is scheduled: from here Tap refuses, and the total cannot change
        // in the 0.1 seconds before it is paid.
        game->gameActive = false;
        game->ui.SetTimer("");
        Events::OnMiniGameEnded.Raise(kMiniGameName);
        Events::OnMonsterKilled.Raise();
        if (auto* audio = AudioManager::Current()) audio->PlayNextMusicTrack(0.2);
        FightShake(1.0, 3.f);
        if (auto* fx = game->Part(game->psOnDied)) fx->SetActive(true);
        game->After(0.1, &MiniGameMonsterFight::PayOut);
    });
}

void MiniGameMonsterFight::PayOut() {
    if (auto* target = MonsterObject()) target->SetActive(false);
    // The bonus is added even when nobody tapped, so an empty fight comes to 10, and eight taps
    // worth 3 each come to 34.
    amountEearned += kDeathBonus;
    lastPayout_ = amountEearned;
    // Granted through the reward service at once; the icons only show where it went.
    const uint64_t soft = GM::Instance() ? GM::Instance()->softCurrencyConfig : 0;
    if (soft != 0) {
        ItemReward reward;
        reward.item = ConfigRef<ItemConfig>(soft);
        reward.amount = amountEearned;
        // The reward is a local variable, so the pointer handed over is valid only until this
        // block ends.
        UIRewardPopup::GrantNow({&reward});
    } else {
        Log::Err("[MiniGameMonsterFight] No soft currency is set: the fight pays nothing");
    }
    flightDone_ = true;
    if (auto* flight = ParticleToTarget::Current(); flight && soft != 0) {
        // Lowered before the flight starts. Set afterwards, it would overwrite a callback that had
        // already fired, and ReturnCamera would wait for its full limit.
        flightDone_ = false;
        engine::Ref<MiniGameMonsterFight> self(this);
        flight->PlayCurrency(kPayoutIcons, soft, 0.0, [self] {
            if (auto* game = self.Get()) game->flightDone_ = true;
        });
    }
    engine::Ref<MiniGameMonsterFight> self(this);
    engine().Tweens().DelayedCall(0.5, [self] {
        if (auto* game = self.Get()) game->ui.Hide();
    });
    // Scheduled with the same delay as the overlay's hiding, so the camera's return does not wait
    // for the hide sequence to complete.
    After(0.5, &MiniGameMonsterFight::ReturnCamera);
}

void MiniGameMonsterFight::ReturnCamera() {
    // The flight of the payout lands first; a flight that never ends (its effect gone) is not
    // waited for past a few seconds.
    if (!flightDone_ && waitedForFlight_ < 5.0) {
        // Each poll adds the 0.1 seconds it waits, so the limit of 5 is reached after about fifty
        // polls.
        waitedForFlight_ += 0.1;
        After(0.1, &MiniGameMonsterFight::ReturnCamera);
        return;
    }
    // Reset for the next fight, which would otherwise start with part of its waiting time already
    // spent.
    waitedForFlight_ = 0.0;
    phase_ = Phase::Return;
    engine::Ref<MiniGameMonsterFight> self(this);
    auto back = [self] {
        if (auto* game = self.Get()) game->Finish();
    };
    // The camera is looked up again after the pause instead of being captured, since it may have
    // gone in the meantime. Both branches lead to Finish, the one place that returns phase_ to
    // Idle and lets another fight start.
    engine().Tweens().DelayedCall(0.5, [self, back] {
        auto* game = self.Get();
        if (!game) return;
        auto* camera = FightCamera();
        if (camera && game->cameraMoved_)
            camera->Teleport(game->cameraStart_, 1.0, 0.f, back);
        else
            back();
    });
}

void MiniGameMonsterFight::Finish() {
    // A hide sequence that could not play to its end (its object put away) leaves no overlay.
    if (ui.hiding) ui.OnHidden();
    // Undoes the Set(false) from StartCountdown, and only if that call was made in this fight.
    if (auto* camera = FightCamera(); camera && cameraMoved_) camera->Set(true);
    cameraMoved_ = false;
    if (auto* fx = Part(psOnDied)) fx->SetActive(false);
    if (auto* fightObject = Part(fight)) fightObject->SetActive(false);
    phase_ = Phase::Idle;
    // Reopens the windows noted by Play, apart from those still open and the mini-game's own
    // button and popup, which this step leaves as they are.
    if (auto* windows = WindowManager::Instance())
        for (WindowID id : windowsToShowAfterGame)
            if (id != WindowID::MiniGameButtonMonsterFight && id != WindowID::MiniGameMonsterFightPopup &&
                !windows->IsOpened(id))
                windows->Open(id);
    windowsToShowAfterGame.clear();
}

}  // namespace archipel
