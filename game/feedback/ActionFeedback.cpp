/*
 * Answers what the player does with floating amounts, refusal texts, error sounds and flying
 * currency icons. It is reached in two ways: static hooks set in Awake, which reward, stack, plot
 * and bridge code can call, and events subscribed to while the component is enabled. A frame stamp
 * for each currency keeps the reward popup's show from repeating a flight already started in that
 * frame. Remembered amounts turn a bare "item changed" event into a gain, and workers sent are
 * counted per building within one frame so that a tap can show their total.
 */
#include "game/feedback/ActionFeedback.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/items/ItemAmount.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemIconsConfig.h"
#include "core/items/ItemReward.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/UIFeedback.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/TweenEngine.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorSlot.h"
#include "game/levels/BridgeComponent.h"
#include "game/levels/LandManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSlotComponent.h"
#include "game/rewards/ParticleToTarget.h"
#include "game/stack/StackComponent.h"

namespace archipel {

namespace {

const ItemIconsConfig* Icons() {
    // Null while there is no current master config. Callers then go without icons or treat no item
    // as currency.
    return MasterConfig::Current() ? MasterConfig::Current()->Get<ItemIconsConfig>() : nullptr;
}

bool IsCurrency(uint64_t id) {
    const auto* icons = Icons();
    // Id 0 is ruled out first, otherwise an item without an id would match a currency left unset
    // in the config.
    return icons && id != 0 &&
           (id == icons->SoftCurrency.id || id == icons->HardCurrency.id || id == icons->ExpCurrency.id);
}

UIFeedback* Feedback() {
    // Null once the feedback layer is destroyed, so callers check it and show nothing.
    return UIFeedback::IsDestroyed() ? nullptr : UIFeedback::Instance();
}

// Where the player pressed last, if anywhere.
std::optional<engine::Vec3> Pressed() {
    auto* feedback = Feedback();
    return feedback ? feedback->LastPress() : std::nullopt;
}

}  // namespace

std::string ActionFeedback::AmountText(uint64_t itemID, double amount) {
    const auto* icons = Icons();
    const std::string icon = icons ? icons->GetIconText(itemID) : std::string();
    // An item without a picture in the sprite set gets its name instead.
    std::string name;
    // "<sprite=0>" counts as having no picture. If the item has no config either, the name stays
    // empty and the icon text is used after all.
    if (icon.empty() || icon == "<sprite=0>")
        if (const auto* config = ItemDatabase::FindAnywhere(itemID)) name = " " + config->title;
    // The sign is written apart from the number, which is formatted as an absolute value. Zero
    // gets a plus.
    const std::string sign = amount < 0.0 ? "-" : "+";
    return fmt::format("{}{}{}", sign, NumberUtils::Format(std::abs(amount)), name.empty() ? icon : name);
}

std::string ActionFeedback::RefusalText(const LevelSlotComponent& slot, int refusal) {
    // The reason arrives as a plain int and is cast back. Only the unaffordable case goes on to
    // the price below; the other two return fixed texts.
    switch (static_cast<LevelSlotComponent::TapRefusal>(refusal)) {
        case LevelSlotComponent::TapRefusal::LandLocked:
            return LanguageExtensions::Translate("Locked: unlock this land first");
        case LevelSlotComponent::TapRefusal::Unavailable:
            return LanguageExtensions::Translate("Locked: buy a plot next to it first");
        case LevelSlotComponent::TapRefusal::Unaffordable:
            break;
    }
    (void)slot;
    if (!App::Player) return {};
    const Price price = App::Player->levels.GetSlotPrice();
    // Rounded up when shown, so the text never asks for too little: a price of 500 with 349.5 held
    // is 150.5 short and reads as 151. The lower bound of 0 covers a player who can already pay.
    const double missing = std::max(0.0, price.amount - App::Player->inventory.GetAmount(price));
    const auto* icons = Icons();
    const std::string icon = icons ? icons->GetIconText(price.currency.id) : std::string();
    return LanguageExtensions::Format("Not enough: {0} more", icon + NumberUtils::Format(std::ceil(missing)));
}

void ActionFeedback::Awake() {
    // These hooks are static and capture no component; this one searches for the live
    // ActionFeedback when called. The stamp is set only if a flight really started, so without one
    // OnItemChanged can still show the gain.
    ItemReward::playCurrencyParticles = [](uint64_t id, int count) {
        auto* flight = ParticleToTarget::Current();
        if (!flight) return;
        flight->PlayCurrency(count, id, 0.0);
        if (auto* me = engine::Engine::Current().FindObjectOfType<ActionFeedback>())
            me->flownAt_[id] = me->engine().Time().frameCount;
    };
    StackComponent::playGainedAmount = [](const ItemAmount& item, const engine::Vec3& at) {
        if (auto* feedback = Feedback())
            feedback->FloatAmountInWorld(AmountText(item.itemID, item.amount), at);
    };
    LevelSlotComponent::onTapRefused = [](LevelSlotComponent& slot, LevelSlotComponent::TapRefusal refusal) {
        // The sound does not depend on the feedback layer, so a refusal is heard even when no text
        // can be shown.
        AudioManager::PlayWrapperSFX(&AudioWrapper::click_error);
        if (auto* feedback = Feedback()) feedback->Refuse(RefusalText(slot, static_cast<int>(refusal)));
    };
    BridgeComponent::onTapRefused = [](BridgeComponent& bridge, BridgeComponent::TapRefusal refusal) {
        // The tutorial keeps the player's eyes elsewhere: a bridge tapped meanwhile says nothing.
        if (refusal != BridgeComponent::TapRefusal::LevelTooLow || !App::Player) return;
        // The required level belongs to the land the bridge is tied to. Without that land or its
        // config there is no number to name, so neither sound nor text comes.
        const auto* land = App::Player->lands.Find(bridge.landConfig);
        const auto* config = land ? land->Config() : nullptr;
        if (!config) return;
        AudioManager::PlayWrapperSFX(&AudioWrapper::click_error);
        if (auto* feedback = Feedback())
            feedback->Refuse(LanguageExtensions::Format("Reach level {0} to cross this bridge",
                                                        config->requiredPlayerLevel));
    };
}

void ActionFeedback::OnDestroy() {
    // Stops a level-up text still waiting under this id. The static hooks outlive the component,
    // so they are emptied here too.
    engine().Tweens().Kill(InstanceId());
    subscriptions_.Clear();
    DropPlayer();
    ItemReward::playCurrencyParticles = nullptr;
    StackComponent::playGainedAmount = nullptr;
    LevelSlotComponent::onTapRefused = nullptr;
    BridgeComponent::onTapRefused = nullptr;
}

void ActionFeedback::OnEnable() {
    subscriptions_.Add(Events::OnItemExchanged, [this](const ItemAmount& removed, const ItemAmount& added) {
        OnSale(removed, added);
    });
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t id) { OnItemChanged(id); });
    subscriptions_.Add(Events::OnWorkerSent, [this](GeneratorSlot& slot) {
        const int64_t frame = engine().Time().frameCount;
        // The first worker sent in a new frame throws away the old counts, so the list covers one
        // frame only. Two workers from the same building give one entry with a count of 2.
        if (frame != sentFrame_) {
            sentThisFrame_.clear();
            sentFrame_ = frame;
        }
        auto it = std::find_if(sentThisFrame_.begin(), sentThisFrame_.end(),
                               [&](const auto& sent) { return sent.first == &slot; });
        if (it == sentThisFrame_.end())
            sentThisFrame_.emplace_back(&slot, 1);
        else
            ++it->second;
    });
    subscriptions_.Add(Events::OnGeneratorTapped, [this](GeneratorSlot& slot) { OnBuildingTapped(slot); });
    subscriptions_.Add(Events::OnNothingTapped,
                       [this](const engine::Vec3& point) { OnNothingTapped(point); });
    SubscribePlayer();
}

void ActionFeedback::OnDisable() {
    subscriptions_.Clear();
    DropPlayer();
}

void ActionFeedback::SubscribePlayer() {
    player_ = App::Player.get();
    // The amounts held now become the starting point, so what a newly loaded player already owns
    // is not taken for a gain.
    lastAmounts_.clear();
    if (!player_) return;
    // This subscription lives on the player and not in subscriptions_, so clearing those leaves it
    // in place; DropPlayer has to remove it.
    experienceSubscription_ =
        player_->playerExperience.OnExperienceChanged.Subscribe([this](bool up) { OnExperienceChanged(up); });
    if (const auto* icons = Icons())
        for (uint64_t id : {icons->SoftCurrency.id, icons->HardCurrency.id, icons->ExpCurrency.id})
            if (id != 0) lastAmounts_[id] = Held(id);
}

void ActionFeedback::DropPlayer() {
    // player_ is a bare pointer and its player may have been replaced, so it is followed only
    // while it is still the current one.
    if (player_ && App::Player.get() == player_)
        player_->playerExperience.OnExperienceChanged.Unsubscribe(experienceSubscription_);
    player_ = nullptr;
    experienceSubscription_ = 0;
}

double ActionFeedback::Held(uint64_t id) const {
    return App::Player ? App::Player->inventory.GetAmount(id) : 0.0;
}

void ActionFeedback::OnSale(const ItemAmount& removed, const ItemAmount& added) {
    const auto* icons = Icons();
    // Only exchanges that bring in soft currency count as a sale. Writing the test as a negated
    // "greater than" also turns away an amount that is not a number.
    if (!icons || added.itemID != icons->SoftCurrency.id || !(added.amount > 0.0)) return;
    const auto* good = ItemDatabase::FindAnywhere(removed.itemID);
    // Exchanges of goods that do not go on the stack get no sale show.
    if (!good || !good->isAddedToStack) return;
    const std::optional<engine::Vec3> at = Pressed();
    if (auto* flight = ParticleToTarget::Current()) {
        flight->PlayCurrency(kSaleIcons, added.itemID, 0.0, {}, at);
        // Marks the currency as flown, so an OnItemChanged later in this frame does not launch it
        // a second time.
        flownAt_[added.itemID] = engine().Time().frameCount;
    }
    if (auto* feedback = Feedback()) {
        // Without a known press the text starts from the middle of the screen, at (960, 540) on a
        // 1920 by 1080 one.
        const engine::Vec3 from =
            at.value_or(engine::Vec3{engine().ScreenWidth() * 0.5f, engine().ScreenHeight() * 0.5f, 0.f});
        feedback->FloatAmount(AmountText(added.itemID, added.amount), from);
    }
}

void ActionFeedback::OnItemChanged(uint64_t id) {
    if (!IsCurrency(id)) return;
    // The player can be swapped while this stays enabled. Subscribing again also resets the
    // remembered amounts, so the change that reveals the swap counts as no gain.
    if (player_ != App::Player.get()) {
        DropPlayer();
        SubscribePlayer();
    }
    const double now = Held(id);
    const auto last = lastAmounts_.find(id);
    const double before = last == lastAmounts_.end() ? now : last->second;
    // Stored before any early return, so spending and gains outside the popup move the baseline
    // too: going from 100 to 60 and then 90 makes the last step a gain of 30.
    lastAmounts_[id] = now;
    if (!(now > before)) return;
    // The reward popup grants without a show of its own: its currency flies from the popup.
    auto* windows = WindowManager::Instance();
    if (!windows || !windows->IsOpened(WindowID::RewardPopup)) return;
    const auto flown = flownAt_.find(id);
    // One show per currency and frame: if a hook or a sale has already sent icons now, nothing is
    // added here.
    if (flown != flownAt_.end() && flown->second == engine().Time().frameCount) return;
    flownAt_[id] = engine().Time().frameCount;
    if (auto* flight = ParticleToTarget::Current()) flight->PlayCurrency(kRewardIcons, id, 0.0);
    if (auto* feedback = Feedback()) {
        const engine::Vec3 centre{engine().ScreenWidth() * 0.5f, engine().ScreenHeight() * 0.5f, 0.f};
        feedback->FloatAmount(AmountText(id, now - before), centre);
    }
}

void ActionFeedback::OnBuildingTapped(GeneratorSlot& slot) {
    // Counts are left over from the last frame that sent workers. A tap in a later frame must not
    // show them, so the sending has to come before the tap event within the same frame.
    if (sentFrame_ != engine().Time().frameCount) return;
    const auto it = std::find_if(sentThisFrame_.begin(), sentThisFrame_.end(),
                                 [&](const auto& sent) { return sent.first == &slot; });
    if (it == sentThisFrame_.end() || it->second <= 0) return;
    const auto* config = slot.Config();
    if (!config) return;
    // Each worker carries one unit.
    if (auto* feedback = Feedback())
        feedback->FloatAmountInWorld(AmountText(config->producedItem.id, it->second), slot.Position());
    // Set to zero so that another tap event in this frame does not show the same workers again.
    it->second = 0;
}

void ActionFeedback::OnNothingTapped(const engine::Vec3& point) {
    // A plot that is not available yet has its collider off: the tap reaches the ground beneath.
    for (auto* slot : LevelManager::SlotComponents()) {
        // Only visible plots that are neither bought nor open for sale are looked at.
        if (!slot || !slot->IsActiveAndEnabled() || slot->IsBought() || slot->IsAvailable()) continue;
        const auto* collider = slot->gameObject().GetComponentInChildren<engine::Collider>(true);
        if (!collider) continue;
        const engine::Vec3 centre = collider->WorldCenter();
        const engine::Vec3 half = collider->WorldHalfExtents();
        // Height is ignored; only the ground rectangle counts. With a centre at x = 10 and a half
        // width of 2, points from 8 to 12 are inside. The first plot that fits ends the search.
        if (std::abs(point.x - centre.x) <= half.x && std::abs(point.z - centre.z) <= half.z) {
            slot->OnUnavailableTap();
            return;
        }
    }
}

void ActionFeedback::OnExperienceChanged(bool isLevelUp) {
    if (!isLevelUp || !App::Player) return;
    auto* feedback = Feedback();
    if (!feedback) return;
    // The displayed level is one above the stored value, so 4 reads as "Level 5!". The text is
    // built now, so another level-up during the delay does not alter it.
    const std::string text =
        LanguageExtensions::Format("Level {0}!", App::Player->playerExperience.Level() + 1);
    // Under the level bar of the player panel (wherever the front-end draws it), as the panel shows
    // the new level: after its bar has filled and started again.
    engine::Ref<ActionFeedback> self(this);
    engine()
        .Tweens()
        .DelayedCall(
            kLevelUpDelaySeconds,
            [self, text] {
                // Both the component and the feedback layer may have gone during the delay, so
                // each is checked again before drawing.
                auto* later = self.Get() ? Feedback() : nullptr;
                if (later)
                    later->FloatAmountAtCounter(text, static_cast<int32_t>(ParticleToTarget::Target::Exp),
                                                {0.f, 34.f, 0.f});
            },
            true)
        .SetLink(InstanceId());
}

}  // namespace archipel
