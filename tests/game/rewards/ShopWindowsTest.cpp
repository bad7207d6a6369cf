/*
 * Drives the shop's windows, popups, slots and badge in a running game and checks what they
 * display and what a press does to the player. Tests change the player's state, then let the
 * interface catch up by one of three ways: an event, an explicit refresh or a number of frames;
 * which one is used is often the point of the test. Displays are snapshots and have to be taken
 * again after a change. Opening and closing windows takes frames, so tests run some before they
 * look at the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/Indicator.h"
#include "core/ui/UIConfirmPopup.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/rewards/OffersManager.h"
#include "game/rewards/ShopIndicator.h"
#include "game/rewards/UIFreeGemsReminder.h"
#include "game/rewards/UINoCurrencyPopup.h"
#include "game/rewards/UIOfferList.h"
#include "game/rewards/UIOfferSlot.h"
#include "game/rewards/UIPayPopup.h"
#include "game/rewards/UIShopPanel.h"
#include "game/rewards/UISpecialOfferHUDButton.h"
#include "game/rewards/UISpecialOfferPopup.h"
#include "game/rewards/UISpecialOfferSlot.h"
#include "game/tutorial/TutorialData.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace shop_windows_test {

using namespace content_ids;

// These ids, the prices and the names checked below come from the shipped content, so a change
// there needs a matching change here.
constexpr uint64_t kPouch = 250002;
constexpr uint64_t kStarter = 250010;
constexpr uint64_t kHarbour = 250020;

// The shop's windows in the shipped game, opened as the player opens them.
class ShopWindows : public ::testing::Test {
protected:
    // Declared before the window manager reference on purpose: members are initialised in this
    // order, and Instance() is dereferenced right away, so the game must exist first.
    testing::TestGame game;
    WindowManager& windows = *WindowManager::Instance();

    // Gives the game time to finish starting before a test opens anything.
    void SetUp() override { game.Frames(30); }

    // Opens by id but fetches by type, so the caller must name the class that belongs to the id. A
    // missing window throws, which fails the test before a null reference can be used.
    template <class T>
    T& Open(WindowID id) {
        EXPECT_TRUE(windows.Open(id));
        game.Frames(30);
        T* window = windows.Get<T>();
        if (!window) throw std::runtime_error("the window is missing");
        return *window;
    }
    OffersManager& Offers() { return App::Player->offers; }
    // The result points into the given display, so keep that display in a local variable for as
    // long as the row is used. Null means that no row has the key.
    static const DisplayRow* Row(const WindowDisplay& shown, const std::string& key) {
        for (const auto* row : shown.AllRows())
            if (row->key == key) return row;
        return nullptr;
    }
};

TEST_F(ShopWindows, TheGemPageListsThePacksWithPricesAndTheFreeGemLadder) {
    auto& panel = Open<UIShopPanel>(WindowID::ShopPanel);
    // The page must be chosen first, as the rows read below belong to the gem page.
    ASSERT_TRUE(panel.Press("Page", {"gems"}).Ok());
    const WindowDisplay shown = panel.Display();
    const DisplayRow* pouch = Row(shown, std::to_string(kPouch));
    ASSERT_NE(pouch, nullptr);
    EXPECT_EQ(pouch->label, "Pouch of Gems");
    EXPECT_EQ(pouch->value, "500");
    ASSERT_EQ(pouch->buttons.size(), 1u);
    EXPECT_EQ(pouch->buttons[0].label, "$4.99");
    EXPECT_TRUE(pouch->buttons[0].enabled);
    const DisplayRow* free = Row(shown, "free_gems");
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->progressText, "Collected: 0/3");
    EXPECT_EQ(free->buttons[0].label, "Collect 5");
    EXPECT_TRUE(free->buttons[0].enabled) << "a press asks for an advertisement";

    // Used up: the button waits for the reset and says when.
    App::Player->shop.usedAdGems = 3;
    // Set along with the counter so that the three collections count as today's; with an old stamp
    // they could be treated as expired.
    App::Player->shop.resetTimeStamp = App::Player->GlobalResetTimestamp();
    panel.Refresh();  // set by hand: no collection the panel would hear of
    // The earlier snapshot keeps its old rows, so the changed state needs a new one.
    const WindowDisplay later = panel.Display();
    const DisplayRow* wait = Row(later, "free_gems");
    EXPECT_FALSE(wait->buttons[0].enabled);
    // A disabled button has to carry its reason, and the time left is searched for as part of the
    // text because its exact value moves with the clock.
    EXPECT_NE(wait->buttons[0].whyNot.find("More free gems in"), std::string::npos)
        << wait->buttons[0].whyNot;
    EXPECT_NE(wait->detail.find("<sprite=4>"), std::string::npos);
    EXPECT_TRUE(Row(later, "free_gems_2")->selected);
}

TEST_F(ShopWindows, TheSpecialsWidgetShrinksAsItsOffersAreBought) {
    auto& panel = Open<UIShopPanel>(WindowID::ShopPanel);
    panel.ScrollTo(UIShopPanel::Page::Specials, true);
    // Two offers are on show, the starter pack and the chain's harbour, at 600 each. Buying one
    // leaves 600 and buying both leaves 0.
    EXPECT_EQ(UIShopPanel::SpecialWidgetHeight(), 1200);
    // Opening the page records the chain's offer as seen, which is one of the conditions the
    // shop's badge looks at.
    EXPECT_EQ(Offers().offersChain.lastOfferShowedID, kHarbour) << "shown on the specials page";
    ASSERT_TRUE(Offers().Purchase(kStarter, "shop"));
    EXPECT_EQ(UIShopPanel::SpecialWidgetHeight(), 600);
    ASSERT_TRUE(Offers().Purchase(kHarbour, "shop"));
    EXPECT_EQ(UIShopPanel::SpecialWidgetHeight(), 0);
    EXPECT_EQ(panel.Display().text, "No special offer right now");
    // An unknown page name is refused with false and does not fall back to another page.
    EXPECT_FALSE(panel.ScrollTo("attic", true));
}

TEST_F(ShopWindows, BuyingFromTheShopAsksForConfirmationFirst) {
    auto& panel = Open<UIShopPanel>(WindowID::ShopPanel);
    const double before = App::Player->inventory.GetAmount(kGems);
    // The press succeeds although nothing is bought yet: it just brings up the confirmation. The
    // unchanged gem count below shows that the purchase waits for the second press.
    ASSERT_TRUE(panel.Press("Buy", {std::to_string(kPouch)}).Ok());
    game.Frames(30);
    auto* confirm = windows.Get<UIConfirmPopup>();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->IsOpen());
    EXPECT_NE(confirm->Display().text.find("Buy Pouch of Gems for $4.99?"), std::string::npos);
    EXPECT_EQ(App::Player->inventory.GetAmount(kGems), before);
    ASSERT_TRUE(confirm->Press(UIConfirmPopup::kConfirmButton).Ok());
    game.Frames(30);
    EXPECT_DOUBLE_EQ(App::Player->inventory.GetAmount(kGems) - before, 500);
}

TEST_F(ShopWindows, TheSpecialOfferPopupShowsItsOfferAndClosesWhenThePurchaseEnds) {
    auto& popup = Open<UISpecialOfferPopup>(WindowID::SpecialOfferPopup);
    // The popup is opened by id without an offer, so it has to be given one before its display
    // means anything.
    popup.Set(&Offers().datas.at(kStarter));
    const WindowDisplay shown = popup.Display();
    EXPECT_EQ(shown.title, "Settler's Starter Pack");
    EXPECT_EQ(shown.sections.at(0).rows.size(), 3u);
    EXPECT_EQ(shown.buttons.at(0).label, "$2.99");
    EXPECT_EQ(popup.slotIndex, 1);
    // No purchase was made here. The end event alone closes the popup, so a failed or cancelled
    // purchase, which raises it too, closes it as well.
    Events::OnOfferPurchaseEnded.Raise();
    game.Frames(30);
    EXPECT_FALSE(popup.IsOpen());
    // Null is a valid argument, even on a closed popup, and clears the offer id to 0.
    popup.Set(nullptr);
    EXPECT_EQ(popup.offerID, 0u);
}

TEST_F(ShopWindows, TheSpecialOfferButtonHidesWhileATutorialRuns) {
    // The button is tried on an object of its own, so its fields can be read directly, apart from
    // the one in the main interface.
    engine::GameObject& object = game.Engine().CreateObject("TestOfferButton");
    auto& button = object.AddComponent<UISpecialOfferHUDButton>();
    button.Refresh();
    EXPECT_TRUE(button.content);
    EXPECT_EQ(button.offerID, kHarbour);
    EXPECT_FALSE(button.txtTimer.empty());

    TutorialData running;
    // The pointer is set before the event is raised, because the button looks at the current
    // tutorial when it hears the event. It points to a local object and must be null again before
    // the test ends.
    App::Player->tutorial.currentTutorial = &running;
    Events::OnTutorialStarted.Raise();
    EXPECT_FALSE(button.content);
    App::Player->tutorial.currentTutorial = nullptr;
    Events::OnTutorialCompleted.Raise();
    EXPECT_TRUE(button.content);
    EXPECT_TRUE(button.Click());
    game.Frames(30);
    auto* popup = windows.Get<UISpecialOfferPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->offerID, kHarbour);

    // The same event hides the chain's offer, so the button has nothing left to show and
    // disappears without a frame being run.
    Events::OnOfferPurchased.Raise(kHarbour);
    EXPECT_FALSE(button.content) << "bought: nothing to offer until the next one";
}

TEST_F(ShopWindows, TheMainInterfaceHasTheSpecialOfferButtonWithItsCountdown) {
    // Looks at the button as the main interface declares it, through the widget's state and
    // presses, where the test before reads the component's own fields.
    UIWindow* widget = windows.Get(WindowID::SpecialOffersHUDWidget);
    ASSERT_NE(widget, nullptr);
    const WindowButton* button = widget->FindButton("OpenSpecialOfferPopup");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(widget->StateOf(*button).visible);
    // The offer runs for 24 hours, and the frames run since the start have already used a little
    // of that, so the hours show as 23.
    EXPECT_NE(button->label.find("Special Offer 23h"), std::string::npos) << button->label;
    ASSERT_TRUE(widget->Press("OpenSpecialOfferPopup").Ok());
    game.Frames(30);
    ASSERT_NE(windows.Get<UISpecialOfferPopup>(), nullptr);
    EXPECT_TRUE(windows.Get<UISpecialOfferPopup>()->IsOpen());
    // Comparing addresses shows that the popup works on the player's own offer, so later changes
    // to it are seen there.
    EXPECT_EQ(windows.Get<UISpecialOfferPopup>()->CurrentOffer(), &Offers().datas.at(kHarbour));

    // While a tutorial runs the button is gone.
    TutorialData running;
    App::Player->tutorial.currentTutorial = &running;
    Events::OnTutorialStarted.Raise();
    EXPECT_FALSE(widget->StateOf(*button).visible);
    App::Player->tutorial.currentTutorial = nullptr;
    Events::OnTutorialCompleted.Raise();
    EXPECT_TRUE(widget->StateOf(*button).visible);
}

// Silences the reasons for the badge together, then brings back free gems and a free chest one at
// a time. Each must be enough by itself, so the badge has to be off between the steps.
TEST_F(ShopWindows, TheBadgeShowsForAnUnseenOfferOrFreeGemsOrAFreeChest) {
    EXPECT_TRUE(ShopIndicator::ShouldShow());
    // Puts the next free opening of each chest an hour ahead; one chest left ready would keep the
    // badge on.
    for (auto& [id, chest] : App::Player->chests.datas) chest.nextFreeTimestamp = Epoch::Timestamp() + 3600;
    // The chain's current offer counts as seen when its id is the last one shown.
    App::Player->offers.offersChain.lastOfferShowedID = kHarbour;
    App::Player->shop.usedAdGems = 3;
    App::Player->shop.resetTimeStamp = App::Player->GlobalResetTimestamp();
    EXPECT_FALSE(ShopIndicator::ShouldShow());
    App::Player->shop.usedAdGems = 0;
    EXPECT_TRUE(ShopIndicator::ShouldShow()) << "free gems to collect";
    App::Player->shop.usedAdGems = 3;
    ASSERT_FALSE(ShopIndicator::ShouldShow());
    // Equal to the current time, so this also checks the limit: a chest is free from that very
    // second, not one later.
    App::Player->chests.datas.begin()->second.nextFreeTimestamp = Epoch::Timestamp();
    EXPECT_TRUE(ShopIndicator::ShouldShow()) << "a chest to open for free";
}

// The instalment popup pays a price in goods in parts into a list its caller keeps (the storage
// holds 20 goods in the fresh game). Tried on an object of its own, away from the lands that open
// the scene's one.
TEST_F(ShopWindows, ThePayPopupPaysInPartsIntoTheCallersList) {
    auto& inventory = App::Player->inventory;
    // AddItem takes a change and not a total, so adding 12 minus the present amount leaves exactly
    // 12, whatever the fresh game holds. The line below empties the stone in the same way.
    inventory.AddItem(kWood, 12 - inventory.GetAmount(kWood));
    inventory.AddItem(kStone, -inventory.GetAmount(kStone));
    auto& popup = game.Engine().CreateObject("GeneralPayPopup").AddComponent<UIPayPopup>();
    game.Frames(1);
    // The popup keeps callbacks that refer to this list and to the counter, so both must live as
    // long as it may call them.
    ItemAmountList paid;
    int payCalls = 0;
    // The list is given as a function and not as a pointer, so the popup can ask again and notice
    // when the caller no longer has one.
    popup.Set(
        "Bridge", [&] { return &paid; }, ItemAmountList({{kWood, 20}, {kStone, 8}}), [&] { ++payCalls; });
    ASSERT_GE(popup.slots.size(), 2u);
    // The smaller of what is owed and what is in stock: 20 wood owed and 12 held give 12.
    EXPECT_EQ(popup.slots[0].addLabel, "Add 12");
    EXPECT_EQ(popup.slots[1].addLabel, "Not in stock");
    EXPECT_FALSE(popup.slots[1].addEnabled);
    // Pay is refused until the whole price is in the list; a part payment does not start it.
    EXPECT_FALSE(popup.Press("Pay").Ok());

    const auto added = popup.Press("Add", {std::to_string(kWood)});
    ASSERT_TRUE(added.Ok()) << PressStatusName(added.status) << ": " << added.message;
    // Goods leave the inventory when they are added, not when Pay is pressed, so they are in the
    // caller's list from then on.
    EXPECT_DOUBLE_EQ(paid.GetAmount(kWood), 12);
    EXPECT_DOUBLE_EQ(inventory.GetAmount(kWood), 0);
    EXPECT_EQ(popup.slots[0].text, "12/20");
    // With 12 of 20 wood paid, 8 are owed. Of these 10 the popup takes 8 and leaves 2, which the
    // inventory check below confirms.
    inventory.AddItem(kWood, 10);
    inventory.AddItem(kStone, 8);
    popup.Refresh();  // not open under a window manager, it does not follow the inventory itself
    EXPECT_EQ(popup.slots[0].addLabel, "Add 8") << "only what is still owed";
    ASSERT_TRUE(popup.Press("Add", {std::to_string(kWood)}).Ok());
    ASSERT_TRUE(popup.Press("Add", {std::to_string(kStone)}).Ok());
    EXPECT_FALSE(popup.slots[0].addVisible);
    EXPECT_DOUBLE_EQ(inventory.GetAmount(kWood), 2);
    EXPECT_DOUBLE_EQ(inventory.GetAmount(kStone), 0);
    ASSERT_TRUE(popup.Press("Pay").Ok());
    // The callback ran once, for the accepted press; the refused one before did not reach it.
    EXPECT_EQ(payCalls, 1);

    // Without its list the popup closes.
    popup.Set("Bridge", [] { return static_cast<ItemAmountList*>(nullptr); }, ItemAmountList({{kWood, 1}}),
              {});
    // The second Set gave a function that returns null; the frames let the popup finish closing.
    game.Frames(30);
    EXPECT_FALSE(popup.IsOpen());
}

// The free-gem block's parts follow the day's collections: the collect button while one can be
// collected, else the timer; the counter, the bar and one checked icon per collection made.
TEST_F(ShopWindows, TheFreeGemBlockShowsTheButtonOrTheTimerAndChecksEachCollection) {
    auto& panel = Open<UIShopPanel>(WindowID::ShopPanel);
    auto& shop = App::Player->shop;
    // Covers an unused, a partly used and a finished day. The bar shows used divided by three, so
    // two collections give 2/3, and the timer replaces the button only at three.
    struct Case {
        int32_t used;
        bool timer;
        const char* count;
        float slider;
    } cases[] = {{0, false, "Collected: 0/3", 0.f},
                 {2, false, "Collected: 2/3", 2.f / 3.f},
                 {3, true, "Collected: 3/3", 1.f}};
    for (const auto& c : cases) {
        // Adds the number of collections to a failure message, since the same checks run for each
        // case.
        SCOPED_TRACE(c.used);
        shop.usedAdGems = c.used;
        shop.resetTimeStamp = App::Player->GlobalResetTimestamp();
        panel.Refresh();
        EXPECT_EQ(panel.objFreeHCTimer, c.timer);
        EXPECT_EQ(panel.btnFreeHc.visible, !c.timer) << "the button and the timer take turns";
        EXPECT_EQ(panel.txtFreeHCCollectCount, c.count);
        EXPECT_FLOAT_EQ(panel.sliderFreeGems, c.slider);
        ASSERT_EQ(panel.freeGemsIcons.size(), 3u);
        for (size_t i = 0; i < panel.freeGemsIcons.size(); ++i) {
            // Icons are checked from the front: with two collections, icons 0 and 1 are checked
            // and icon 2 is not.
            EXPECT_EQ(panel.freeGemsIcons[i].check, static_cast<int32_t>(i) < c.used) << i;
            EXPECT_EQ(panel.freeGemsIcons[i].icon.itemID, kGems);
            // The amount is tied to the icon's place in the ladder and not to the current step, so
            // it stays the same as gems are collected.
            EXPECT_EQ(panel.freeGemsIcons[i].icon.amount, shop.FreeHCAmountForUse(static_cast<int32_t>(i)));
        }
        // rfind with position 0 can match only at the start, so this tests that the text begins
        // with the sprite.
        EXPECT_EQ(panel.txtFreeHCTimer.rfind("<sprite=4>", 0), 0u) << panel.txtFreeHCTimer;
    }
    // The timer block counts down every second while the panel is open.
    const std::string before = panel.txtFreeHCTimer;
    // Just over one second of frames, enough for the timer text to change once.
    game.Frames(61);
    EXPECT_NE(panel.txtFreeHCTimer, before);
}

TEST_F(ShopWindows, TheFreeGemReminderShowsWhileGemsCanBeCollectedAndOpensTheShop) {
    auto* reminder = game.Engine().FindObjectOfType<UIFreeGemsReminder>();
    ASSERT_NE(reminder, nullptr) << "the main interface has the reminder";
    EXPECT_TRUE(reminder->content) << "a new day's gems are waiting";
    auto& shop = App::Player->shop;
    // Using up the ladder by hand raises no event, so the reminder can learn of it only from its
    // own check each second; hence the 61 frames.
    shop.usedAdGems = shop.MaxFreeAdGems();
    shop.resetTimeStamp = App::Player->GlobalResetTimestamp();
    game.Frames(61);
    EXPECT_FALSE(reminder->content) << "checked again every second";
    shop.usedAdGems = 0;
    // No frames follow, so the change below must come from the event itself and not from the next
    // timed check.
    Events::OnFreeHCCollected.Raise();
    EXPECT_TRUE(reminder->content) << "and when gems are collected";
    ASSERT_TRUE(reminder->Click());
    game.Frames(30);
    EXPECT_TRUE(windows.IsOpened(WindowID::ShopPanel));
}

// A special-offer slot is usable only while the store runs and no purchase is under way; its
// countdown shows only for an offer with a duration.
TEST_F(ShopWindows, ASpecialOfferSlotWaitsForARunningPurchaseAndTimesOnlyOffersWithADuration) {
    // The slot is used without a window around it, so the test calls its purchase handlers
    // directly.
    UISpecialOfferSlot slot;
    slot.Set(&Offers().datas.at(kHarbour));
    ASSERT_TRUE(slot.visible);
    EXPECT_TRUE(slot.button);
    EXPECT_EQ(slot.btnText, UIOfferSlot::PriceText(Offers().datas.at(kHarbour)));
    EXPECT_FALSE(slot.icons.empty());
    // Taken from the content, so the checks hold whether or not the offer has a duration: timer
    // and text must agree with it.
    const bool timed = Offers().datas.at(kHarbour).Config()->durationInHours > 0;
    EXPECT_EQ(slot.timerVisible, timed);
    EXPECT_EQ(!slot.txtTimer.empty(), timed);
    // Disables the button while a purchase runs, so a second one cannot be started from the slot;
    // the end call makes it usable again.
    slot.OnPurchaseStarted();
    EXPECT_FALSE(slot.button);
    slot.OnPurchaseEnded();
    EXPECT_TRUE(slot.button);
    // Null hides the slot and disables its button, so a slot without an offer cannot be pressed.
    slot.Set(nullptr);
    EXPECT_FALSE(slot.visible);
    EXPECT_FALSE(slot.button);
}

TEST_F(ShopWindows, TheOfferListsHoldTheirTypeInTheirOrder) {
    for (const auto type : {OfferConfig::Type::GemPack, OfferConfig::Type::Chest}) {
        const auto items = UIOfferList(type).GetItems();
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->Config()->type, type);
            // The first item has none before it, and subtracting 1 from an unsigned 0 would wrap
            // round. Equal order values are allowed.
            if (i > 0) {
                EXPECT_LE(items[i - 1]->Config()->orderInUI, items[i]->Config()->orderInUI);
            }
        }
    }
    // The loops above pass on an empty list too, so this makes sure that gem packs were really
    // compared.
    EXPECT_FALSE(UIOfferList(OfferConfig::Type::GemPack).GetItems().empty());
}

TEST_F(ShopWindows, TheNoCurrencyPopupsButtonDoesNothingOfItsOwn) {
    auto& popup = Open<UINoCurrencyPopup>(WindowID::NoCurrency);
    const double gems = App::Player->inventory.GetAmount(kGems);
    // The press is accepted, yet the popup stays open and the gems stay as they are; closing it or
    // leading on to the shop is not part of this button.
    EXPECT_TRUE(popup.Press("OK").Ok());
    game.Frames(30);
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(App::Player->inventory.GetAmount(kGems), gems);
}

}  // namespace shop_windows_test
}  // namespace archipel
