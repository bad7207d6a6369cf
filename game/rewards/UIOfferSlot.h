#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "core/language/Lang.h"
#include "core/ui/WindowDisplay.h"

namespace archipel {

class Offer;
class OfferConfig;

// One offer as the shop's windows show it: its translated title, its contents, its price and the
// buy button, which asks the player to confirm before the store is asked.
class UIOfferSlot {
public:
    // The translated text of `key` filled with the arguments; a translation with broken
    // placeholders is shown as it stands.
    template <class... Args>
    static std::string Text(const std::string& key, const Args&... args) {
        const std::string pattern = Lang::GetText(key);
        try {
            return fmt::format(fmt::runtime(pattern), args...);
        } catch (const fmt::format_error&) {
            return pattern;
        }
    }

    static std::string Title(const Offer& offer);
    // The store's price; empty before the store started.
    static std::string PriceText(const Offer& offer);
    // The amount of the first reward when it is an item reward (a gem pack's gems), else none.
    static std::optional<double> FirstItemAmount(const OfferConfig& config);
    // "<sprite=1> 500  <sprite=0> 1K": every item reward of the offer.
    static std::string ContentsText(const OfferConfig& config);
    // "<sprite=4> 1h 30m" of the chain's countdown for an offer with hours that can be bought;
    // empty otherwise.
    static std::string TimerText(const Offer& offer);
    // Why the offer cannot be bought now (store not started, a purchase under way, bought once);
    // empty when it can.
    static std::string WhyNot(const Offer& offer);
    // The buy button of this offer: window button `button` with the offer's id.
    static DisplayButton BuyButton(const Offer& offer, const std::string& button = "Buy");
    // A row of the offer: picture, title, contents, price and buy button.
    static DisplayRow Row(const Offer& offer, const std::string& button = "Buy");

    // Asks the player to confirm, then buys the offer from the shop; without a confirmation popup
    // it buys at once. Refusals are said on screen.
    static void ConfirmAndBuy(uint64_t offerID);
    static void Buy(uint64_t offerID);
};

}  // namespace archipel
