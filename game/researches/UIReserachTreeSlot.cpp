/*
 * Draws a research node from the player's research records and its authored prerequisites, and
 * turns a tap into an opened research popup. Refresh is the centre: enabling, research events and
 * taps run it, and it rebuilds the marks, pictures and progress text from scratch. The lock is
 * worked out by checking the required nodes' research ids against the player's records, not their
 * displayed state, so the order in which nodes refresh does not matter.
 */
#include "game/researches/UIReserachTreeSlot.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/configs/BiomesConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/UIFields.h"
#include "core/ui/WindowManager.h"
#include "game/arena/UnitConfig.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/UIResearchTreePopup.h"
#include "game/researches/UnlockBuildingResearchConfig.h"

namespace archipel {

// The list holds addresses of this object's own members, so it is valid only as long as the slot
// stays where it was built.
UIReserachTreeSlot::UIReserachTreeSlot() {
    images = {&icon, &imgBiome, &iconProducedItem};
}

void UIReserachTreeSlot::OnEnable() {
    // A completion elsewhere in the tree can unlock this node, so the id is ignored here; added
    // points matter only when they belong to this node's research.
    subscriptions_.Add(Events::OnResearchComplete, [this](uint64_t) { Refresh(); });
    subscriptions_.Add(Events::OnResearchExpAdded, [this](uint64_t id) {
        if (id == ResearchID()) Refresh();
    });
    // Catches up with whatever changed while the node was disabled and not subscribed.
    Refresh();
}

void UIReserachTreeSlot::OnDisable() {
    subscriptions_.Clear();
}

const std::vector<engine::Ref<UIReserachTreeSlot>>& UIReserachTreeSlot::RequiredNodes() const {
    if (resolved_) return requiredReseraches;
    // Set before the loop, so the names are looked up once and a failed name is not tried again;
    // the sibling nodes must exist by the first call.
    resolved_ = true;
    auto& self = const_cast<UIReserachTreeSlot&>(*this);
    for (const auto& name : requiredNames_) {
        engine::GameObject* object = nullptr;
        if (auto* parent = gameObject().Parent()) object = parent->Find(name);
        if (!object) object = UIFields::Resolve(*this, name);
        auto* node = object ? object->GetComponent<UIReserachTreeSlot>() : nullptr;
        // A name that leads nowhere, or back to this node, is logged and dropped. With two names
        // and one of them bad, the node waits for the good one alone.
        if (!node || node == this) {
            Log::Err(fmt::format("[UIReserachTreeSlot] {}: required node '{}' is not a node of the tree",
                                 gameObject().Name(), name));
            continue;
        }
        self.requiredReseraches.emplace_back(node);
    }
    return requiredReseraches;
}

bool UIReserachTreeSlot::IsCompleted() const {
    return App::Player && App::Player->researches.IsCompleted(ResearchID());
}

// With no required nodes all_of is true, so the node is open from the start. A reference whose
// node is gone counts as not completed and keeps the lock on.
bool UIReserachTreeSlot::IsLocked() const {
    const auto& required = RequiredNodes();
    return !std::all_of(required.begin(), required.end(), [](const engine::Ref<UIReserachTreeSlot>& node) {
        const auto* other = node.Get();
        return other && other->IsCompleted();
    });
}

std::string UIReserachTreeSlot::MissingTitles() const {
    std::string names;
    for (const auto& ref : RequiredNodes()) {
        const auto* node = ref.Get();
        if (!node || node->IsCompleted()) continue;
        const auto* config = node->researchTpl.Get();
        if (!names.empty()) names += ", ";
        names += config ? Lang::GetText(config->GetTitle()) : std::to_string(node->ResearchID());
    }
    return names;
}

void UIReserachTreeSlot::Refresh() {
    // Looked up again at each refresh, so a record that has disappeared leaves null instead of an
    // old pointer.
    data = nullptr;
    if (App::Player) {
        auto& datas = App::Player->researches.datas;
        if (auto it = datas.find(ResearchID()); it != datas.end()) data = &it->second;
    }
    const ResearchConfig* config = researchTpl.Get();
    const bool completed = data && data->IsCompleted();
    isLocked = IsLocked();
    objCompleted = completed;
    objLocked = isLocked;
    imagesMaterial = isLocked ? grayscaleMaterial : std::string();

    icon.sprite = config ? config->GetIcon() : std::string();
    iconProducedItem.visible = false;
    imgBiome.visible = false;
    const auto* unlock = dynamic_cast<const UnlockBuildingResearchConfig*>(config);
    const GeneratorConfig* building = unlock ? unlock->Building() : nullptr;
    // A locked node keeps both extra pictures hidden; an open one shows each only when a sprite
    // was found for it.
    if (building && !isLocked) {
        const UnitConfig* unit = building->isBarrack ? building->producedUnit.Get() : nullptr;
        const ItemConfig* item = building->producedItem.Get();
        // The unit of a barrack takes precedence over the produced item; with neither, the sprite
        // is empty and the picture stays hidden.
        iconProducedItem.sprite = unit ? unit->IconSprite() : item ? item->icon : std::string();
        iconProducedItem.visible = !iconProducedItem.sprite.empty();
        const auto* registry = MasterConfig::Current();
        const auto* biomes = registry ? registry->Get<BiomesConfig>() : nullptr;
        imgBiome.sprite = biomes ? biomes->GetIcon(building->biome) : std::string();
        imgBiome.visible = !imgBiome.sprite.empty();
    }
    // With 3 points and a threshold of 10 this reads "3/10"; without a record it is blank.
    txtProgress.text = data ? fmt::format("{0}/{1}", data->expPoints, data->CurrentExpThreshold()) : "";
}

ActionResult UIReserachTreeSlot::OnClick() {
    // Brings isLocked and data up to date first, since both decide below whether the tap is
    // accepted.
    Refresh();
    if (isLocked) return ActionResult::Refused(fmt::format("{} {}", Lang::GetText("Needs"), MissingTitles()));
    if (!data) return ActionResult::Refused("there is no record of this research");
    auto* windows = WindowManager::Instance();
    auto* popup = windows ? windows->Get<UIResearchTreePopup>() : nullptr;
    if (!popup) return ActionResult::Refused("there is no research window");
    // The research is chosen before the window opens, so the popup already has its id by then.
    popup->Set(data->ID());
    if (!windows->IsOpen(*popup) && !windows->Open(*popup))
        return ActionResult::Refused("the research window cannot open now");
    // Already open on another research: it shows this one now.
    popup->Refresh();
    return ActionResult::Done();
}

}  // namespace archipel
