#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace archipel {

class Item;

// One entry of the storage window's stock list: a stored good, a slider for the share to sell,
// and its sell and sell-all actions. A plain model owned by the window; the amounts are read
// from the player's inventory whenever they are asked for.
class UIInventorySlot {
public:
    // The share a new entry starts with.
    static constexpr float kDefaultSlider = 0.1f;

    uint64_t itemID = 0;
    // The share of the held amount to sell, 0 ... 1; set by the front-end.
    float slider = kDefaultSlider;

    // Shows `item`; the slider starts over when the entry shows a different kind than before.
    void Set(const Item& item);
    void Set(uint64_t id);
    // Clamped to 0 ... 1; a value that is not a number leaves the slider as it is.
    void SetSlider(float value);
    // Puts the slider where it chooses `units` of the held amount (an amount slider in goods).
    void SetAmount(double units);

    double HeldAmount() const;
    // held x slider, clamped to 1 ... held and rounded to the nearest whole unit.
    double SellAmount() const;
    // What selling SellAmount units pays.
    double SellValue() const;

    std::string Title() const;
    std::string Icon() const;
    // "SELL: {0}/{1}" with the chosen and the held amount.
    std::string SellText() const;
    // "to get: {0}{1}" with the soft currency's icon and what the chosen amount pays.
    std::string GetText() const;

    // Sells the chosen amount / everything held; false when the exchange is refused.
    bool Sell();
    bool SellAll();

    nlohmann::ordered_json Describe() const;
};

}  // namespace archipel
