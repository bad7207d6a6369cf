#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/common/ActionResult.h"
#include "core/common/Fields.h"
#include "core/ui/UIIcon.h"
#include "core/ui/UIImage.h"
#include "core/ui/UITList.h"
#include "core/ui/UIText.h"
#include "game/expeditions/Expedition.h"
#include "game/expeditions/Ship.h"

namespace archipel {

class MButton;
class UIAnimSequence;

// One ship out at sea: its icon, the expedition's rewards, the time left counting down every
// second, the progress bar moving every frame, the two skips while it runs (hard currency, with
// the current price; an advertisement, with the minutes it takes off) and the claim once it is
// ready.
//
// Parts (children, made when the scene has none): "BtnSkipPremium", "BtnSkipAd", "BtnClaim",
// "Icons" with "Icon0"..., "ShowSequence".
class UIShipOnExpeditionSlot
    : public engine::ComponentOf<UIShipOnExpeditionSlot, UITSlot<Ship*>> {
public:
    static constexpr size_t kRewardIcons = 3;
    // The advertisement placement of the skip.
    static constexpr const char* kAdPlacement = "expedition_skip";

    UIText txtTimeLeft;
    std::vector<UIIcon*> icons;
    // Shown once the expedition waits to be claimed.
    bool objComplete = false;
    // 0 ... 1.
    float progressBar = 0.f;
    UIImage imgShipIcon;
    // The ship's working animation, shown while the expedition runs.
    bool imgWorkingAnimation = false;
    engine::Ref<MButton> btnSkipPremium;
    engine::Ref<MButton> btnSkipAd;
    engine::Ref<MButton> btnClaim;
    engine::Ref<UIAnimSequence> showSequence;
    // Run time: the expedition the ship is on (by id), its duration and the seconds the bar has
    // run through.
    uint64_t expedition = 0;
    float secondsToEnd = 0.f;
    float progressTimer = 0.f;

    MButton* BtnSkipPremium() const { return btnSkipPremium.Get(); }
    MButton* BtnSkipAd() const { return btnSkipAd.Get(); }
    MButton* BtnClaim() const { return btnClaim.Get(); }

    // "Skip\n<size=50%>({0} min)</size>" with the advertisement's whole minutes.
    static std::string AdSkipText();
    // "Skip <sprite=2>{0}" with the current skip price.
    static std::string PremiumSkipText(const Expedition& expedition);

    Ship* GetShip() const;
    Expedition* GetExpedition() const;

    void Set() override;
    // The second's refresh: the time left (or "Expedition Complete" with a full bar) and the
    // premium skip's price.
    void UpdateTimer();

    ActionResult OnClickSkipPremium();
    // The watch-advertisement popup, whose button shows the advertisement; the skip comes when it
    // pays out.
    ActionResult OnClickSkipAd();
    ActionResult OnClickClaim();

    OrderedJson Describe() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EnsureParts();
    Subscriptions subscriptions_;
};

// The ships that are out, with "no expedition" shown while there are none. Rebuilt on every start,
// end, claim and skip; the layout of the whole content is rebuilt 0.05 seconds after each build.
//
// Parts: "Content" (the rows).
class UIShipOnExpeditionList
    : public engine::ComponentOf<UIShipOnExpeditionList, UITList<Ship*, UIShipOnExpeditionSlot>> {
public:
    static constexpr double kLayoutDelaySeconds = 0.05;

    // Shown while no ship is out.
    bool objNoExp = false;
    // The content whose layout is rebuilt after each build, and how many times it was.
    engine::Ref<engine::GameObject> wholeContent;
    int32_t layoutBuilds = 0;

    std::vector<Ship*> GetItems() override;
    UIShipOnExpeditionSlot* SlotOf(uint64_t shipID) const { return GetSlotByID(shipID); }
    // The row of the ship on that expedition.
    UIShipOnExpeditionSlot* SlotOfExpedition(uint64_t expeditionID) const;
    std::vector<const UIShipOnExpeditionSlot*> Rows() const;

    OrderedJson Describe() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnComplete() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
