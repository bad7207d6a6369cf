/*
 * Turns one building's record into the plain values the production tab shows. Set binds a slot and
 * calls Refresh, which recomputes the values; the figure rows and currencies are filled only on
 * the first Set after an opening or for another building. The record is looked up by dataID_ on
 * each use, and an id of 0 means no building. Between OnEnable and OnDisable events lead back to
 * Set, Refresh or RefreshQuickUpgrades, while Update moves the belt slider. Tweens are linked to
 * the component's InstanceId, which is how StopTweens finds them.
 */
#include "game/generators/UIGeneratorTabComponent.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/items/ItemDatabase.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/MButton.h"
#include "core/ui/UICurrencyListComponent.h"
#include "core/ui/UIParts.h"
#include "core/ui/UIWindow.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorComponent.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorSlot.h"
#include "game/generators/GeneratorsManager.h"
#include "game/generators/UIBuildingStatSlot.h"

namespace archipel {

namespace {
// A share for a slider: never outside 0..1, and 0 for a figure that gives none (no capacity).
float Share(float value) {
    // The finite test comes first because std::clamp would pass a NaN through and turn infinity
    // into 1. So 1.2 gives 1, but a division by zero gives 0.
    return std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f;
}

std::string ItemIconOf(uint64_t itemID) {
    const ItemConfig* item = ItemDatabase::FindAnywhere(itemID);
    // An id the database does not know gives an empty icon name.
    return item ? item->icon : std::string();
}
}  // namespace

OrderedJson UIGeneratorTabComponent::InputIcon::Describe() const {
    OrderedJson out = OrderedJson::object();
    out["item"] = itemID;
    out["icon"] = icon;
    out["held"] = held;
    out["required"] = required;
    out["amount"] = txtAmount.text;
    out["visible"] = visible;
    return out;
}

void UIGeneratorTabComponent::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    // The check follows the base Load, which has to fill the field first. Refresh still clamps the
    // count, since the field is public and can be set after loading.
    if (inputIconCount < 0)
        throw engine::FieldError::AtKey("inputIconCount", "expected a count that is not negative");
}

void UIGeneratorTabComponent::Awake() {
    EnsureParts();
}

void UIGeneratorTabComponent::EnsureParts() {
    // Awake, Set and RegisterButtonsIn all come through here, so whichever runs first makes the
    // parts. Without the flag each further call would add another click listener, and one click
    // could buy several levels.
    if (partsMade_) return;
    partsMade_ = true;
    auto& stats = gameObject().Find("Stats") ? *gameObject().Find("Stats")
                                             : engine().CreateObject("Stats", &gameObject());
    const auto& figures = UIBuildingStatSlot::Figures();
    rows.clear();
    for (auto* row : UIParts::Children<UIBuildingStatSlot>(stats, figures.size(), "Stat")) {
        // Rows are matched to Figures() by index, so row components beyond the figure count are
        // left out.
        if (rows.size() == figures.size()) break;
        rows.emplace_back(row);
    }
    for (size_t i = 0; i < kQuickFigures.size(); ++i) {
        auto& button =
            UIParts::Child<MButton>(gameObject(), std::string("BtnQuick") + figures[kQuickFigures[i]].name);
        quickUpgrades[i] = &button;
        // The captured i is the place in quickUpgrades, not in Figures(); QuickUpgrade translates
        // it through kQuickFigures.
        button.AddListener([this, i] { QuickUpgrade(i); });
    }
    currencies = &UIParts::Child<UICurrencyListComponent>(gameObject(), "Currencies");
}

void UIGeneratorTabComponent::RegisterButtonsIn(UIWindow& window) {
    // The buttons must exist before they can be listed, even if Awake has not run yet. The two
    // prefixes keep a figure's buttons apart, as in upgradeCapacity and quickUpgradeCapacity.
    EnsureParts();
    const auto& figures = UIBuildingStatSlot::Figures();
    for (size_t i = 0; i < rows.size() && i < figures.size(); ++i)
        if (auto* row = rows[i].Get()) row->RegisterIn(window, std::string("upgrade") + figures[i].name);
    for (size_t i = 0; i < quickUpgrades.size(); ++i)
        if (auto* button = quickUpgrades[i].Get())
            button->RegisterIn(window, std::string("quickUpgrade") + figures[kQuickFigures[i]].name);
}

void UIGeneratorTabComponent::OnEnable() {
    subscriptions_.Add(Events::OnGeneratorChanged, [this](Generator& g) {
        // Once the rows are filled this amounts to a Refresh; the true reaches them only if the
        // first fill is still due. A slot that has lost its record clears the tab instead.
        if (dataID_ != 0 && g.ID() == dataID_) Set(slot_.Get(), true);
    });
    subscriptions_.Add(Events::OnGeneratorProducedItem, [this](GeneratorComponent& c) {
        if (dataID_ == 0 || c.dataID != dataID_) return;
        Set(slot_.Get(), false);
        // One flying icon per whole unit made; only this building's cycles reach here.
        if (const Generator* data = GetGenerator()) {
            const double units = std::floor(data->ProductionPerCycle.Value());
            // A cycle of 2.7 units adds 2 icons and one of 0.4 adds none. The cap of 1000 is
            // applied while the value is still a double, because casting one too large for int32_t
            // is undefined.
            if (units > 0) spawnedProductIcons += static_cast<int32_t>(std::min(units, 1000.0));
        }
    });
    // The stored amount and the converter's inputs move without a change of the record.
    subscriptions_.Add(Events::OnGeneratorInventoryChanged, [this](Generator& g) {
        if (dataID_ != 0 && g.ID() == dataID_) Refresh();
    });
    subscriptions_.Add(Events::OnWorkerSent, [this](GeneratorSlot& s) {
        if (&s == slot_.Get()) Refresh();
    });
    // Held items decide whether a price can be paid, so any item change rechecks the buttons,
    // whichever item it was.
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t) { RefreshQuickUpgrades(); });
}

void UIGeneratorTabComponent::OnDisable() {
    // OnEnable subscribes again at each opening. Handlers left in place would pile up and count
    // the product icons of one cycle more than once.
    subscriptions_.Clear();
    StopTweens();
    // The next opening fills the rows again, and its storage slider fills up from empty.
    firstRefreshDone_ = false;
    storageSlider = 0.f;
}

void UIGeneratorTabComponent::OnDestroy() {
    StopTweens();
}

void UIGeneratorTabComponent::StopTweens() {
    // The id is the one TweenStorageSlider links its tween to. With no current engine there is
    // nothing to kill.
    if (auto* engine = engine::Engine::CurrentOrNull()) engine->Tweens().Kill(InstanceId());
}

GeneratorSlot* UIGeneratorTabComponent::GetGeneratorSlot() const {
    return slot_.Get();
}

// Callers ask again each time and keep no pointer, so a record removed from the player's data is
// seen as null at the next use.
Generator* UIGeneratorTabComponent::GetGenerator() const {
    if (!App::Player || dataID_ == 0) return nullptr;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(dataID_);
    return it == datas.end() ? nullptr : &it->second;
}

GeneratorComponent* UIGeneratorTabComponent::GetComponent() const {
    return App::Player && dataID_ != 0 ? App::Player->generators.GetComponent(dataID_) : nullptr;
}

void UIGeneratorTabComponent::Clear() {
    StopTweens();
    slot_.Reset();
    config_ = nullptr;
    dataID_ = 0;
    firstRefreshDone_ = false;
    for (auto& row : rows)
        if (auto* r = row.Get()) r->Clear();
    // This must follow the reset of dataID_: with no record to find, it disables every quick
    // button.
    RefreshQuickUpgrades();
}

void UIGeneratorTabComponent::Set(GeneratorSlot* slot, bool isUpgraded) {
    EnsureParts();
    Generator* data = slot ? slot->GetGenerator() : nullptr;
    if (!slot || !data || !slot->Config()) {
        Clear();
        return;
    }
    // Compared before dataID_ is overwritten below; otherwise a switch to another building would
    // go unnoticed and the rows would stay on the old one.
    if (data->ID() != dataID_) firstRefreshDone_ = false;
    slot_ = slot;
    config_ = slot->Config();
    dataID_ = data->ID();
    // Refresh reads the record through dataID_ and needs config_, so both are assigned before it.
    Refresh();
    if (!firstRefreshDone_) {
        firstRefreshDone_ = true;
        FillRows(isUpgraded);
        if (auto* list = currencies.Get()) list->Set(data->GetStatUpgradeItems());
    }
}

void UIGeneratorTabComponent::Refresh() {
    Generator* data = GetGenerator();
    const GeneratorConfig* config = config_;
    if (!data || !config) return;

    productItemID = config->producedItem.id;
    productIcon = ItemIconOf(productItemID);
    txtProductAmount.text = NumberUtils::ToPrice(data->ProductionPerCycle.Value());
    txtTitle.text = Lang::GetText(config->title);
    converterLayout = config->IsConverter();
    producerLayout = !converterLayout;

    // The number of icons is fixed by inputIconCount, not by the recipe. With 3 icons and 2
    // required items the third is blanked, which also removes what a former building left there;
    // required items beyond the count are not shown.
    inputs.resize(static_cast<size_t>(std::max(inputIconCount, 0)));
    const auto& required = config->requiredItems.items;
    for (size_t i = 0; i < inputs.size(); ++i) {
        InputIcon& icon = inputs[i];
        if (!converterLayout || i >= required.size()) {
            icon = InputIcon{};
            continue;
        }
        icon.itemID = required[i].itemID;
        icon.icon = ItemIconOf(icon.itemID);
        icon.held = data->inventory.GetAmount(icon.itemID);
        icon.required = required[i].amount;
        icon.txtAmount.text = NumberUtils::ToPrice(icon.held) + "/" + NumberUtils::ToPrice(icon.required);
        icon.visible = true;
    }

    const bool canConvert = converterLayout && data->CanConvert();
    // A converter that has its inputs counts as producing even when over capacity. One that lacks
    // them but has room also gets true here, yet its status becomes "Waiting for items" and its
    // wheel stands still.
    producing = canConvert || !data->IsOverCapacity();
    // The order sets the priority: a pause hides a full storage, and a full storage hides missing
    // inputs.
    if (data->IsPaused) {
        txtStatus.text = Lang::GetText("Paused");
    } else if (!producing) {
        txtStatus.text = Lang::GetText("Storage is full!");
    } else if (converterLayout && !canConvert) {
        txtStatus.text = Lang::GetText("Waiting for items");
    } else {
        txtStatus.text = Lang::GetText("Producing");
    }
    // The wheel turns only while the status says the building is at work.
    wheelPlaying = producing && !data->IsPaused && (!converterLayout || canConvert);

    txtSpeed.text =
        data->IsPaused ? Lang::GetText("Paused") : IntExtensions::Time(data->ProductionTime.Value(), false);
    txtCapacity.text =
        NumberUtils::ToPrice(data->producedAmount) + "/" + NumberUtils::ToPrice(data->Capacity.Value());

    RefreshQuickUpgrades();

    TweenStorageSlider(Share(data->CapacityProgress()));
    // Without a component the belt keeps its last position, whereas SnapSliders puts it to 0.
    if (auto* component = GetComponent()) beltSlider = Share(component->Progress());
    fullMarker = data->IsOverCapacity();
    buildingIcon = data->GetCurrentIcon();
}

void UIGeneratorTabComponent::RefreshQuickUpgrades() {
    Generator* data = GetGenerator();
    const auto& figures = UIBuildingStatSlot::Figures();
    for (size_t i = 0; i < quickUpgrades.size(); ++i) {
        auto* button = quickUpgrades[i].Get();
        if (!button) continue;
        if (!data) {
            button->SetInteractable(false);
            continue;
        }
        // The figure is a pointer to member, so the same table entry picks the matching stat out
        // of whichever record is shown.
        const UpgradableStat& stat = data->*figures[kQuickFigures[i]].stat;
        button->Set(stat.UpgradePrice());
        // Both conditions count: a figure on its highest level stays disabled however much the
        // player holds.
        button->SetInteractable(!stat.IsOnMaxLevel() && stat.HasEnough());
    }
}

void UIGeneratorTabComponent::QuickUpgrade(size_t quick) {
    // The record is looked up at the click, and the offer is tested again below, so the purchase
    // does not depend on the button's state being up to date.
    Generator* data = GetGenerator();
    if (!data || quick >= kQuickFigures.size()) return;
    UpgradableStat& stat = data->*UIBuildingStatSlot::Figures()[kQuickFigures[quick]].stat;
    // The same offer as the figure's row: never a price for a level that cannot be had.
    if (stat.IsOnMaxLevel() || !stat.HasEnough()) return;
    data->UpgradeStat(stat);
}

void UIGeneratorTabComponent::FillRows(bool displayChanges) {
    Generator* data = GetGenerator();
    if (!data) return;
    const auto& figures = UIBuildingStatSlot::Figures();
    for (size_t i = 0; i < rows.size() && i < figures.size(); ++i)
        if (auto* row = rows[i].Get()) row->Set(data->*figures[i].stat, *data, displayChanges);
}

void UIGeneratorTabComponent::TweenStorageSlider(float target) {
    auto* engine = engine::Engine::CurrentOrNull();
    // A tab that is not visible takes the value at once, with no animation to run.
    if (!engine || !gameObject().ActiveInHierarchy()) {
        storageSlider = target;
        return;
    }
    // The previous tween goes first, or two would write storageSlider in turn. The new one reads
    // its start through the getter, so it sets off from where the slider stands.
    engine->Tweens().Kill(InstanceId());
    // The callbacks hold a Ref rather than this, so a tween that outlives the tab reads 0 and
    // writes nothing.
    engine::Ref<UIGeneratorTabComponent> self(this);
    engine->Tweens()
        .To([self] { return self.Get() ? self->storageSlider : 0.f; },
            [self](float v) {
                if (auto* tab = self.Get()) tab->storageSlider = v;
            },
            target, kStorageSliderSeconds)
        .SetEase(engine::Ease::OutCirc)
        .SetLink(InstanceId());
}

void UIGeneratorTabComponent::SnapSliders() {
    // A tween still running would overwrite the snapped storage value on its next step.
    StopTweens();
    Generator* data = GetGenerator();
    storageSlider = data ? Share(data->CapacityProgress()) : 0.f;
    auto* component = GetComponent();
    beltSlider = component ? Share(component->Progress()) : 0.f;
}

void UIGeneratorTabComponent::Update() {
    Generator* data = GetGenerator();
    // Over capacity the belt is left where it stands. The storage slider is not handled here, as
    // it moves only through Refresh and its tween.
    if (!data || data->IsOverCapacity()) return;
    if (auto* component = GetComponent()) beltSlider = Share(component->Progress());
}

OrderedJson UIGeneratorTabComponent::Describe() const {
    OrderedJson out = OrderedJson::object();
    out["generator"] = dataID_;
    out["title"] = txtTitle.text;
    out["layout"] = converterLayout ? "converter" : "producer";
    OrderedJson product = OrderedJson::object();
    product["item"] = productItemID;
    product["icon"] = productIcon;
    product["amount"] = txtProductAmount.text;
    out["product"] = std::move(product);
    auto inputList = OrderedJson::array();
    // Blanked icons are left out, so the list can be shorter than inputIconCount.
    for (const auto& input : inputs)
        if (input.visible) inputList.push_back(input.Describe());
    out["inputs"] = std::move(inputList);
    out["producing"] = producing;
    out["wheelPlaying"] = wheelPlaying;
    out["status"] = txtStatus.text;
    out["speed"] = txtSpeed.text;
    out["capacity"] = txtCapacity.text;
    out["storageSlider"] = storageSlider;
    out["beltSlider"] = beltSlider;
    out["full"] = fullMarker;
    out["icon"] = buildingIcon;
    auto quick = OrderedJson::array();
    for (size_t i = 0; i < quickUpgrades.size(); ++i)
        if (auto* button = quickUpgrades[i].Get()) {
            OrderedJson entry = button->Describe();
            // A missing button is skipped, which shifts the later entries, so each one names its
            // figure instead of relying on its position.
            entry["figure"] = UIBuildingStatSlot::Figures()[kQuickFigures[i]].name;
            quick.push_back(std::move(entry));
        }
    out["quickUpgrades"] = std::move(quick);
    auto rowList = OrderedJson::array();
    for (const auto& row : rows)
        if (auto* r = row.Get()) rowList.push_back(r->Describe());
    out["figures"] = std::move(rowList);
    auto currencyList = OrderedJson::array();
    if (auto* list = currencies.Get())
        for (const auto* item : list->internalItems) currencyList.push_back(item->id);
    out["currencies"] = std::move(currencyList);
    out["spawnedProductIcons"] = spawnedProductIcons;
    return out;
}

}  // namespace archipel
