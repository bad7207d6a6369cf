#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"

namespace archipel {

// The bridge to a land: the land stays under its clouds while it is locked, and a tap on the
// bridge opens the land's pay window once the player's level allows it. The authored parts are
// objects named by path from the bridge.
class BridgeComponent : public engine::ComponentOf<BridgeComponent, MonoBase> {
public:
    // Seconds the camera takes to the bridge, and from there to the land's centre.
    static constexpr double kToBridgeSeconds = 0.25;
    static constexpr double kToLandSeconds = 1.0;

    uint64_t landConfig = 0;
    // The objects covering the land (paths from the bridge's parent, or from the scene root when
    // they start with '/').
    std::vector<std::string> clouds;
    // Where the camera goes once the land is unlocked.
    std::string landCenter;
    std::string fxUnlock;

    // Why a tap on a bridge did nothing: the player's level is too low, or the tutorial runs.
    enum class TapRefusal { LevelTooLow, TutorialRunning };
    // Tells the player why a tap was refused; installed by the effects layer.
    static inline std::function<void(BridgeComponent&, TapRefusal)> onTapRefused;

    // The initial tutorial is running: bridges do nothing and their labels hide meanwhile.
    static bool InitialTutorialRunning();

    bool IsUnlocked() const;
    // Whether the cloud objects show now.
    bool CloudsShown() const;

    void OnTap();
    // Opens the installment pay window over the land's price, paying into the land's saved record.
    void OpenPayWindow();
    // The pay window's pay action: unlocks the land, flies to it and lifts the clouds.
    void OnClickPay();

    // Every bridge of the loaded scenes.
    static std::vector<BridgeComponent*> All();

    template <class V>
    void Fields(V& v) {
        v("landConfig", landConfig);
        v("clouds", clouds);
        v("landCenter", landCenter);
        v("fxUnlock", fxUnlock);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::GameObject* Part(const std::string& path) const;
    void ShowClouds(bool show);
    void Reveal();

    // Set while the camera flies to the land after this bridge's payment: the clouds lift when
    // it arrives, not at the unlock.
    bool revealing_ = false;
    Subscriptions subscriptions_;
};

}  // namespace archipel
