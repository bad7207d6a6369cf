/*
 * Shows one place of a barrack and carries out the actions of its buttons. Set stores the
 * barrack's id, the index and the registration callback; Refresh then blanks the slot, looks the
 * barrack up again, derives the state with StateOf and fills that state's fields. While a unit
 * trains, Update renews the bar and the time. Clicks look the barrack up once more and pass on to
 * BarrackActions, and Row turns the fields left by Refresh into a display row.
 */
#include "game/generators/UIBarrackUnitSlot.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/UIItemAmountList.h"
#include "core/ui/UIParts.h"
#include "core/ui/UIWindow.h"
#include "game/arena/UnitConfig.h"
#include "game/arena/UnitData.h"
#include "game/generators/BarrackActions.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorsManager.h"

namespace archipel {

namespace {

// Puts two spaces between entries and none before the first; an empty list gives an empty string.
std::string ListText(const ItemAmountList& list) {
    std::string out;
    for (const ItemAmount& entry : list.items) out += (out.empty() ? "" : "  ") + entry.ToPrice();
    return out;
}

}  // namespace

// The order of the tests is the priority: a closed place is Blocked even if it holds a unit, and
// training wins over isDead. The clock is not consulted, so a unit stays in Training for as long
// as trainEndTimestamp is above 0, even when that time has passed.
UIBarrackUnitSlot::State UIBarrackUnitSlot::StateOf(const Generator& barrack, int32_t slotIndex) {
    if (!BarrackActions::SlotOpen(barrack, slotIndex)) return State::Blocked;
    const UnitData* placed = barrack.barracks.GetUnit(slotIndex);
    if (!placed) return State::Train;
    if (placed->trainEndTimestamp > 0) return State::Training;
    if (placed->isDead) return State::Ressurect;
    return State::Upgrade;
}

// DescribeContent writes these names out, so a changed spelling changes that output. The last
// return covers values outside the enum.
std::string UIBarrackUnitSlot::StateName(State value) {
    switch (value) {
        case State::Blocked:
            return "Blocked";
        case State::Train:
            return "Train";
        case State::Training:
            return "Training";
        case State::Upgrade:
            return "Upgrade";
        case State::Ressurect:
            return "Ressurect";
    }
    return "Blocked";
}

void UIBarrackUnitSlot::OnEnable() {
    MonoBase::OnEnable();
    // Refreshes for a change of whichever unit; the id in the event is not compared with this
    // slot's unit.
    subscriptions_.Add(Events::OnUnitStatusChanged, [this](uint64_t) { Refresh(); });
}

void UIBarrackUnitSlot::OnDisable() {
    subscriptions_.Clear();
    MonoBase::OnDisable();
}

// The training bar moves without an event, so it is polled; the other states wait for Refresh.
void UIBarrackUnitSlot::Update() {
    if (shown && state == State::Training) UpdateTraining();
}

// Id 0 is treated as no item, and a slot that has not been through Set has no callback yet; both
// are skipped.
void UIBarrackUnitSlot::Register(uint64_t itemID) const {
    if (itemID != 0 && registerRequiredItemAction) registerRequiredItemAction(itemID);
}

// Clears the fields of all states, so nothing stays from the previous one, such as a resurrection
// price under a unit that is alive again.
void UIBarrackUnitSlot::HideContents() {
    contentTrain = contentBlocked = contentTraining = contentUpgrade = contentRessurect = false;
    costListShown = false;
    costItems = {};
    // The icons are a component separate from costItems, so they are given the emptied list too.
    if (auto* icons = costList.Get()) icons->SetRequired(costItems);
    btnTrain.clear();
    txtBlockedRequirement.clear();
    trainingSlider = 0.f;
    txtTrainingTimeLeft.clear();
    txtTrainingTitle.clear();
    btnSkipTrainingByGems = {};
    btnSkipTrainingByAds.clear();
    btnUpgrade = {};
    txtDamage.clear();
    txtHealth.clear();
    btnResurrect.clear();
    avatar.Hide();
}

// The pointer is cleared first, so a failed lookup (no player, id 0, no such record) leaves null
// and not the old address.
void UIBarrackUnitSlot::Resolve() {
    generator = nullptr;
    if (!App::Player || generatorID_ == 0) return;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(generatorID_);
    if (it != datas.end()) generator = &it->second;
}

void UIBarrackUnitSlot::ShowCost(const ItemAmountList& price) {
    costListShown = true;
    costItems = price;
    // Fetched the first time a price is shown and kept for later ones.
    if (!costList.Get()) costList = &UIParts::Child<UIItemAmountList>(gameObject(), "CostList");
    costList->SetRequired(price);
}

// The id is stored because Resolve works from it, and the callback must be in place before
// Refresh, which calls it while filling prices. A null barrack stores id 0, which ends in a hidden
// slot.
void UIBarrackUnitSlot::Set(Generator* barrack, int32_t slotIndex, std::function<void(uint64_t)> registerItem) {
    generator = barrack;
    generatorID_ = barrack ? barrack->ID() : 0;
    index = slotIndex;
    registerRequiredItemAction = std::move(registerItem);
    Refresh();
}

// Hiding comes first so that the early return for an unused slot leaves it blank, and Resolve
// comes before the rest because everything below reads generator.
void UIBarrackUnitSlot::Refresh() {
    HideContents();
    Resolve();
    const GeneratorConfig* config = generator ? generator->Config() : nullptr;
    config_ = config;
    unit = config ? generator->barracks.GetUnit(index) : nullptr;
    unitID = unit ? unit->ID() : 0;
    // With 4 slot configs, indexes 0 to 3 are shown and 4 and 5 are hidden. The bounds also cover
    // the indexing of barrackSlotConfigs below.
    shown = config && config->isBarrack && index >= 0 &&
            index < static_cast<int32_t>(config->barrackSlotConfigs.size());
    if (!shown) {
        state = State::Blocked;
        unit = nullptr;
        unitID = 0;
        return;
    }
    // generator is not null here: shown needs a config, and the config comes from generator.
    state = StateOf(*generator, index);
    switch (state) {
        case State::Blocked:
            contentBlocked = true;
            txtBlockedRequirement = LanguageExtensions::Format(
                "Required level {0}", config->barrackSlotConfigs[static_cast<size_t>(index)].requiredLevel);
            break;
        case State::Train:
            contentTrain = true;
            for (const ItemAmount& entry : config->trainPrice.items) Register(entry.itemID);
            ShowCost(config->trainPrice);
            btnTrain = IntExtensions::Time(config->trainingTimeInSeconds, false);
            break;
        case State::Training:
            contentTraining = true;
            txtTrainingTitle = Lang::GetText("Training is in progress...");
            btnSkipTrainingByAds = Lang::GetText("Free!");
            btnSkipTrainingByGems = config->trainingSkipPrice;
            Register(config->trainingSkipPrice.itemID);
            // Fills the bar and the time at once instead of leaving them blank until the next
            // Update.
            UpdateTraining();
            break;
        case State::Upgrade:
            contentUpgrade = true;
            // StateOf gives Upgrade only when a unit is placed, so unit can be read without a
            // test.
            btnUpgrade = config->GetUpgradePrice(unit->level);
            Register(btnUpgrade.itemID);
            txtDamage = LanguageExtensions::Format("Damage: {0}", NumberUtils::Format(unit->stats.damage));
            txtHealth = LanguageExtensions::Format("Health: {0}", NumberUtils::Format(unit->stats.health));
            break;
        case State::Ressurect:
            contentRessurect = true;
            for (const ItemAmount& entry : config->resurrectPrice.items) Register(entry.itemID);
            ShowCost(config->resurrectPrice);
            btnResurrect = Lang::GetText("Resurrect");
            break;
    }
    // A blocked place keeps the portrait hidden by HideContents. The other states show the kind
    // the barrack produces, even before a unit is placed.
    if (state != State::Blocked) {
        const UnitConfig* kind = config->producedUnit.Get();
        avatar.Set(kind ? kind->id : 0, unit && unit->isDead, 0);
    }
}

void UIBarrackUnitSlot::UpdateTraining() {
    Resolve();
    const GeneratorConfig* config = generator ? generator->Config() : nullptr;
    // The unit is read again: the barrack may have lost it since the slot was set.
    unit = config ? generator->barracks.GetUnit(index) : nullptr;
    // With the unit gone, the last bar and time stay until a Refresh picks another state.
    if (!unit) return;
    trainingSlider = unit->TrainingProgress(config->trainingTimeInSeconds);
    txtTrainingTimeLeft = unit->TrainingTimeLeftTxt();
}

// Resolves first, as the other clicks do, since a press may come long after the slot was set. A
// refusal goes back to the popup, which throws its reason.
ActionResult UIBarrackUnitSlot::OnClickTrain() {
    Resolve();
    if (!generator) return ActionResult::Refused("no barrack is selected");
    return BarrackActions::Train(*generator, index);
}

ActionResult UIBarrackUnitSlot::OnClickSkipByGems() {
    Resolve();
    if (!generator) return ActionResult::Refused("no barrack is selected");
    return BarrackActions::SkipForHardCurrency(*generator, index);
}

ActionResult UIBarrackUnitSlot::OnClickSkipByAds() {
    Resolve();
    if (!generator) return ActionResult::Refused("no barrack is selected");
    return BarrackActions::SkipByAd(*generator, index);
}

// Passes on the barrack and the index but not the displayed price, so an outdated btnUpgrade has
// no say in the upgrade.
ActionResult UIBarrackUnitSlot::OnClickUpgrade() {
    Resolve();
    if (!generator) return ActionResult::Refused("no barrack is selected");
    return BarrackActions::Upgrade(*generator, index);
}

ActionResult UIBarrackUnitSlot::OnClickResurrect() {
    Resolve();
    if (!generator) return ActionResult::Refused("no barrack is selected");
    return BarrackActions::Resurrect(*generator, index);
}

// Reads what Refresh left without a new lookup of the barrack. HideContents clears the content
// flags and Refresh sets at most one, so the chain below meets a single state.
DisplayRow UIBarrackUnitSlot::Row(const UIWindow& window) const {
    DisplayRow row;
    // Used twice: index 2 gives the row key "slot2" and the button argument "2", which RequireSlot
    // parses back.
    const std::string slotArg = std::to_string(index);
    row.key = "slot" + slotArg;
    const UnitConfig* kind = config_ ? config_->producedUnit.Get() : nullptr;
    if (avatar.shown) row.picture = avatar.avatar;
    row.label = kind ? Lang::GetText(kind->title) : std::string();
    auto button = [&](const char* name, DisplayButtonStyle style = DisplayButtonStyle::Primary) {
        DisplayButton b = window.DisplayButtonOf(name, style);
        b.args = {slotArg};
        return b;
    };
    if (contentBlocked) {
        row.label = txtBlockedRequirement;
        row.enabled = false;
    } else if (contentTrain) {
        DisplayButton train = button("Train");
        train.label = btnTrain;
        train.price = ListText(costItems);
        // Checked whenever a row is built, so the button follows the inventory without a Refresh.
        if (App::Player && !App::Player->inventory.HasEnough(costItems))
            train.DisabledBecause(Lang::GetText("Not enough currency"));
        row.buttons.push_back(std::move(train));
    } else if (contentTraining) {
        row.value = txtTrainingTitle;
        row.progress = trainingSlider;
        row.progressText = txtTrainingTimeLeft;
        DisplayButton gems = button("SkipGems", DisplayButtonStyle::Secondary);
        gems.label = btnSkipTrainingByGems.ToPrice();
        row.buttons.push_back(std::move(gems));
        DisplayButton ad = button("SkipAd", DisplayButtonStyle::Secondary);
        ad.label = btnSkipTrainingByAds;
        row.buttons.push_back(std::move(ad));
    } else if (contentUpgrade) {
        row.value = txtDamage;
        row.detail = txtHealth;
        DisplayButton upgrade = button("Upgrade");
        upgrade.price = btnUpgrade.ToPrice();
        row.buttons.push_back(std::move(upgrade));
    } else if (contentRessurect) {
        row.value = Lang::GetText("Dead");
        DisplayButton resurrect = button("Resurrect");
        resurrect.label = btnResurrect;
        resurrect.price = ListText(costItems);
        row.buttons.push_back(std::move(resurrect));
    }
    // The cost list belongs to Train and Ressurect, whose branches leave detail empty, so the
    // health text of Upgrade is not overwritten.
    if (costListShown) row.detail = ListText(costItems);
    return row;
}

}  // namespace archipel
