// The save's developer commands, driven through the console as a developer types them.
#include "game/userdata/UserData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/userdata/UserDataFixture.h"

namespace {

using namespace userdata_test;

// Entries are compared position by position, so the order in which the save registers its commands
// is fixed here along with the texts. A new command has to take the same place in this list.
TEST_F(UserDataTest, TheSevenCommandsWithTheirHelpTexts) {
    auto data = Make();
    struct Expect {
        const char* name;
        const char* help;
        int args;
        bool returns;
    };
    const std::vector<Expect> expected = {
        {"SetLvl", "Set index level", 1, false},
        {"InfoLevel", "Information index level", 0, true},
        {"InfoRewardIndex", "Information index reward", 0, true},
        {"InfoItems", "Information items player", 0, false},
        {"AddItem", "Add item player", 2, false},
        {"SetItem", "Set item player", 2, false},
        {"InfoSoft", "Information soft currency", 0, true},
    };
    const auto commands = Engine().console().Commands();
    // A differing count ends the test here, because the loop below indexes both lists up to the
    // expected size.
    ASSERT_EQ(commands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(commands[i].name, expected[i].name);
        EXPECT_EQ(commands[i].help, expected[i].help);
        EXPECT_EQ(commands[i].argCount, expected[i].args);
        EXPECT_EQ(commands[i].returnsValue, expected[i].returns);
    }
}

TEST_F(UserDataTest, LevelAndIndexCommands) {
    auto data = Make();
    // A command without a return value answers ok. By then the new level has reached both the
    // shared value and the stored record.
    EXPECT_EQ(Run("SetLvl 4"), "ok");
    EXPECT_EQ(events_.companyLevel->Value(), 4);
    EXPECT_EQ(PrefJson(UserData::ProgressKey)["currentLevel"], 4);
    EXPECT_EQ(Run("InfoLevel"), "4");

    events_.rewardIndex->SetValue(6);
    EXPECT_EQ(Run("InfoRewardIndex"), "6");
    events_.softCurrency->SetValue(250);
    EXPECT_EQ(Run("InfoSoft"), "250");
}

TEST_F(UserDataTest, ItemCommands) {
    auto data = Make();
    // Adding sums and setting replaces: 2 and 2 make 4, and SetItem 3 9 then leaves 9, not 13.
    Run("AddItem 3 2");
    Run("AddItem 3 2");
    Run("SetItem 7 1");
    EXPECT_EQ(data->UserItemAmount(ItemIds::Tool), 4);
    Run("SetItem 3 9");
    EXPECT_EQ(PrefJson(UserData::ProgressKey)["itemsData"], nlohmann::json::parse(R"({"3":9,"7":1})"));

    // Cleared first, so that the two lines counted below come from InfoItems alone, one for each
    // stored item.
    log_.Clear();
    EXPECT_EQ(Run("InfoItems"), "ok");
    ASSERT_EQ(log_.lines().size(), 2u);
    EXPECT_EQ(log_.lines()[0].text, "3 = 9");
    EXPECT_EQ(log_.lines()[1].text, "7 = 1");
}

TEST_F(UserDataTest, ASecondSaveTakesTheCommandsOverAndOnlyTheOwnerRemovesThem) {
    auto first = Make();
    auto second = Make();
    EXPECT_EQ(Engine().console().Commands().size(), 7u);
    Run("AddItem 2 5");
    EXPECT_EQ(second->UserItemAmount(ItemIds::Microchip), 5);
    EXPECT_EQ(first->UserItemAmount(ItemIds::Microchip), 0);

    // The names now belong to the second save, so disposing the first must leave them registered.
    // Removal by name alone would take the second save's commands away.
    first->Dispose();
    EXPECT_TRUE(Engine().console().Has("AddItem"));
    second->Dispose();
    EXPECT_FALSE(Engine().console().Has("AddItem"));
}

}  // namespace
