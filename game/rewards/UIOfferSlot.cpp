/*
 * Turns one offer record into the pieces the shop's windows draw, and carries a press of its buy
 * button through to the store. Row gathers title, contents, countdown and button, and BuyButton
 * takes its disabled reason from WhyNot. ConfirmAndBuy checks WhyNot again at the press, asks the
 * player, and passes the offer's id to Buy, which requests the purchase and shows a refusal on
 * screen.
 */
#include "game/rewards/UIOfferSlot.h"

#include "core/app/App.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/items/ItemReward.h"
#include "core/save/Player.h"
#include "core/ui/UIConfirmPopup.h"
#include "core/ui/UIFeedback.h"
#include "engine/Engine.h"
#include "game/rewards/OffersManager.h"

namespace archipel {

namespace {
// Gives an empty string while the configs or the icon config are missing, so ContentsText can
// append the result unchecked.
std::string SlotIconText(uint64_t item) {
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    return icons ? icons->GetIconText(item) : std::string();
}

// The text is dropped when there is no engine or no feedback object to show it.
void SlotRefuse(const std::string& text) {
    if (!engine::Engine::CurrentOrNull()) return;
    if (auto* feedback = UIFeedback::Instance()) feedback->Refuse(text);
}
}  // namespace

std::string UIOfferSlot::Title(const Offer& offer) {
    const auto* config = offer.Config();
    return config ? Lang::GetText(config->title) : std::string();
}

std::string UIOfferSlot::PriceText(const Offer& offer) {
    return App::Player ? App::Player->offers.GetPrice(offer.StoreID()) : std::string();
}

// Looks at the first reward alone: another kind of reward followed by an item gives none, because
// the cast to ItemReward fails.
std::optional<double> UIOfferSlot::FirstItemAmount(const OfferConfig& config) {
    if (config.rewards.empty() || !config.rewards.front()) return std::nullopt;
    const auto* item = dynamic_cast<const ItemReward*>(config.rewards.front().get());
    if (!item) return std::nullopt;
    return item->ShownAmount();
}

std::string UIOfferSlot::ContentsText(const OfferConfig& config) {
    std::string text;
    for (const auto& reward : config.rewards) {
        const auto* item = reward ? dynamic_cast<const ItemReward*>(reward.get()) : nullptr;
        if (!item) continue;
        // Testing the text rather than the index keeps a leading gap away when the first rewards
        // were skipped.
        if (!text.empty()) text += "  ";
        const double amount = item->ShownAmount();
        text += SlotIconText(item->item.id) + " " + NumberUtils::Format(amount);
    }
    return text;
}

std::string UIOfferSlot::TimerText(const Offer& offer) {
    const auto* config = offer.Config();
    // The countdown belongs to the whole offer chain, so it is shown just for a timed offer that
    // can still be bought.
    if (!config || config->durationInHours <= 0 || !offer.CanBeBought() || !App::Player) return {};
    return "<sprite=4> " + IntExtensions::Time(App::Player->offers.offersChain.SecondsLeft(), true);
}

// The first reason that holds wins: a bought offer reads "Bought already" even while the store is
// unavailable.
std::string UIOfferSlot::WhyNot(const Offer& offer) {
    if (!App::Player) return Lang::GetText("The store is not available");
    const auto& offers = App::Player->offers;
    if (!offer.CanBeBought()) return Lang::GetText("Bought already");
    if (!offers.IsAvailable()) return Lang::GetText("The store is not available");
    if (offers.IsPurchasing()) return Lang::GetText("A purchase is under way");
    return {};
}

DisplayButton UIOfferSlot::BuyButton(const Offer& offer, const std::string& button) {
    const std::string price = PriceText(offer);
    DisplayButton buy = DisplayButton::Make(button, price.empty() ? Lang::GetText("Buy") : price);
    buy.args = {std::to_string(offer.ID())};
    buy.DisabledBecause(WhyNot(offer));
    return buy;
}

DisplayRow UIOfferSlot::Row(const Offer& offer, const std::string& button) {
    DisplayRow row;
    row.key = std::to_string(offer.ID());
    const auto* config = offer.Config();
    if (config) row.picture = config->icon;
    row.label = Title(offer);
    if (config) row.value = ContentsText(*config);
    row.detail = TimerText(offer);
    row.buttons.push_back(BuyButton(offer, button));
    return row;
}

void UIOfferSlot::Buy(uint64_t offerID) {
    if (!App::Player) return;
    if (auto result = App::Player->offers.Purchase(offerID, OffersManager::kShopOrigin); !result)
        SlotRefuse(result.Reason());
}

void UIOfferSlot::ConfirmAndBuy(uint64_t offerID) {
    if (!App::Player) return;
    auto it = App::Player->offers.datas.find(offerID);
    if (it == App::Player->offers.datas.end()) return;
    const Offer& offer = it->second;
    // The state may have changed since the button was drawn, so the reason is worked out anew.
    if (auto why = WhyNot(offer); !why.empty()) {
        SlotRefuse(why);
        return;
    }
    const auto* config = offer.Config();
    const std::string question = Text("Buy {0} for {1}?", Title(offer), PriceText(offer)) +
                                 (config ? "\n" + ContentsText(*config) : "");
    // The callback keeps the id rather than the record's reference, so the offer is looked up
    // again when the player answers.
    auto* popup =
        engine::Engine::CurrentOrNull()
            ? UIConfirmPopup::Show(Lang::GetText("Confirm purchase"), question, Lang::GetText("Buy"),
                                   Lang::GetText("Cancel"), [offerID] { Buy(offerID); })
            : nullptr;
    if (!popup) Buy(offerID);
}

}  // namespace archipel
