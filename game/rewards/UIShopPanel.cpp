/*
 * Runs the shop window with its pages for chests, special offers and gems, including the free gems
 * earned by watching advertisements. Refresh copies the shop's state into the fields, events and a
 * tick every second keep them current, and Display builds the chosen page from those fields and
 * from the live offer and chest records. Button presses go to the offers, chests or shop of the
 * current player, and several failures are thrown as errors with a readable reason. Offers are
 * drawn and bought through UIOfferSlot.
 */
#include "game/rewards/UIShopPanel.h"

#include "game/rewards/ChestManager.h"
#include "game/rewards/UIChestComponent.h"
#include "game/rewards/UIChestPopup.h"

#include <algorithm>
#include <stdexcept>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/configs/ConfigResolver.h"
#include "core/save/Player.h"
#include "game/rewards/OffersManager.h"
#include "game/rewards/Shop.h"
#include "game/rewards/UIOfferSlot.h"

namespace archipel {

namespace {
// Null without a player, so callers must check. The pointer leads into the player object and
// should not be kept.
OffersManager* PanelOffers() {
    return App::Player ? &App::Player->offers : nullptr;
}

// An offer by record id, content name or title.
uint64_t PanelResolveOffer(const std::string& text) {
    auto* offers = PanelOffers();
    if (!offers) throw std::runtime_error("there is no player");
    try {
        size_t used = 0;
        const uint64_t id = std::stoull(text, &used);
        // stoull stops at the first non-digit: "12 gems" gives 12 with two characters used, and
        // the length test rejects it. A number without a record also goes on to the name search.
        if (used == text.size() && offers->datas.count(id)) return id;
    } catch (const std::exception&) {
    }
    // Reached when the text is no known id, including when stoull threw. The first record whose
    // content name, title key or translated title matches wins.
    for (auto& [id, offer] : offers->datas) {
        const auto* config = offer.Config();
        if (config && (config->name == text || config->title == text || Lang::GetText(config->title) == text))
            return id;
    }
    throw std::runtime_error("there is no offer '" + text + "'");
}
// One row per chest kind, as its slot shows it, with its open button.
std::vector<DisplayRow> ChestRows() {
    std::vector<DisplayRow> rows;
    if (!App::Player) return rows;
    for (auto& [id, chest] : App::Player->chests.datas) {
        const ChestConfig* config = chest.Config();
        // A saved chest whose config is gone gets no row.
        if (!config) continue;
        const UIChestComponent::Slot slot = UIChestComponent::SlotOf(chest);
        DisplayRow row;
        row.key = config->name;
        row.picture = config->spriteClosed;
        row.label = slot.title;
        row.value = slot.free ? Lang::GetText("Free") : slot.freeIn;
        if (slot.openButtonVisible) {
            DisplayButton open;
            open.button = "OpenChest";
            open.args = {config->name};
            // The slot's button text serves two uses: for a free chest it is the label, otherwise
            // it is the price beside the label "Open".
            open.label = slot.free ? slot.button : Lang::GetText("Open");
            if (!slot.free) open.price = slot.button;
            row.buttons.push_back(std::move(open));
        } else {
            row.detail = Lang::GetText("Opens later in the tutorial");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// Registers the window's buttons with their handlers. Arguments come as text, so each handler that
// needs one checks for it first and throws a message that names what is expected.
UIShopPanel::UIShopPanel() {
    AddButton(
        "Page",
        [this](const std::vector<std::string>& args) {
            if (args.empty()) throw std::runtime_error("name the page: chests, specials or gems");
            if (!ScrollTo(args[0], false)) throw std::runtime_error("there is no page '" + args[0] + "'");
        },
        "Page");
    AddButton(
        "Buy",
        [](const std::vector<std::string>& args) {
            if (args.empty()) throw std::runtime_error("name the offer to buy");
            UIOfferSlot::ConfirmAndBuy(PanelResolveOffer(args[0]));
        },
        "Buy");
    AddButton(
        "OpenChest",
        [](const std::vector<std::string>& args) {
            if (args.empty()) throw std::runtime_error("name the chest to open");
            if (!App::Player) return;
            ChestData* chest = nullptr;
            // Matches the config's name, which ChestRows sends, or the template id as text.
            for (auto& [id, data] : App::Player->chests.datas)
                if (data.Config() &&
                    (data.Config()->name == args[0] || std::to_string(data.templateID) == args[0]))
                    chest = &data;
            if (!chest) throw std::runtime_error("there is no chest '" + args[0] + "'");
            if (auto result = UIChestPopup::OpenChest(chest->templateID); !result)
                throw std::runtime_error(result.Reason());
        },
        "Open");
    AddButton(
        "CollectFreeGems",
        [](const std::vector<std::string>&) {
            if (!App::Player) return;
            if (auto result = App::Player->shop.AddHCForAd(); !result)
                throw std::runtime_error(result.Reason());
        },
        "Collect");
    // Reasons are tested from the broadest down: no player, then no free gems today, then the wait
    // until the next ones. The maximum comes before the wait so that a day without gems does not
    // show a countdown.
    FindButton("CollectFreeGems")->unavailable = []() -> std::string {
        if (!App::Player) return Lang::GetText("Coming soon");
        auto& shop = App::Player->shop;
        if (shop.MaxFreeAdGems() == 0) return Lang::GetText("No free gems today");
        if (const int64_t wait = shop.FreeAdGamesTimeout(); wait > 0)
            return UIOfferSlot::Text("More free gems in {0}", IntExtensions::Time(wait, false));
        return {};
    };
}

void UIShopPanel::OnEnable() {
    UIWindow::OnEnable();
    // Fills the fields before subscribing, so the window has content without waiting for a first
    // event.
    Refresh();
    auto refresh = [this] { Refresh(); };
    subscriptions_.Add(Events::OnOffersChanged, refresh);
    subscriptions_.Add(Events::OnOfferPurchaseEnded, refresh);
    // Of all the items that change, just the hard currency matters here; the others would rebuild
    // the panel for nothing.
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t item) {
        if (item == Shop::HardCurrencyID()) Refresh();
    });
    // The tick updates the timer texts alone and leaves the offers and icons as they are.
    subscriptions_.Add(Events::OnEverySecond, [this] { RefreshFreeGemsTimer(); });
    // This event belongs to the player's shop object, so it can be subscribed to just when a
    // player exists at this moment.
    if (App::Player) subscriptions_.Add(App::Player->shop.OnFreeHCAdded, refresh);
}

void UIShopPanel::Refresh() {
    // The chain's offer counts as seen once the specials page shows it.
    specialContent.Refresh(IsOpen() && page == Page::Specials);
    freeGemsIcons.clear();
    // Resets the button as well, including its visibility, which RefreshFreeGemsTimer sets again
    // at the end.
    btnFreeHc = {};
    sliderFreeGems = 0.f;
    if (App::Player) {
        auto& shop = App::Player->shop;
        const int32_t max = shop.MaxFreeAdGems();
        btnFreeHc.text = UIOfferSlot::Text("Collect {0}", NumberUtils::Format(shop.CurrentFreeHCToCollect()));
        // With 2 of 5 used the slider stands at 0.4. The min keeps it at 1 when more were used
        // than today's maximum, and a maximum of zero gives 0 instead of a division by zero.
        sliderFreeGems =
            max > 0 ? static_cast<float>(std::min(shop.usedAdGems, max)) / static_cast<float>(max) : 0.f;
        // One icon for each advertisement of the day with its own amount. With 2 used, icons 0 and
        // 1 are checked and the rest are still to come.
        for (int32_t i = 0; i < max; ++i)
            freeGemsIcons.push_back(
                {ItemAmount(Shop::HardCurrencyID(), shop.FreeHCAmountForUse(i)), i < shop.usedAdGems});
    }
    // Must follow the reset of btnFreeHc above, or the button's visibility would be lost.
    RefreshFreeGemsTimer();
}

// Clears its texts first so that nothing stale remains without a player. The timer and the collect
// button exclude each other: a wait of 30 seconds shows the timer and hides the button, a wait of
// zero does the opposite.
void UIShopPanel::RefreshFreeGemsTimer() {
    txtFreeHCTimer.clear();
    txtFreeHCCollectCount.clear();
    objFreeHCTimer = false;
    if (!App::Player) return;
    auto& shop = App::Player->shop;
    const int64_t wait = shop.FreeAdGamesTimeout();
    txtFreeHCTimer = "<sprite=4>" + IntExtensions::Time(std::max<int64_t>(wait, 0), false);
    txtFreeHCCollectCount = UIOfferSlot::Text("Collected: {0}/{1}", shop.usedAdGems, shop.MaxFreeAdGems());
    objFreeHCTimer = wait > 0;
    btnFreeHc.visible = wait <= 0;
}

void UIShopPanel::OnDisable() {
    // The handlers capture this panel, so they are removed when it is disabled.
    subscriptions_.Clear();
    UIWindow::OnDisable();
}

// Searches through PageName, so both directions share one set of names. A new page has to be added
// to this list and to the switch in PageName.
std::optional<UIShopPanel::Page> UIShopPanel::PageFromName(const std::string& name) {
    for (Page p : {Page::Chests, Page::Specials, Page::Gems})
        if (name == PageName(p)) return p;
    return std::nullopt;
}

std::string UIShopPanel::PageName(Page value) {
    switch (value) {
        case Page::Chests:
            return "chests";
        case Page::Specials:
            return "specials";
        case Page::Gems:
            return "gems";
    }
    return {};
}

void UIShopPanel::ScrollTo(Page target, bool immediate) {
    // A value outside the enum has an empty name, finds no page and leaves the current one
    // unchanged.
    if (!PageFromName(PageName(target))) {
        Log::Err("Missing page");
        return;
    }
    page = target;
    scrollAnimated = !immediate;
    // Opening the specials page needs a full refresh, since that is where the offer gets counted
    // as seen; the other pages do not depend on the switch.
    if (page == Page::Specials) Refresh();
}

// The "Page" button comes in here with the page's name; false tells it to report the unknown name.
bool UIShopPanel::ScrollTo(const std::string& name, bool immediate) {
    const auto target = PageFromName(name);
    if (!target) {
        Log::Err("Missing page");
        return false;
    }
    ScrollTo(*target, immediate);
    return true;
}

// Uses a widget of its own and passes false, as Refresh does when the specials page is not
// showing, so asking for the list does not count as the player seeing it.
std::vector<Offer*> UIShopPanel::SpecialOffers() {
    UIShopSpecialOffersWidget widget;
    widget.Refresh(false);
    return widget.Offers();
}

int32_t UIShopPanel::SpecialWidgetHeight() {
    UIShopSpecialOffersWidget widget;
    widget.Refresh(false);
    return widget.contentRect;
}

std::vector<Offer*> UIShopPanel::GemOffers() {
    std::vector<Offer*> list;
    auto* offers = PanelOffers();
    if (!offers) return list;
    for (Offer* offer : UIOfferList(OfferConfig::Type::GemPack).GetItems()) {
        // Leaves out packs whose first reward is not an item. Display relies on this when it reads
        // the amount without a check.
        if (!UIOfferSlot::FirstItemAmount(*offer->Config())) {
            Log::Err("Can't find hard currency in offer config");
            continue;
        }
        list.push_back(offer);
    }
    return list;
}

std::vector<Offer*> UIShopPanel::ChestOffers() {
    return UIOfferList(OfferConfig::Type::Chest).GetItems();
}

// Reports the offers of all three pages whichever one is open. The two store entries are absent
// without a player.
void UIShopPanel::DescribeContent(nlohmann::ordered_json& content) const {
    content["page"] = PageName(page);
    content["specialWidgetHeight"] = SpecialWidgetHeight();
    auto ids = [](const std::vector<Offer*>& list) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto* offer : list) out.push_back(offer->ID());
        return out;
    };
    content["specials"] = ids(SpecialOffers());
    content["gems"] = ids(GemOffers());
    content["chests"] = ids(ChestOffers());
    if (auto* offers = PanelOffers()) {
        content["storeAvailable"] = offers->IsAvailable();
        content["purchasing"] = offers->IsPurchasing();
    }
}

void UIShopPanel::AddFreeGems(WindowDisplay& display) const {
    // No icons means there is no player or the day's maximum is zero, and then the whole section
    // is left out.
    if (freeGemsIcons.empty()) return;
    auto& section = display.Section(Lang::GetText("Free gems"));
    DisplayRow progress;
    progress.key = "free_gems";
    progress.itemID = Shop::HardCurrencyID();
    progress.label = Lang::GetText("Watch an advertisement for free gems");
    progress.progress = sliderFreeGems;
    progress.progressText = txtFreeHCCollectCount;
    if (objFreeHCTimer) progress.detail = txtFreeHCTimer;
    DisplayButton collect = DisplayButtonOf("CollectFreeGems");
    // The button's registered label is replaced by the text from Refresh, which carries the amount
    // to collect.
    collect.label = btnFreeHc.text;
    progress.buttons.push_back(std::move(collect));
    section.rows.push_back(std::move(progress));
    for (size_t i = 0; i < freeGemsIcons.size(); ++i) {
        DisplayRow step;
        step.key = "free_gems_" + std::to_string(i);
        step.itemID = freeGemsIcons[i].icon.itemID;
        // Keys count from 0 while the player reads from 1: the row "free_gems_0" is labelled as
        // advertisement 1.
        step.label = UIOfferSlot::Text("Advertisement {0}", i + 1);
        step.value = NumberUtils::Format(freeGemsIcons[i].icon.amount);
        step.selected = freeGemsIcons[i].check;
        if (step.selected) step.detail = Lang::GetText("Collected");
        section.rows.push_back(std::move(step));
    }
}

WindowDisplay UIShopPanel::Display() const {
    WindowDisplay display;
    display.title = Title();
    display.closable = true;
    DisplayRow tabs;
    tabs.key = "pages";
    for (Page p : {Page::Chests, Page::Specials, Page::Gems}) {
        static const char* const kTitles[] = {"Chests", "Special offers", "Gems"};
        DisplayButton tab =
            DisplayButton::Make("Page", Lang::GetText(kTitles[static_cast<int>(p)]),
                                p == page ? DisplayButtonStyle::Primary : DisplayButtonStyle::Secondary);
        tab.args = {PageName(p)};
        tabs.buttons.push_back(std::move(tab));
    }
    display.header.push_back(std::move(tabs));
    auto* offers = PanelOffers();
    // An empty chests or specials page replaces this text below with its own message.
    if (offers && !offers->IsAvailable()) display.text = Lang::GetText("The store is not available");
    switch (page) {
        case Page::Chests: {
            auto& section = display.Section(Lang::GetText("Chests"));
            // Chests opened in the game come first, then the chest offers sold through the store.
            for (auto& row : ChestRows()) section.rows.push_back(std::move(row));
            for (const Offer* offer : ChestOffers()) section.rows.push_back(UIOfferSlot::Row(*offer));
            if (section.rows.empty()) display.text = Lang::GetText("Nothing on sale here today");
            break;
        }
        case Page::Specials: {
            auto& section = display.Section(Lang::GetText("Special offers"));
            // Reads the widget filled by the last Refresh, unlike SpecialOffers, which builds a
            // new one.
            for (const Offer* offer : specialContent.Offers())
                section.rows.push_back(UIOfferSlot::Row(*offer));
            if (section.rows.empty()) display.text = Lang::GetText("No special offer right now");
            break;
        }
        case Page::Gems: {
            auto& section = display.Section(Lang::GetText("Gems"));
            for (const Offer* offer : GemOffers()) {
                DisplayRow row = UIOfferSlot::Row(*offer);
                row.itemID = Shop::HardCurrencyID();
                // Replaces the contents text with the plain amount, as the row already names the
                // currency through its item id. GemOffers has dropped the offers for which this
                // value would be missing.
                row.value = NumberUtils::Format(*UIOfferSlot::FirstItemAmount(*offer->Config()));
                section.rows.push_back(std::move(row));
            }
            AddFreeGems(display);
            break;
        }
    }
    return display;
}

}  // namespace archipel
