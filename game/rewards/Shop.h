#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/app/Event.h"
#include "core/common/ActionResult.h"

namespace archipel {

class ShopConfig;

// The daily ladder of free hard currency for watched advertisements.
class Shop {
public:
    // The placement the advertisement is asked for.
    static constexpr const char* kAdPlacement = "add_hc_for_ad";
    // Currency icons that fly to the counter with a free amount.
    static constexpr int kParticles = 10;

    // Free amounts collected since the last daily reset.
    int32_t usedAdGems = 0;
    // Unix seconds: the daily reset the counter belongs to.
    int64_t resetTimeStamp = 0;

    // A free amount was added.
    Event<> OnFreeHCAdded{"Shop.OnFreeHCAdded"};

    Shop() = default;
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;

    // The saved counter needs no preparation at start.
    void Initialize() {}

    // The shop's settings in the content; none when the content has none (then nothing is free).
    static const ShopConfig* Config();

    // Number of free amounts a day.
    int32_t MaxFreeAdGems() const;
    // Some free amount is left today (a new day is taken first).
    bool CanCollect();
    // Seconds until free amounts are available again; 0 while some are left. Takes a new day.
    int64_t FreeAdGamesTimeout();
    // The amount of the n-th collection of a day (clamped to the ladder); 0 with an empty ladder.
    double FreeHCAmountForUse(int32_t useNumber) const;
    double CurrentFreeHCToCollect() const { return FreeHCAmountForUse(usedAdGems); }

    // Asks for a rewarded advertisement; once it paid out, the next free amount is added.
    // Refused when nothing is left today or no advertisement can be shown.
    ActionResult AddHCForAd();
    // Adds the next free amount (the advertisement paid out): at once, with its flight to the
    // counter. Refused when nothing is left today.
    ActionResult AddFreeHC();

    // The hard currency of the content.
    static uint64_t HardCurrencyID();

    template <class V>
    void Fields(V& v) {
        v("usedAdGems", usedAdGems);
        v("resetTimeStamp", resetTimeStamp);
    }

private:
    void ApplyDailyReset();
};

}  // namespace archipel
