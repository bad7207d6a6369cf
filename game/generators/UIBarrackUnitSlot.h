#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/common/ActionResult.h"
#include "core/items/ItemAmount.h"
#include "core/items/ItemAmountList.h"
#include "core/ui/WindowDisplay.h"
#include "engine/Object.h"
#include "game/arena/UIUnitAvatar.h"

namespace archipel {

class Generator;
class GeneratorConfig;
class UnitData;
class UIItemAmountList;
class UIWindow;

// One unit place of a barrack in the barrack popup. It is in one state and shows only that
// state's content: blocked by the player's level (the required level), empty (the training price
// and a train button with the training time), training (a progress bar with the time left, a skip
// for hard currency and a free skip by advertisement), ready (damage, health and the upgrade
// price) or dead (the resurrection price). The portrait shows in every state but blocked, with the
// dead overlay for a dead unit. Every price it shows is registered with the popup's currency list.
// It sets itself again whenever a unit changes while it is enabled; the training bar and time
// count down every frame.
class UIBarrackUnitSlot : public engine::ComponentOf<UIBarrackUnitSlot, MonoBase> {
public:
    enum class State : int32_t { Blocked = 0, Train = 1, Training = 2, Upgrade = 3, Ressurect = 4 };

    // Shown at all: false for a slot beyond the barrack's slot configs.
    bool shown = false;

    bool contentTrain = false;
    // The train button's text: the training time.
    std::string btnTrain;

    bool contentBlocked = false;
    std::string txtBlockedRequirement;

    bool contentTraining = false;
    float trainingSlider = 0.f;
    std::string txtTrainingTimeLeft;
    std::string txtTrainingTitle;
    // The hard-currency skip's price and the advertisement skip's text.
    ItemAmount btnSkipTrainingByGems;
    std::string btnSkipTrainingByAds;

    bool contentUpgrade = false;
    // The upgrade price for the unit's level.
    ItemAmount btnUpgrade;
    std::string txtDamage;
    std::string txtHealth;

    bool contentRessurect = false;
    std::string btnResurrect;

    // The price list shown under the slot (train and resurrect only): its icons and its entries.
    bool costListShown = false;
    engine::Ref<UIItemAmountList> costList;
    ItemAmountList costItems;
    UIUnitAvatar avatar;

    State state = State::Blocked;
    UnitData* unit = nullptr;
    // The unit's id, for what outlives the record (a sold barrack's units are gone).
    uint64_t unitID = 0;
    Generator* generator = nullptr;
    // Called with every item of a price the slot shows.
    std::function<void(uint64_t itemID)> registerRequiredItemAction;
    int32_t index = 0;

    // The state of the barrack's place `slotIndex`.
    static State StateOf(const Generator& barrack, int32_t slotIndex);
    static std::string StateName(State state);

    // Shows the barrack's place at `slotIndex` (the slot's position among the popup's slots).
    void Set(Generator* barrack, int32_t slotIndex, std::function<void(uint64_t)> registerItem);
    // Sets the slot again from the records, for the same barrack and place.
    void Refresh();
    // The training bar and time left, read again.
    void UpdateTraining();

    // The actions of the slot's buttons; each pays its price first and says why when refused.
    ActionResult OnClickTrain();
    ActionResult OnClickSkipByGems();
    ActionResult OnClickSkipByAds();
    ActionResult OnClickUpgrade();
    ActionResult OnClickResurrect();

    // The slot as the popup's row; its buttons press `window`'s buttons with the slot index.
    DisplayRow Row(const UIWindow& window) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HideContents();
    void ShowCost(const ItemAmountList& price);
    void Register(uint64_t itemID) const;
    // The barrack is looked up again by its id, so a slot never reads a record that is gone.
    void Resolve();
    uint64_t generatorID_ = 0;
    const GeneratorConfig* config_ = nullptr;
    Subscriptions subscriptions_;
};

}  // namespace archipel
