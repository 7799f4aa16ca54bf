/*
 * Checks the item and recipe catalogues and the link from an item amount to its item. The
 * catalogues are searched in order and the first match wins. Amounts and items reach the player's
 * data through one shared item source, which the fixture replaces with a fake that counts lookups
 * and removes again afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/items/CraftRecipe.h"
#include "game/items/Item.h"
#include "game/items/ItemCollection.h"
#include "game/items/ItemCount.h"
#include "game/items/RecipeCollection.h"

namespace {

std::shared_ptr<Item> MakeItem(ItemIds id, const char* icon) {
    auto item = std::make_shared<Item>();
    item->id = id;
    item->Icon = icon;
    return item;
}

std::shared_ptr<CraftRecipe> MakeRecipe(ItemIds result, int count) {
    auto r = std::make_shared<CraftRecipe>();
    r->_resultItem = result;
    r->_resultCount = count;
    return r;
}

TEST(ItemCatalogueTest, LookupsAnswerTheFirstMatchOrNone) {
    ItemCollection items;
    // Two entries share an id on purpose: the icon shows which one the search returned.
    items._items = {MakeItem(ItemIds::Tool, "first"), MakeItem(ItemIds::Tool, "second"), MakeItem(ItemIds::Ammo, "ammo")};
    EXPECT_EQ(items.GetItem(ItemIds::Tool)->Icon, "first");
    EXPECT_EQ(items.GetItem(ItemIds::Helicopter), nullptr);

    RecipeCollection recipes;
    recipes._items = {MakeRecipe(ItemIds::Helicopter, 1), MakeRecipe(ItemIds::Helicopter, 2)};
    EXPECT_EQ(recipes.GetItem(ItemIds::Helicopter)->ResultCount(), 1);
    EXPECT_EQ(recipes.GetItem(ItemIds::Tool), nullptr);
    EXPECT_EQ(CraftRecipe().ResultCount(), 1);
}

// The item controller's side, as a fake that counts its calls.
class ItemSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        catalogue_._items = {MakeItem(ItemIds::Microchip, "chip")};
        // The source is a pair of functions: the first finds an item by id, the second tells how
        // many the player holds.
        SetItemSource({[this](ItemIds id) -> std::shared_ptr<const Item> {
                           ++lookups_;
                           return catalogue_.GetItem(id);
                       },
                       [](ItemIds id) { return id == ItemIds::Microchip ? 7 : 0; }});
    }
    // The source outlives a single test and its first function captures the fixture, so it must be
    // cleared before the fixture goes.
    void TearDown() override { SetItemSource({}); }

    ItemCollection catalogue_;
    int lookups_ = 0;
};

TEST_F(ItemSourceTest, AnAmountLooksItsItemUpOnceAndKeepsIt) {
    const ItemCount chips(ItemIds::Microchip, 3);
    const auto item = chips.GetItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Icon, "chip");
    // GetItem is const yet remembers its result, so the second call does not reach the source.
    EXPECT_EQ(chips.GetItem(), item);
    EXPECT_EQ(lookups_, 1);

    // A copy carries the cached asset along.
    const ItemCount copy = chips;
    EXPECT_EQ(copy.GetItem(), item);
    EXPECT_EQ(lookups_, 1);

    // A miss caches nothing, so a later call asks again.
    const ItemCount tools(ItemIds::Tool, 1);
    EXPECT_EQ(tools.GetItem(), nullptr);
    EXPECT_EQ(tools.GetItem(), nullptr);
    // One lookup for the chips plus two failed ones for the tool make 3.
    EXPECT_EQ(lookups_, 3);
}

TEST_F(ItemSourceTest, AnItemReportsTheAmountThePlayerHolds) {
    const ::ItemCount held = catalogue_._items[0]->ItemCount();
    EXPECT_EQ(held.Id, ItemIds::Microchip);
    EXPECT_EQ(held.Count, 7);

    // Without a source an amount reads as 0 and an item lookup as null, instead of calling an
    // empty function.
    SetItemSource({});
    EXPECT_EQ(catalogue_._items[0]->ItemCount().Count, 0);
    EXPECT_EQ(ItemCount(ItemIds::Microchip, 1).GetItem(), nullptr);
}

}  // namespace
