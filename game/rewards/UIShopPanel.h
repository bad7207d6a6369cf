#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/items/ItemAmount.h"
#include "core/ui/UIWindow.h"
#include "game/rewards/UIOfferList.h"
#include "game/rewards/UISpecialOfferSlot.h"

namespace archipel {

class Offer;

// The shop: three pages in one scroll view (chests, special offers, gems) and the block of free
// gems for advertisements on the gems page.
//
// Buttons: "Page" (chests | specials | gems), "Buy" (offer id, name or title: confirms, then
// buys), "CollectFreeGems".
class UIShopPanel : public engine::ComponentOf<UIShopPanel, UIWindow> {
public:
    enum class Page : int32_t { Chests = 0, Specials = 1, Gems = 2 };
    // Seconds of the animated scroll to a page.
    static constexpr double kScrollSeconds = 0.25;

    Page page = Page::Specials;
    // Whether the last scroll was animated.
    bool scrollAnimated = false;

    // The three page areas: the chest offers, the special offers and the gem packs.
    UIOfferList chestContent{OfferConfig::Type::Chest};
    UIShopSpecialOffersWidget specialContent;
    UIOfferList gemsContent{OfferConfig::Type::GemPack};

    // The free gems for advertisements, as the gem page shows them: the collect button while the
    // time-out is over, else the timer; the collected count and its bar; one icon per collection
    // of the day with a check mark on those collected.
    struct FreeGemsButton {
        bool visible = false;
        std::string text;
    };
    struct FreeGemIcon {
        ItemAmount icon;
        bool check = false;
    };
    std::string txtFreeHCTimer;
    std::string txtFreeHCCollectCount;
    bool objFreeHCTimer = false;
    FreeGemsButton btnFreeHc;
    float sliderFreeGems = 0.f;
    std::vector<FreeGemIcon> freeGemsIcons;

    UIShopPanel();

    // Brings the page into view, at once or in kScrollSeconds.
    void ScrollTo(Page target, bool immediate);
    // By name ("chests", "specials", "gems"); an unknown name logs "Missing page" and changes nothing.
    bool ScrollTo(const std::string& name, bool immediate);
    static std::optional<Page> PageFromName(const std::string& name);
    static std::string PageName(Page value);

    // The offers of the special-offer widget: the starter pack while it can be bought, then the
    // chain's current offer while it can be bought.
    static std::vector<Offer*> SpecialOffers();
    // 1200 with two offers, 600 with one, 0 (hidden) with none.
    static int32_t SpecialWidgetHeight();
    // Offers of the gem page whose first reward is an item reward (others are not listed).
    static std::vector<Offer*> GemOffers();
    static std::vector<Offer*> ChestOffers();

    // Everything the panel shows, again.
    void Refresh();
    // The free-gems time-out (which also applies the daily reset), the timer and the counter.
    void RefreshFreeGemsTimer();

    void DescribeContent(nlohmann::ordered_json& content) const override;
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddFreeGems(WindowDisplay& display) const;

    Subscriptions subscriptions_;
};

}  // namespace archipel
