/*
 * Exercises the process-wide access point for items, whose static calls combine a catalogue of
 * item assets with the amounts kept in the user data. The first controller created becomes the
 * instance that those calls go through, and without one they throw. Saving and crafting write to
 * the user data, which the tests read back both directly and as the JSON stored in the
 * preferences. Because the instance outlives a single test, the fixture resets it on both sides of
 * each case.
 */
#include "game/userdata/ItemController.h"

#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <stdexcept>
#include <vector>

#include "game/items/CraftRecipe.h"
#include "game/items/Item.h"
#include "game/items/ItemCollection.h"
#include "tests/game/userdata/UserDataFixture.h"

namespace {

using namespace userdata_test;

// Builds one asset per id and marks its icon with the prefix, as in "icon_Tool". The prefix later
// shows which catalogue an asset was taken from.
std::shared_ptr<ItemCollection> Catalogue(const std::vector<ItemIds>& ids, const char* iconPrefix) {
    auto collection = std::make_shared<ItemCollection>();
    for (ItemIds id : ids) {
        auto item = std::make_shared<Item>();
        item->id = id;
        item->Icon = std::string(iconPrefix) + EnumName(id);
        collection->_items.push_back(item);
    }
    return collection;
}

// The instance is process-wide: every case starts and ends without one.
class ItemControllerTest : public UserDataTest {
protected:
    ItemControllerTest() { ItemController::ResetInstanceForTests(); }
    ~ItemControllerTest() override { ItemController::ResetInstanceForTests(); }

    std::shared_ptr<UserData> userData_ = Make();
    std::shared_ptr<ItemCollection> items_ =
        Catalogue({ItemIds::Tool, ItemIds::Microchip, ItemIds::Helicopter}, "icon_");
};

TEST_F(ItemControllerTest, TheFirstControllerStaysASecondDisposesItself) {
    EXPECT_THROW(ItemController::UserAmount(ItemIds::Tool), std::logic_error);

    auto first = ItemController::Create({userData_, items_});
    auto otherData = Make();
    // Given other data and an empty catalogue, so the answers below would differ if the second
    // controller had taken over.
    auto second = ItemController::Create({otherData, Catalogue({}, "other_")});
    EXPECT_FALSE(first->isDisposed());
    EXPECT_TRUE(second->isDisposed());
    EXPECT_EQ(ItemController::Instance(), first);

    userData_->SetUserAmount(ItemCount(ItemIds::Tool, 6));
    EXPECT_EQ(ItemController::UserAmount(ItemIds::Tool), 6);
    EXPECT_EQ(ItemController::GetItem(ItemIds::Tool)->Icon, "icon_Tool");
    // An id missing from the catalogue gives null, while a missing controller throws, as the first
    // and last checks show.
    EXPECT_EQ(ItemController::GetItem(ItemIds::Ammo), nullptr);

    // Disposal does not clear the instance; releasing its memory does.
    first->Dispose();
    EXPECT_EQ(ItemController::Instance(), first);
    // Drops the test's own reference, which was keeping the controller alive. The second
    // controller still exists at this point but does not move up to become the instance.
    first.reset();
    Frames(1);
    EXPECT_EQ(ItemController::Instance(), nullptr);
    EXPECT_THROW(ItemController::GetItem(ItemIds::Tool), std::logic_error);
}

TEST_F(ItemControllerTest, SavingItemsSetsEachAmountInOrder) {
    auto controller = ItemController::Create({userData_, items_});
    ItemController::SaveUserItems(ItemCount(ItemIds::Tool, 2));
    // The microchip appears twice: the later entry wins, giving 3 and not 4. The tool goes from 2
    // to 5, not 7, because saving sets amounts and does not add to them.
    const std::vector<ItemCount> list{{ItemIds::Microchip, 1}, {ItemIds::Tool, 5}, {ItemIds::Microchip, 3}};
    ItemController::SaveUserItems(list);
    EXPECT_EQ(userData_->UserItemAmount(ItemIds::Tool), 5);
    EXPECT_EQ(userData_->UserItemAmount(ItemIds::Microchip), 3);
    // The keys are the numeric item ids, 3 for the tool and 2 for the microchip. Renumbering the
    // enum would make stored progress point at other items.
    EXPECT_EQ(PrefJson(UserData::ProgressKey)["itemsData"], nlohmann::json::parse(R"({"3":5,"2":3})"));
}

TEST_F(ItemControllerTest, CraftingTakesTheIngredientsAllOrNone) {
    auto controller = ItemController::Create({userData_, items_});
    CraftRecipe helicopter;
    helicopter._resultItem = ItemIds::Helicopter;
    helicopter._requiredItems = {{ItemIds::Tool, 3}, {ItemIds::Microchip, 2}};
    userData_->SetUserAmount(ItemCount(ItemIds::Tool, 3));
    userData_->SetUserAmount(ItemCount(ItemIds::Microchip, 1));

    // There are enough tools but one microchip too few, so the check has to cover all ingredients
    // before the first one is taken.
    EXPECT_FALSE(ItemController::Craft(helicopter));
    EXPECT_EQ(userData_->UserItemAmount(ItemIds::Tool), 3);
    EXPECT_EQ(userData_->UserItemAmount(ItemIds::Microchip), 1);
    EXPECT_EQ(userData_->UserItemAmount(ItemIds::Helicopter), 0);

    userData_->AddUserAmount(ItemCount(ItemIds::Microchip, 1));
    // The result count multiplies the output alone: one set of 3 tools and 2 microchips yields two
    // helicopters.
    helicopter._resultCount = 2;
    EXPECT_TRUE(ItemController::Craft(helicopter));
    EXPECT_EQ(userData_->UserItemAmount(ItemIds::Tool), 0);
    EXPECT_EQ(userData_->UserItemAmount(ItemIds::Microchip), 0);
    EXPECT_EQ(userData_->UserItemAmount(ItemIds::Helicopter), 2);
    EXPECT_EQ(PrefJson(UserData::ProgressKey)["itemsData"]["7"], 2);
}

TEST_F(ItemControllerTest, CraftingOntoAFullStackStopsAtTheTop) {
    auto controller = ItemController::Create({userData_, items_});
    CraftRecipe helicopter;
    helicopter._resultItem = ItemIds::Helicopter;
    helicopter._resultCount = 5;
    helicopter._requiredItems = {{ItemIds::Tool, 1}};
    userData_->SetUserAmount(ItemCount(ItemIds::Tool, 1));
    // Room for two more, while the recipe makes five. A plain addition would overflow a signed
    // int, so the amount must be capped at the maximum. The craft still reports success.
    userData_->SetUserAmount(ItemCount(ItemIds::Helicopter, std::numeric_limits<int>::max() - 2));

    EXPECT_TRUE(ItemController::Craft(helicopter));
    EXPECT_EQ(userData_->UserItemAmount(ItemIds::Helicopter), std::numeric_limits<int>::max());
    EXPECT_EQ(PrefJson(UserData::ProgressKey)["itemsData"]["7"], std::numeric_limits<int>::max());
}

TEST_F(ItemControllerTest, AnItemRecordLooksItsAssetUpOnceThroughTheController) {
    const ItemCount tools(ItemIds::Tool, 1);
    // A failed lookup must not be remembered, or this same record could not find its asset once a
    // controller exists.
    EXPECT_EQ(tools.GetItem(), nullptr);  // no controller yet: nothing cached

    auto controller = ItemController::Create({userData_, items_});
    const auto asset = tools.GetItem();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Icon, "icon_Tool");

    // Another catalogue behind a new controller: the record keeps the asset it found.
    controller.reset();
    ItemController::ResetInstanceForTests();
    auto replacement = ItemController::Create({userData_, Catalogue({ItemIds::Tool}, "new_")});
    EXPECT_EQ(tools.GetItem(), asset);
    // A fresh record has nothing cached and so finds the new catalogue's asset.
    EXPECT_EQ(ItemCount(ItemIds::Tool, 1).GetItem()->Icon, "new_Tool");

    userData_->SetUserAmount(ItemCount(ItemIds::Tool, 8));
    // The old asset stores no amount of its own: it reports the 8 just written to the user data,
    // which the replacement controller shares.
    EXPECT_EQ(asset->ItemCount().Count, 8);
}

}  // namespace
