/*
 * Decides whether the special-offer button shows and what its caption says. Offer, purchase and
 * tutorial events run Refresh, which settles content, offerID and icon, then hands over to
 * RefreshTimer. The one-second event runs RefreshTimer alone, so a tick rebuilds the countdown
 * without deciding content again. Both paths of RefreshTimer end in UpdateButton, the one place
 * that touches the children and the caption.
 */
#include "game/rewards/UISpecialOfferHUDButton.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/IntExtensions.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/UIMainMenuButton.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowManager.h"
#include "game/rewards/OffersManager.h"
#include "game/rewards/UISpecialOfferPopup.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

Offer* UISpecialOfferHUDButton::TargetOffer() const {
    if (!App::Player) return nullptr;
    auto& offers = App::Player->offers;
    if (offerConfig != 0) {
        auto it = offers.datas.find(offerConfig);
        // Points into the player's own map, so the caller does not own the offer; a configured id
        // that is not in the map gives null rather than the chain's offer.
        return it == offers.datas.end() ? nullptr : &it->second;
    }
    return offers.offersChain.GetCurrentOffer();
}

void UISpecialOfferHUDButton::OnEnable() {
    auto refresh = [this] { Refresh(); };
    subscriptions_.Add(Events::OnOffersChanged, refresh);
    subscriptions_.Add(Events::OnOfferPurchased, [this](uint64_t) { Refresh(); });
    subscriptions_.Add(Events::OnTutorialStarted, refresh);
    subscriptions_.Add(Events::OnTutorialCompleted, refresh);
    subscriptions_.Add(Events::OnEverySecond, [this] { RefreshTimer(); });
    Refresh();
}

void UISpecialOfferHUDButton::OnDisable() {
    subscriptions_.Clear();
}

void UISpecialOfferHUDButton::UpdateButton() {
    auto* window = gameObject().GetComponent<UIWindow>();
    for (const auto& child : gameObject().Children()) {
        // Compared first because this runs every second: SetActive is called only on a real
        // change.
        if (child->ActiveSelf() != content) child->SetActive(content);
        auto* menu = child->GetComponent<UIMainMenuButton>();
        WindowButton* entry = menu && window ? window->FindButton(menu->ButtonName()) : nullptr;
        if (entry && content)
            entry->label =
                Lang::GetText("Special Offer") + (txtTimer.empty() ? std::string() : " " + txtTimer);
    }
}

void UISpecialOfferHUDButton::Refresh() {
    Offer* offer = TargetOffer();
    content = offer && offer->CanBeBought() && !TutorialHelper::IsAnyRunning();
    // Zero and an empty icon go with content being false, so nothing of the previous offer
    // remains.
    offerID = content ? offer->ID() : 0;
    const auto* config = content ? offer->Config() : nullptr;
    icon = config ? config->icon : std::string();
    RefreshTimer();
}

void UISpecialOfferHUDButton::RefreshTimer() {
    txtTimer.clear();
    if (!content || !App::Player) {
        UpdateButton();
        return;
    }
    Offer* offer = TargetOffer();
    const auto* config = offer ? offer->Config() : nullptr;
    // An offer with a duration of 0 has no countdown: txtTimer stays empty and the caption is the
    // bare title.
    if (config && config->durationInHours > 0 && offer->CanBeBought())
        txtTimer = IntExtensions::Time(App::Player->offers.offersChain.SecondsLeft(), true);
    UpdateButton();
}

bool UISpecialOfferHUDButton::Click() {
    // Decides again at the moment of the click, since the offer may have changed after the last
    // event.
    Refresh();
    if (!content) return false;
    auto* windows = WindowManager::Instance();
    if (!windows) return false;
    auto* popup = windows->Open<UISpecialOfferPopup>();
    if (!popup) return false;
    popup->Set(TargetOffer());
    return true;
}

}  // namespace archipel
