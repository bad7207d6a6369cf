/*
 * Keeps the badge above one building in step with that building's record. Initialize binds the
 * badge to a slot and subscribes it to the events that can change its state; they all lead to
 * Refresh, which recomputes the flags and switches the marker objects. The progress bar is moved
 * separately in LateUpdate, every frame. Until Initialize has run there is no slot, so refreshing,
 * progress and clicks do nothing.
 */
#include "game/generators/UIClaimGenerator.h"

#include <nlohmann/json.hpp>

#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/common/NumberUtils.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorComponent.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorSlot.h"

namespace archipel {

void UIClaimGenerator::Initialize(const GeneratorConfig& config, GeneratorComponent& component,
                                  GeneratorSlot& slot) {
    // A badge is bound once; a second call would subscribe everything again, so it is logged and
    // ignored.
    if (initialized_) {
        Log::Msg("Object already initialized");
        return;
    }
    initialized_ = true;
    config_ = &config;
    slot_ = &slot;
    isBarrack = config.isBarrack;
    // OnDestroy does not remove this callback from the component's list, so it holds a Ref and
    // checks it. The subscriptions below capture this directly and rely on OnDestroy clearing
    // them.
    engine::Ref<UIClaimGenerator> self(this);
    component.OnProduced.push_back([self] {
        if (auto* me = self.Get()) me->Refresh();
    });
    const uint64_t dataID = slot.DataID();
    auto mine = [dataID](const Generator& g) { return g.ID() == dataID; };
    subscriptions_.Add(Events::OnWorkerSent, [this](GeneratorSlot& s) {
        if (&s == slot_.Get()) Refresh();
    });
    subscriptions_.Add(Events::OnWorkerArrived, [this, mine](Generator& g) {
        if (mine(g)) Refresh();
    });
    subscriptions_.Add(Events::OnGeneratorProducedItem, [this](GeneratorComponent& c) {
        if (auto* s = slot_.Get(); s && s->Component() == &c) Refresh();
    });
    subscriptions_.Add(Events::OnGeneratorPaused, [this, mine](Generator& g) {
        if (mine(g)) Refresh();
    });
    subscriptions_.Add(Events::OnGeneratorInventoryChanged, [this, mine](Generator& g) {
        if (mine(g)) Refresh();
    });
    // The id is not matched against this building, so a status change of any unit refreshes the
    // badge.
    subscriptions_.Add(Events::OnUnitStatusChanged, [this](uint64_t) { Refresh(); });
    if (auto* fill = gameObject().Find(progressFill))
        if (auto* look = fill->GetComponent<engine::SpriteRenderer>()) {
            // The authored width counts as the full bar; LateUpdate scales from it.
            fill_ = look;
            fillWidth_ = look->width;
        }
    Refresh();
}

// An empty path or a missing child is skipped, so a scene may leave markers out. A null label
// keeps the text as it is.
void UIClaimGenerator::Show(const std::string& path, bool show, const std::string* label) {
    auto* part = path.empty() ? nullptr : gameObject().Find(path);
    if (!part) return;
    part->SetActive(show);
    if (label)
        if (auto* look = part->GetComponent<engine::SpriteRenderer>()) look->label = *label;
}

void UIClaimGenerator::Refresh() {
    auto* slot = slot_.Get();
    const Generator* data = slot ? slot->GetGenerator() : nullptr;
    if (!data || !config_) return;
    paused = data->IsPaused;
    const bool freeWorker = data->HasFreeWorkers();
    // Unlike the flags below, this one ignores the pause; the pause is applied only when the
    // marker is switched.
    full = data->IsOverCapacity();
    noWorkers = !freeWorker && !paused;
    noResources = config_->IsConverter() && !data->CanConvert() && !paused;
    producedAmount = data->producedAmount;
    producedItem = config_->producedItem.id;
    // A paused building shows only its pause marker.
    readyToSend = freeWorker && producedAmount > 0.0 && !full && !paused;
    const std::string amount = NumberUtils::ToPrice(producedAmount);
    Show(objNoWorkers, noWorkers);
    Show(objPause, paused);
    Show(objNoResources, noResources);
    Show(objReadyToSend, readyToSend, &amount);
    Show(objFull, full && !paused, &amount);
    Show(progressFrame, !isBarrack);
    Show(objBarrackContent, isBarrack);
}

void UIClaimGenerator::LateUpdate() {
    auto* slot = slot_.Get();
    if (!slot || isBarrack) return;
    const Generator* data = slot->GetGenerator();
    const GeneratorComponent* component = slot->Component();
    if (!data || !component) return;
    // Very short cycles would only flicker: they show as full.
    const double length = data->ProductionTime.Value();
    // The short-cycle branch also covers a length of zero, for which ProgressFor is not asked.
    progress = length <= 0.25 ? 1.f : component->ProgressFor(length);
    if (auto* look = fill_.Get()) {
        // The bar fills from its left end.
        look->width = fillWidth_ * progress;
        // With a full width of 2 and progress 0.25 the bar is 0.5 wide and centred at -0.75, so
        // its left end stays at -1.
        look->transform().localPosition.x = -0.5f * fillWidth_ * (1.f - progress);
    }
}

void UIClaimGenerator::OnClaimClicked() {
    if (auto* slot = slot_.Get()) slot->TryCollect();
}

void UIClaimGenerator::OnDestroy() {
    subscriptions_.Clear();
}

}  // namespace archipel
