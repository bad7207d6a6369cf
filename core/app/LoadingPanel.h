#pragma once

#include <optional>
#include <string>

#include "core/app/MonoBase.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace archipel {

// The loading screen of the first scene and the boot routine it runs: consent, analytics, the
// platform services, the configuration scene with up to ten seconds for remote values, the
// gameplay scene, the language choice, the window prewarm and the home island.
class LoadingPanel : public engine::ComponentOf<LoadingPanel, MonoBase> {
public:
    // The boot has passed the point after which late remote values are not applied.
    static inline bool LoadingDone = false;

    // What the screen shows.
    float slider = 0.f;
    std::string txtVersion;
    std::string txtLoading;
    bool gdrpPopupVisible = false;
    bool servicesReady = false;

    // Where the boot stands, for the console and tests.
    enum class Stage {
        Starting,
        Consent,
        Services,
        Configs,
        RemoteWait,
        Gameplay,
        Language,
        Prewarm,
        Island,
        Finishing,
        Done,
        Failed
    };
    Stage stage = Stage::Starting;
    std::optional<std::string> error;
    static const char* StageName(Stage stage);
    bool IsDone() const { return stage == Stage::Done; }
    // The boot waits for the player: consent or the language choice.
    bool WaitsForPlayer() const;

    static LoadingPanel* Current();

    // The boot routine keeps its name; the authored-fields reader stays visible beside it.
    using engine::Component::Load;
    engine::Routine Load();
    engine::Routine CheckGDPR();
    void CheckPlatformServices();

    void OnClickGDRPAccepted();
    void OnClickGDRPRejected();
    void OnClickTermsOfService();

    // The terms-of-service address is a setting (ARCHIPEL_TERMS_URL); opened links are recorded.
    static std::string TermsOfServiceUrl();
    std::string lastOpenedUrl;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void MoveBar(float target);
    engine::Routine LoadSceneCoroutine(const std::string& sceneName);
    void Finish();

    engine::Tween barTween_;
    bool languageChosen_ = false;
    bool languagePopupShown_ = false;
};

}  // namespace archipel
