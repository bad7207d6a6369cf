/*
 * Shows at a bridge how far its land is from being unlocked. Enabling the widget draws it at once,
 * and Update then polls on a timer, because the widget subscribes to no events. Each Refresh finds
 * the bridge, the land record and its configuration anew, so a link missing on one pass merely
 * hides the label until a later one.
 */
#include "game/levels/UIBridgeWidget.h"

#include "core/app/App.h"
#include "core/configs/BiomesConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "game/levels/BridgeComponent.h"
#include "game/levels/LandManager.h"

namespace archipel {

BridgeComponent* UIBridgeWidget::Bridge() const {
    for (auto* object = &gameObject(); object; object = object->Parent())
        if (auto* bridge = object->GetComponent<BridgeComponent>()) return bridge;
    return nullptr;
}

void UIBridgeWidget::OnEnable() {
    Refresh();
    nextRefresh_ = engine().Time().time + kFirstRefreshSeconds;
}

void UIBridgeWidget::Update() {
    if (engine().Time().time < nextRefresh_) return;
    // The next refresh counts from the current time, so a long frame causes one refresh and no
    // burst: due at 11 s but reached at 14.5 s, the next comes at 16.5 s.
    nextRefresh_ = engine().Time().time + kRefreshSeconds;
    Refresh();
}

void UIBridgeWidget::Refresh() {
    auto* bridge = Bridge();
    auto* lands = App::Player ? &App::Player->lands : nullptr;
    const LandData* land = bridge && lands ? lands->Find(bridge->landConfig) : nullptr;
    const LandConfig* config = land ? land->Config() : nullptr;
    visible = config && !land->isUnlocked && !BridgeComponent::InitialTutorialRunning();
    if (auto* part = gameObject().Find(content)) part->SetActive(visible);
    if (!visible) {
        // Only text and notify are reset here; greyed and biomeSprite keep their last values, so
        // check visible before reading them.
        text.clear();
        notify = false;
        return;
    }
    const auto* biomes = MasterConfig::Current() ? MasterConfig::Current()->Get<BiomesConfig>() : nullptr;
    biomeSprite = biomes ? biomes->GetIcon(config->biome) : std::string();
    greyed = LandManager::DisplayedPlayerLevel() < config->requiredPlayerLevel;
    if (greyed) {
        text = LanguageExtensions::Format("Req {0} lvl", config->requiredPlayerLevel);
    } else {
        const auto [paid, total] = land->payedAmount.GetProgress(config->unlockPrice);
        text = LanguageExtensions::Format("{0}/{1}", paid, total);
    }
    // A price paid in full raises the notifier even on a greyed label, while goods the player
    // could still add count only once the level is reached.
    const bool paidUp = land->payedAmount.IsPayedUp(config->unlockPrice);
    notify = paidUp || (!greyed && App::Player &&
                        land->payedAmount.CanPlayerAddSomeItems(config->unlockPrice, App::Player->inventory));
    if (auto* label = gameObject().Find(txtProgress))
        if (auto* look = label->GetComponent<engine::SpriteRenderer>()) {
            look->label = text;
            look->color = greyed ? kGreyColor : kActiveColor;
        }
    if (auto* icon = gameObject().Find(biomeIcon))
        if (auto* look = icon->GetComponent<engine::SpriteRenderer>()) look->sprite = biomeSprite;
    if (auto* mark = gameObject().Find(notifier)) mark->SetActive(notify);
}

}  // namespace archipel
