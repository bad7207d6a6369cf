/*
 * Compares captions derived from identifiers with literal expected strings. Words for the kind of
 * widget are dropped at either end and the camel-case rest is split, while a button's own label
 * takes precedence over its name.
 */
#include <gtest/gtest.h>

#include "frontend/model/Captions.h"

namespace archipel::frontend {
namespace captions_test {

TEST(Captions, WindowNamesBecomeWords) {
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {
        {"ShopPanel", "Shop"},
        {"MiniGameMonsterFightPopup", "Mini Game Monster Fight"},
        {"menu_btn_WorldMap", "World Map"},
        {"SpecialOffersHUDWidget", "Special Offers"},
        {"MenuResearchTreePanel", "Research Tree"},
        {"UIMissingUnits", "Missing Units"},
        {"Settings", "Settings"},
        // A name that is nothing but a kind word keeps it.
        {"Panel", "Panel"},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowCaption(c.name), c.caption) << c.name;
}

TEST(Captions, ButtonsPreferTheirLabel) {
    // An empty label falls back to the name. Open is dropped as a leading verb, but Sell in the
    // next case stays because it carries meaning.
    EXPECT_EQ(ButtonCaption("OpenShopPanel", ""), "Shop");
    EXPECT_EQ(ButtonCaption("SellAll", ""), "Sell All");
    EXPECT_EQ(ButtonCaption("CollectTwice", "Collect x2"), "Collect x2");
    EXPECT_EQ(ButtonCaption("Close", ""), "Close");
    // A label that looks like an identifier is cleaned like a name.
    EXPECT_EQ(ButtonCaption("OpenSpecialOfferPopup", "SpecialOfferPopup"), "Special Offer");
    EXPECT_EQ(ButtonCaption("lumberyard", "Lumberyard - <sprite=1>90"), "Lumberyard - <sprite=1>90");
}

TEST(Captions, FieldsReadAsCaptions) {
    EXPECT_EQ(FieldCaption("capacityText"), "Capacity");
    EXPECT_EQ(FieldCaption("producedItem"), "Produced item");
    // Only the first word keeps its capital, unlike window captions.
    EXPECT_EQ(FieldCaption("slotIndex"), "Slot index");
    EXPECT_EQ(FieldCaption("txtLevel"), "Level");
    EXPECT_EQ(FieldCaption("text"), "Text");
}

}  // namespace
}  // namespace archipel::frontend
