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

namespace archipel {

class ExpeditionConfig;
class MButton;

// The reward icons of an expedition's row: one per reward of the expedition, in order, the extra
// icons hidden.
struct ExpeditionRewardIcons {
    static void Set(const std::vector<UIIcon*>& icons, const ExpeditionConfig* config);
    // "<sprite=1> 60   <sprite=3> 20   Cutter": what the icons show, as a line of text (an item
    // without a sprite by its amount and name).
    static std::string Text(const ExpeditionConfig& config);
    // Every shown icon.
    static OrderedJson Describe(const std::vector<UIIcon*>& icons);
};

// One expedition of the list: its translated title and icon, the completed and in-progress marks,
// one icon per reward and the base duration, and the select button.
//
// Parts (children, made when the scene has none): "BtnSelect", "Icons" with "Icon0"...
class UIExpeditionSlot : public engine::ComponentOf<UIExpeditionSlot, UITSlot<Expedition*>> {
public:
    static constexpr size_t kRewardIcons = 3;
    static constexpr const char* kAllShipsOut = "All ships are on expeditions!";

    UIText txtTitle;
    // The base duration.
    UIText txtTimer;
    UIImage imgIcon;
    // Shown for a ready or claimed expedition, and for a running one.
    bool objComplete = false;
    bool objInProgress = false;
    engine::Ref<MButton> btnSelect;
    std::vector<UIIcon*> icons;

    MButton* BtnSelect() const { return btnSelect.Get(); }
    // The record the row shows, looked up by its id; none when it is gone.
    Expedition* GetExpedition() const;

    void Set() override;
    // Shows the record again (after an event about it).
    void Refresh();
    // The selection check: with every ship out, the info box says so and nothing else happens;
    // otherwise the expedition is selected and the ship choice opens.
    ActionResult OnClickSelect();

    OrderedJson Describe() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureParts();
    Subscriptions subscriptions_;
};

// The expeditions that can be started, shortest base duration first, and the reset area: the
// paid reset of the completed expeditions once nothing offered waits or runs and the initial
// tutorial is done, and the time to the daily reset. Rebuilt on every start and claim; the time
// moves every second.
//
// Parts (children, made when the scene has none): "Content" (the rows), "BtnReset".
class UIExpeditionList : public engine::ComponentOf<UIExpeditionList, UITList<Expedition*, UIExpeditionSlot>> {
public:
    engine::Ref<MButton> btnReset;
    // The reset area is shown.
    bool objReset = false;
    UIText txtTimeToGlobalReset;

    // The offered expeditions (ExpeditionsManager::GetAvailable) by base duration, shortest first.
    static std::vector<Expedition*> OfferedExpeditions();
    // "Reset <sprite=2>{0}" with the reset price.
    static std::string ResetText();
    // Nothing offered waits or runs, and the initial tutorial is completed.
    static bool IsResetOffered();

    std::vector<Expedition*> GetItems() override;
    // Shows or hides the reset area and sets its button.
    void SetResetArea();
    // The time left to the player's daily reset.
    void UpdateTimeToGlobalReset();
    // Pays for the reset of the completed expeditions, only while it is offered.
    ActionResult OnClickReset();
    // The row of an expedition, when it is listed.
    UIExpeditionSlot* SlotOf(uint64_t expeditionID) const;
    // The rows, in order.
    std::vector<const UIExpeditionSlot*> Rows() const;

    OrderedJson Describe() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureParts();
    Subscriptions subscriptions_;
};

}  // namespace archipel
