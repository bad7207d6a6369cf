/*
 * Checks how item configurations are found, shown, loaded and saved. Most tests run on
 * ItemsFixture, which fills one registry, makes it the current MasterConfig and builds App::Items
 * over it, so a lookup through the database, the registry or an item entry should end at the same
 * object. The content tests instead parse their own JSON into a fresh MasterConfig, first loading
 * and then validating it. The save tests compare exact text, so key order and number format are
 * part of what they hold fixed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/common/NumberUtils.h"
#include "core/items/ItemAmount.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemIconsConfig.h"
#include "core/items/ItemKinds.h"
#include "core/items/Price.h"
#include "tests/core/items/ItemsFixture.h"

namespace archipel::items_test {
namespace item_configs_test {

using ItemDatabaseTest = ItemsFixture;

// The fixture's registry also holds a stack and an icons configuration; neither may show up among
// the six items.
TEST_F(ItemDatabaseTest, HoldsEveryItemKindInRegistryOrder) {
    const ItemDatabase& items = *App::Items;
    ASSERT_EQ(items.configs.size(), 6u);
    EXPECT_EQ(items.configs[0]->id, kCoins);
    EXPECT_EQ(items.configs[5]->id, kKey);
    // Addresses are compared, so a database that handed out copies of the configurations would
    // fail here.
    EXPECT_EQ(&items.Get(kWood), registry.Get<ItemConfig>(kWood));
    EXPECT_EQ(items.Get<ItemConfig>(kWood), registry.Get<ItemConfig>(kWood));
    // The typed lookup answers null for an unknown id, where the plain Get in the next test
    // throws.
    EXPECT_EQ(items.Get<ItemConfig>(kUnknown), nullptr);
    EXPECT_EQ(items.GetAll<ItemConfig>().size(), 6u);
}

TEST_F(ItemDatabaseTest, UnknownIdsAndOtherKindsOfConfigurationThrow) {
    EXPECT_THROW(App::Items->Get(kUnknown), UnknownItemError);
    EXPECT_THROW(App::Items->Get(900), UnknownItemError);  // the stack configuration is no item
    EXPECT_THROW(App::Items->CreateItem(kUnknown), UnknownItemError);
    Item item;
    // Id 900 does exist in the registry, so this entry fails on its kind: Config throws, while
    // FindConfig reports the same miss as null.
    item.configID = 900;
    EXPECT_THROW(item.Config(), UnknownItemError);
    EXPECT_EQ(item.FindConfig(), nullptr);
}

TEST_F(ItemDatabaseTest, CreateItemMakesAnEmptyEntryAtLevelOne) {
    const Item item = App::Items->CreateItem(kStone);
    EXPECT_EQ(item.configID, kStone);
    EXPECT_EQ(item.level, 1);
    EXPECT_EQ(item.amount, 0);
    EXPECT_EQ(item.endTimestamp, 0);
}

TEST_F(ItemDatabaseTest, AnEntryFollowsAChangeOfItsId) {
    Item item = App::Items->CreateItem(kStone);
    // Reading the configuration before the id changes matters: an entry that kept its first answer
    // would still return stone below.
    EXPECT_EQ(item.Config().id, kStone);
    item.configID = kWood;
    EXPECT_EQ(item.Config().id, kWood);
}

TEST_F(ItemDatabaseTest, WithoutADatabaseTheRegistryAnswers) {
    // Only the database goes; the registry stays current, and the static lookups must find gems
    // through it.
    App::Items.reset();
    EXPECT_EQ(ItemDatabase::GetAnywhere(kGems).id, kGems);
    EXPECT_THROW(ItemDatabase::CreateAnywhere(kUnknown), UnknownItemError);
    inventory.Initialize();
    // Gems are not a stack good, so storage room plays no part in this add.
    EXPECT_TRUE(inventory.AddItem(kGems, 1));
}

// --- icons and prices

using ItemIconsTest = ItemsFixture;

TEST_F(ItemIconsTest, SpriteIndexIsTheFirstEntryOfTheItemOrZero) {
    EXPECT_EQ(icons->GetItemSpriteIndex(kCoins), 3);  // the later entry for coins is ignored
    EXPECT_EQ(icons->GetItemSpriteIndex(*registry.Get<ItemConfig>(kWood)), 7);
    EXPECT_EQ(icons->GetItemSpriteIndex(ItemAmount(kGems, 1)), 4);
    // Stone has no entry in the icon list, and a missing entry gives index 0 rather than an error.
    EXPECT_EQ(icons->GetItemSpriteIndex(kStone), 0);
    EXPECT_EQ(icons->GetIconText(kWood), "<sprite=7>");
    EXPECT_EQ(icons->GetIconText(kStone), "<sprite=0>");
    EXPECT_EQ(icons->GetIconText(Price(ConfigRef<ItemConfig>(kGems), 5)), "<sprite=4>");
    EXPECT_EQ(icons->SoftCurrencyIcon(), "<sprite=3>");
    EXPECT_EQ(icons->HardCurrencyIcon(), "<sprite=4>");
    EXPECT_EQ(icons->ExpCurrencyIcon(), "<sprite=0>");  // not named here
    EXPECT_EQ(registry.Get<ItemConfig>(kWood)->GetIconIndex(), 7);
}

TEST_F(ItemIconsTest, AnAmountReadsAsIconAndPrice) {
    EXPECT_EQ(ItemAmount(kCoins, 25).ToPrice(), "<sprite=3> 25");
    // The expected number comes from NumberUtils, so this line checks how icon and number are
    // joined, not how 1500 is formatted.
    EXPECT_EQ(ItemAmount(kWood, 1500).ToPrice(), "<sprite=7> " + NumberUtils::ToPrice(1500));
    // With no current registry there is no icon list to consult: the index falls back to 0 and the
    // amount is still printed.
    MasterConfig::SetCurrent(nullptr);
    EXPECT_EQ(ItemAmount(kCoins, 25).ToPrice(), "<sprite=0> 25");
}

TEST_F(ItemIconsTest, PricesCopyAndConvert) {
    const Price price(ConfigRef<ItemConfig>(kGems), 1500);
    const Price copy(&price);
    EXPECT_EQ(copy.currency.id, kGems);
    EXPECT_EQ(copy.amount, 1500);
    // The cast selects the pointer constructor; a null source yields an unset currency, id 0, and
    // amount 0.
    const Price empty(static_cast<const Price*>(nullptr));
    EXPECT_EQ(empty.currency.id, 0u);
    EXPECT_EQ(empty.amount, 0);
    EXPECT_EQ(price.ToItemAmount(), ItemAmount(kGems, 1500));
    EXPECT_EQ(price.ToString(), NumberUtils::Format(1500));
    EXPECT_EQ(price.currency.Get(), registry.Get<ItemConfig>(kGems));
}

// --- reading content

TEST_F(ItemsFixture, ItemKindsReadFromContentAndCheckTheirReferences) {
    ConfigKinds kinds;
    // The kinds must be registered before loading, because each entry of the document names its
    // kind by string.
    RegisterItemKinds(kinds);
    for (const char* kind : {"ItemConfig", "ItemIconsConfig", "ItemsCollection", "StackConfig"})
        EXPECT_TRUE(kinds.Has(kind)) << kind;

    MasterConfig content;
    // Item 1 sets its fields, with type 1 read as Currency and quality 2 as Epic. Item 2 gives
    // only id and name, so the checks on it show the defaults.
    const auto doc = nlohmann::json::parse(R"({"configs": [
        {"kind": "ItemConfig", "id": 1, "name": "coins", "type": 1, "quality": 2, "icon": "coin",
         "valueInSoftCurrency": 1.5, "isAddedToStack": false},
        {"kind": "ItemConfig", "id": 2, "name": "plain"},
        {"kind": "ItemIconsConfig", "id": 3, "name": "icons", "SoftCurrency": 1, "HardCurrency": 2,
         "itemIconIndexes": [{"config": 1, "spriteIndex": 5}]},
        {"kind": "StackConfig", "id": 4, "name": "stack", "startingCapacity": 30, "slotsPerLevel": 10,
         "upgradePrice": {"currency": 1, "amount": 250}}]})");
    // Both calls return an optional error text, so an empty result means success.
    ASSERT_FALSE(content.LoadDocument(doc, "items.json", kinds).has_value());
    ASSERT_FALSE(content.Validate().has_value());

    const auto* coins = content.Get<ItemConfig>(1);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->type, ItemConfig::Type::Currency);
    EXPECT_EQ(coins->quality, ItemConfig::Quality::Epic);
    EXPECT_EQ(coins->icon, "coin");
    EXPECT_EQ(coins->valueInSoftCurrency, 1.5);
    const auto* plain = content.Get<ItemConfig>(2);
    EXPECT_EQ(plain->title, "item");
    EXPECT_EQ(plain->description, "item description");
    EXPECT_EQ(plain->type, ItemConfig::Type::Common);
    EXPECT_EQ(plain->quality, ItemConfig::Quality::Common);
    // No id is passed here: the stack configuration is found by its type alone.
    const auto* stack = content.Get<StackConfig>();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->startingCapacity, 30);
    EXPECT_EQ(stack->slotsPerLevel, 10);
    EXPECT_EQ(stack->upgradePrice.currency.id, 1u);
    EXPECT_EQ(stack->upgradePrice.amount, 250);
    EXPECT_EQ(content.Get<ItemIconsConfig>()->GetItemSpriteIndex(1), 5);

    MasterConfig broken;
    // Currency 4 is the id of the stack configuration itself, so the reference points at something
    // that exists but is not an item.
    const auto bad = nlohmann::json::parse(R"({"configs": [
        {"kind": "ItemConfig", "id": 1, "name": "coins"},
        {"kind": "StackConfig", "id": 4, "name": "stack", "upgradePrice": {"currency": 4, "amount": 1}}]})");
    const bool loaded = !broken.LoadDocument(bad, "items.json", kinds).has_value();
    // Either step may reject the document. Validate runs only after a successful load, and the
    // test fails only when both accept it.
    EXPECT_FALSE(loaded && !broken.Validate().has_value()) << "a price in a non-item currency must not load";
}

// --- the save file

TEST_F(ItemsFixture, TheInventoryRoundTripsThroughTheSaveFileInKeyOrder) {
    // Initialize creates the storage record; without it stackData is null and the next lines would
    // dereference null.
    inventory.Initialize();
    inventory.stackData->level = 2;
    inventory.stackData->capacity = 20;
    // Wood goes in before coins, yet 101 must precede 201 in the text, so the order comes from the
    // keys and not from insertion.
    inventory.AddItem(kWood, 3);
    inventory.AddItem(kCoins, 12);
    inventory.items[kCoins].endTimestamp = 2'000'000'000;

    // Amounts and capacity are doubles and keep a decimal part, as in 12.0, while levels, ids and
    // timestamps are written as integers.
    const std::string expected =
        R"({"items":{"101":{"level":1,"amount":12.0,"configID":101,"obtainTimestamp":0,"endTimestamp":2000000000},)"
        R"("201":{"level":1,"amount":3.0,"configID":201,"obtainTimestamp":0,"endTimestamp":0}},)"
        R"("stackData":{"level":2,"capacity":20.0}})";
    EXPECT_EQ(Saved(), expected);

    Inventory loaded;
    FieldReader reader("save.json", FieldReader::Lists::Append);
    reader.ReadObject(nlohmann::json::parse(expected), loaded);
    // Writing the loaded copy again must give the same text, which would reveal a field that is
    // written but not read.
    EXPECT_EQ(FieldWriter::Write(loaded).dump(), expected);
    EXPECT_EQ(loaded.GetAmount(kCoins), 12);
    EXPECT_EQ(loaded.GetItem(kCoins)->Config().id, kCoins);
}

TEST_F(ItemsFixture, ANewInventoryHasNoStorageRecordInTheSaveFile) {
    // The fixture does not call Initialize, so the storage record is still null; it is written as
    // an explicit null instead of being left out.
    EXPECT_EQ(Saved(), R"({"items":{},"stackData":null})");
    Inventory loaded;
    FieldReader reader("save.json", FieldReader::Lists::Append);
    reader.ReadObject(nlohmann::json::parse(R"({"items":{},"stackData":null})"), loaded);
    EXPECT_EQ(loaded.stackData, nullptr);
}

// No fixture is needed: reading and writing amounts treats the ids as plain numbers and looks up
// no configuration.
TEST(ItemAmountFields, AmountsAndListsWriteTheirKeysInOrder) {
    const ItemAmountList list({{101, 2.5}, {201, 3}});
    EXPECT_EQ(FieldWriter::Write(list).dump(),
              R"({"items":[{"itemID":101,"amount":2.5},{"itemID":201,"amount":3.0}]})");
    ItemAmountList read;
    FieldReader reader("list.json", FieldReader::Lists::Replace);
    reader.ReadObject(nlohmann::json::parse(FieldWriter::Write(list).dump()), read);
    EXPECT_EQ(read, list);
}

}  // namespace
}  // namespace archipel::items_test
