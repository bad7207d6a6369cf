#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/MonoBase.h"
#include "core/common/ActionResult.h"
#include "core/configs/MonsterFightOptions.h"
#include "core/ui/WindowID.h"
#include "engine/Engine.h"
#include "engine/Math.h"

namespace archipel {

class UIAnimSequence;

// The fight overlay: the seconds left and the amount earned so far, shown while a fight runs.
// It comes in with its show sequence and goes with its hide sequence; without a hide sequence
// (or once it has played) the overlay is gone.
class UIMonsterFight {
public:
    std::string txtTimer;
    std::string txtAmount;
    bool shown = false;
    // The hide sequence is playing: the overlay is still drawn until it completes.
    bool hiding = false;
    engine::Ref<UIAnimSequence> showSequence;
    engine::Ref<UIAnimSequence> hideSequence;
    // What a tap on the overlay's tap area does.
    std::function<void()> OnTap;

    void SetDefaultTexts(int32_t duration);
    void SetAmount(double amount);
    void SetTimer(const std::string& text) { txtTimer = text; }
    void Show();
    void Hide();
    // The hide sequence has played.
    void OnHidden();
    void OnUserTap() {
        if (OnTap) OnTap();
    }
};

// The monster-fight mini-game on the home island: the player taps the monster for a fixed number
// of seconds, every tap adds soft currency to a running total, and the total (plus 10) is paid
// when the monster dies. While it runs the other windows are put away and the camera flies to
// the fight; afterwards both are restored. Nothing of it is saved.
//
// Authored: "fight" (the object shown during a fight, a path from this object), "monster" (the
// tap target), "psOnDied" (the death effect), "timerLabel" and "amountLabel" (paths from the fight
// object), "showSequence" and "hideSequence" (paths from the fight object to the overlay's
// sequences; optional), "tapParticle" (a template name or an object document, spawned at the
// monster on every tap and gone after kTapParticleSeconds; optional), "windowsToStay".
class MiniGameMonsterFight : public engine::ComponentOf<MiniGameMonsterFight, MonoBase> {
public:
    static constexpr const char* kMiniGameName = "monster";
    static constexpr double kEarningPerSecond = 10.0;
    static constexpr double kDeathBonus = 10.0;
    static constexpr int kPayoutIcons = 10;
    static constexpr double kTapParticleSeconds = 0.5;

    // Where a fight stands; Idle between fights.
    enum class Phase { Idle, Approach, Fight, Dying, Return };

    std::string fight = "Fight";
    std::string monster = "Monster";
    std::string psOnDied = "Fight/DeathFx";
    // Where the overlay's texts show: labels under the fight object.
    std::string timerLabel = "Timer";
    std::string amountLabel = "Amount";
    std::optional<engine::Template> tapParticle;
    std::vector<WindowID> windowsToStay;

    // The windows open before the fight, reopened after it.
    std::vector<WindowID> windowsToShowAfterGame;
    bool gameActive = false;
    bool boosted = false;
    double amountEearned = 0.0;
    double earningPerSecond = kEarningPerSecond;
    UIMonsterFight ui;

    MiniGameMonsterFight();
    ~MiniGameMonsterFight() override;

    // The fight of the loaded island, if any.
    static MiniGameMonsterFight* Current();
    // The balance's settings.
    static MonsterFightOptions Options();

    bool IsActive() const { return gameActive; }
    Phase CurrentPhase() const { return phase_; }
    static const char* PhaseName(Phase phase);
    // The soft currency paid at the end of the last fight (0 before any).
    double LastPayout() const { return lastPayout_; }

    // Starts a fight. Refused while one runs, so that a second start cannot reset what the running
    // fight has earned.
    ActionResult Play(bool boostedFight);
    // One tap on the monster; refused while no fight runs.
    ActionResult Tap();
    // What one tap adds in a fight of this kind.
    static double TapValue(bool boostedFight, double earning = kEarningPerSecond);

    template <class V>
    void Fields(V& v) {
        v("fight", fight);
        v("monster", monster);
        v("psOnDied", psOnDied);
        v("timerLabel", timerLabel);
        v("amountLabel", amountLabel);
        v("showSequence", showSequencePath_);
        v("hideSequence", hideSequencePath_);
        v("tapParticle", TemplateField{tapParticle});
        v("windowsToStay", windowsToStay);
    }

    // The tap effects spawned by taps and not gone yet.
    size_t TapParticleCount() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A template name or an object document.
    struct TemplateField {
        std::optional<engine::Template>& tmpl;
        void ReadJson(engine::FieldReader& reader, const nlohmann::json& value);
        nlohmann::ordered_json WriteJson() const;
    };

    engine::GameObject* Part(const std::string& path) const;
    UIAnimSequence* Sequence(const std::string& path) const;
    void SpawnTapParticle();
    engine::GameObject* MonsterObject() const;
    void ShowTexts();
    void StartCountdown();
    void Die();
    void PayOut();
    void ReturnCamera();
    void Finish();
    // Runs `then` after `seconds` of game time, unless this fight object is gone by then.
    void After(double seconds, void (MiniGameMonsterFight::*then)());

    Phase phase_ = Phase::Idle;
    double lastPayout_ = 0.0;
    bool flightDone_ = true;
    double waitedForFlight_ = 0.0;
    engine::Vec3 cameraStart_;
    bool cameraMoved_ = false;
    std::string showSequencePath_;
    std::string hideSequencePath_;
    std::vector<engine::Ref<engine::GameObject>> tapParticles_;
};

}  // namespace archipel
