/*
 * Shows one upgrade research as a row and buys points for it. The owner puts a research id in ID
 * and calls Set, which slides the row in if the id is new and then refreshes it from the record
 * and from a matching building on the current level. Item changes redo only the buy button, as
 * price and affordability are all they affect here. The slide moves the "Content" child and not
 * the row itself, and localPos is the resting place it returns to.
 */
#include "game/researches/UIResearchUpgradeSlot.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/configs/LevelTemplate.h"
#include "core/save/Player.h"
#include "core/ui/MButton.h"
#include "core/ui/UIParticles.h"
#include "core/ui/UIParts.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"
#include "game/levels/LevelManager.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/ResearchWindowTexts.h"
#include "game/researches/UpgradeBuildingResearchConfig.h"

namespace archipel {

namespace {
// Material icons a row has room for.
constexpr size_t kMaterialIcons = 3;
}  // namespace

UIResearchUpgradeSlot::UIResearchUpgradeSlot() {
    icons.resize(kMaterialIcons);
}

void UIResearchUpgradeSlot::Awake() {
    EnsureParts();
}

// Runs from Awake, OnEnable or Set, whichever comes first; the flag keeps the buy listener from
// being added again.
void UIResearchUpgradeSlot::EnsureParts() {
    if (partsMade_) return;
    partsMade_ = true;
    engine::GameObject* body = gameObject().Find("Content");
    if (!body) body = &engine().CreateObject("Content", &gameObject());
    content = body;
    // Taken before any slide has moved the body; read later, it could record a position in
    // mid-slide as the resting place.
    localPos = body->transform().localPosition;
    auto& button = UIParts::Child<MButton>(*body, "BtnBuy");
    button.AddListener([this] { OnClickBuy(); });
    btnBuy = &button;
    fxUpgrade = &UIParts::Child<UIParticles>(*body, "FxUpgrade");
    if (fxUpgrade->effect.empty()) fxUpgrade->effect = "upgrade";
}

void UIResearchUpgradeSlot::OnEnable() {
    EnsureParts();
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t) { RefreshButton(); });
}

void UIResearchUpgradeSlot::OnDisable() {
    subscriptions_.Clear();
    // Ends a running slide at its resting place, so the row is not left shifted when it is shown
    // again.
    StopSlide();
}

void UIResearchUpgradeSlot::OnDestroy() {
    StopSlide();
}

Research* UIResearchUpgradeSlot::Record() const {
    return ResearchWindowTexts::Record(ID);
}

// Returns the first bought building of the research's kind on the current level, or null. The
// pointer leads into the player's own collection, so it is looked up for each refresh and not
// stored.
Generator* UIResearchUpgradeSlot::PlacedBuilding() const {
    if (!App::Player || !config) return nullptr;
    const LevelTemplate* current = App::Player->levels.CurrentLevelTemplate();
    if (!current) return nullptr;
    for (auto& [id, generator] : App::Player->generators.datas)
        if (generator.isBought && generator.mapID == current->id &&
            generator.templateID == config->generatorConfig.id)
            return &generator;
    return nullptr;
}

void UIResearchUpgradeSlot::Set() {
    EnsureParts();
    // The list sets its rows again after each purchase; comparing ids keeps a row that still shows
    // the same research from sliding each time.
    if (ID != oldID) SlideIn();
    oldID = ID;
    Refresh();
}

void UIResearchUpgradeSlot::Refresh() {
    Research* record = Record();
    // Must be set before PlacedBuilding, which compares buildings with this config.
    config = record ? dynamic_cast<const UpgradeBuildingResearchConfig*>(record->Config()) : nullptr;
    Generator* building = PlacedBuilding();
    // Without a building of its kind standing here the research has nothing to show.
    gameObject().SetActive(config && building);
    if (!config || !building) return;

    // Shown as authored: the building's name is the research's title.
    txtTitle.text = config->GetTitle();
    imgIcon.sprite = config->GetIcon();
    txtLevelProgress.text = fmt::format("Exp {0}/{1}", record->expPoints, record->CurrentExpThreshold());
    barProgress = record->Progress();

    upgradeContentObj = true;
    const double current = building->ProductionPerCycle.Value();
    const std::string produced = ResearchWindowTexts::IconText(config->Building() ? config->Building()->producedItem.id : 0);
    txtProdIPSCurrent.text = produced + NumberUtils::ToPrice(current);
    txtProdIPSNex.text = NumberUtils::ToPrice(current + 1);
    // The modifier is a fraction shown as a percentage: 0.25 reads "+25%".
    txtBonusValuePct.text =
        fmt::format("Base Income <color=#B7F52F>+{0}%</color>", NumberUtils::ToPrice(config->mod.value * 100.0));
    // Stored from zero, shown from one.
    txtLevelValue.text = fmt::format("{0}", record->level + 1);

    // The materials of the current level that take anything; the other icons are hidden.
    const auto& materials = config->GetRequiredMaterials(record->level).requiredItems;
    size_t shown = 0;
    for (const auto& material : materials) {
        // Skipped materials take up no icon: amounts 5, 0 and 2 fill the first two icons and leave
        // the third hidden. Materials beyond the number of icons are not shown.
        if (material.Amount() <= 0 || shown >= icons.size()) continue;
        MaterialIcon& slotIcon = icons[shown++];
        slotIcon.item = material.item.id;
        const ItemConfig* item = material.item.Get();
        slotIcon.icon.sprite = item ? item->icon : std::string();
        slotIcon.icon.visible = true;
        slotIcon.amount.text = NumberUtils::ToPrice(material.Amount());
        slotIcon.amount.visible = true;
    }
    // Rows are reused for other researches, so icons left from a previous one have to be cleared.
    for (size_t i = shown; i < icons.size(); ++i) {
        icons[i].item = 0;
        icons[i].icon.visible = false;
        icons[i].amount.visible = false;
    }
    RefreshButton();
}

void UIResearchUpgradeSlot::RefreshButton() {
    auto* button = btnBuy.Get();
    const Research* record = Record();
    if (!button) return;
    // Without a record or config there is no price to show, so the old label stays and the button
    // is only disabled.
    if (!record || !config) {
        button->SetInteractable(false);
        return;
    }
    const Price price = record->BuyPrice();
    button->Set(ResearchWindowTexts::IconText(price.currency.id) + " " + NumberUtils::Format(price.amount));
    button->SetInteractable(record->CanBeBought());
}

ActionResult UIResearchUpgradeSlot::OnClickBuy() {
    ResearchManager* manager = ResearchWindowTexts::Manager();
    if (!manager || !Record()) return ActionResult::Refused("there is no research in this row");
    // The refusal, with its reason, goes back to the caller; the effect plays only for a point
    // that was bought.
    ActionResult bought = manager->TryAddExp(ID, 1, true);
    if (bought) {
        if (auto* fx = fxUpgrade.Get()) fx->Play();
    }
    return bought;
}

void UIResearchUpgradeSlot::SlideIn() {
    auto* body = content.Get();
    if (!body) return;
    // Stops an earlier slide first, or two tweens would write the same position.
    StopSlide();
    const engine::Vec3 from{localPos.x + kSlideDistance, localPos.y, localPos.z};
    body->transform().localPosition = from;
    // The tween holds a reference that is checked on each step, so a body destroyed during the
    // slide is skipped.
    engine::Ref<engine::GameObject> target(body);
    engine()
        .Tweens()
        .Value(from, localPos, kSlideSeconds,
               [target](engine::Vec3 v) {
                   // The link id is what StopSlide and IsSliding use to find this tween.
                   if (auto* object = target.Get()) object->transform().localPosition = v;
               })
        .SetEase(engine::Ease::OutBack)
        .SetLink(InstanceId());
}

void UIResearchUpgradeSlot::StopSlide() {
    // This also runs from OnDestroy, when there may be no current engine, so the engine is looked
    // up in the form that can return null.
    if (auto* engine = engine::Engine::CurrentOrNull()) engine->Tweens().Kill(InstanceId());
    // Killing a tween leaves the body where it was, so it is put back by hand.
    if (auto* body = content.Get()) body->transform().localPosition = localPos;
}

bool UIResearchUpgradeSlot::IsSliding() const {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine && engine->Tweens().IsTweening(InstanceId());
}

OrderedJson UIResearchUpgradeSlot::Describe() const {
    OrderedJson out = OrderedJson::object();
    out["research"] = config ? config->name : std::string();
    out["title"] = txtTitle.text;
    out["progress"] = txtLevelProgress.text;
    out["level"] = txtLevelValue.text;
    out["production"] = txtProdIPSCurrent.text;
    out["next"] = txtProdIPSNex.text;
    out["bonus"] = txtBonusValuePct.text;
    OrderedJson materials = OrderedJson::array();
    // Only visible icons are listed, since hidden ones stand for no material.
    for (const auto& icon : icons)
        if (icon.icon.visible) materials.push_back({{"item", icon.item}, {"amount", icon.amount.text}});
    out["materials"] = materials;
    if (auto* button = btnBuy.Get()) out["buy"] = button->Describe();
    return out;
}

}  // namespace archipel
