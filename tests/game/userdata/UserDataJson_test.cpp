/*
 * Checks the conversion between the save's records and their JSON text, without an engine or a
 * preference store. Text goes through ParseSaveText and then FromJson into a default-constructed
 * record; the way back is ToJson or ToJsonText. Good input is judged by the values and the key
 * order that come out, bad input by the member path carried in the DataError. Tests that expect
 * warnings silence the log's console and count the captured lines instead.
 */
#include "game/userdata/UserDataJson.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "engine/log/Log.h"

namespace {

using Json = nlohmann::ordered_json;

// The record starts from its defaults and FromJson overwrites what the text holds, so a missing
// member shows up as its default. A DataError passes through to the caller.
UserData::ProgressData ReadProgress(const std::string& text) {
    UserData::ProgressData out;
    FromJson(ParseSaveText(text, "ProgressKey"), out);
    return out;
}

std::vector<int> Keys(const UserData::WeaponTable& table) {
    std::vector<int> keys;
    for (const auto& [id, row] : table) keys.push_back(id);
    return keys;
}

TEST(UserDataJson, TablesKeepTheirStoredOrderBothWays) {
    // Neither sorted nor in collection order: the order read is the order written.
    const std::string text = R"({"weaponData":{"16":{},"1":{},"12":{}},"itemsData":{"7":1,"3":4}})";
    const UserData::ProgressData data = ReadProgress(text);
    EXPECT_EQ(Keys(data.weaponData), (std::vector<int>{16, 1, 12}));

    // The ordered JSON type matters here: plain nlohmann::json sorts its keys and would give 1,
    // 12, 16 whatever order was written.
    const Json written = ToJson(data);
    std::vector<std::string> weaponKeys, itemKeys;
    for (const auto& [key, value] : written["weaponData"].items()) weaponKeys.push_back(key);
    for (const auto& [key, value] : written["itemsData"].items()) itemKeys.push_back(key);
    EXPECT_EQ(weaponKeys, (std::vector<std::string>{"16", "1", "12"}));
    EXPECT_EQ(itemKeys, (std::vector<std::string>{"7", "3"}));
}

TEST(UserDataJson, ReadsMembersInAnyOrderIgnoresUnknownOnesAndKeepsDefaults) {
    const UserData::ProgressData data = ReadProgress(
        R"({"rewardIndex":4,"extra":{"deep":[1,2]},"softCurrency":9,
            "weaponData":{"12":{"weaponUpgradeData":[{"level":3,"upgradeType":2}],"bought":true,"future":1}}})");
    EXPECT_EQ(data.softCurrency, 9);
    EXPECT_EQ(data.rewardIndex, 4);
    EXPECT_EQ(data.currentLevel, 1);
    EXPECT_TRUE(data.itemsData.empty());
    // The members missing from this row, such as equipped, keep their defaults just as the
    // top-level ones do.
    const WeaponData& rifle = *data.weaponData.at(12);
    EXPECT_TRUE(rifle.bought);
    EXPECT_FALSE(rifle.equipped);
    ASSERT_EQ(rifle.weaponUpgradeData.size(), 1u);
    EXPECT_EQ(rifle.weaponUpgradeData[0].upgradeType, UpgradeType::MagazineCapacity);
    EXPECT_EQ(rifle.weaponUpgradeData[0].level, 3);

    UserData::SettingsData settings;
    FromJson(ParseSaveText(R"({"sensitivity":0.25,"soundOn":false})", "SettingsKey"), settings);
    EXPECT_FALSE(settings.soundOn);
    EXPECT_TRUE(settings.musicOn);
    EXPECT_FLOAT_EQ(settings.sensitivity, 0.25f);
}

// An error carries the path to the bad member: dots between object keys and an index in brackets
// for arrays. In weaponUpgradeData[1].level the entry at 0 was fine and the one at 1 held a bool.
TEST(UserDataJson, WrongTypesNameTheMember) {
    struct Case {
        const char* text;
        const char* member;
    };
    // Nothing is converted to fit: 2.5 is not cut to 2, 9999999999 is above the int limit of
    // 2147483647, and 1 is not taken for true. The key 03 names id 3 a second time in another
    // spelling, and the error reports it as spelled in the text.
    const Case cases[] = {
        {R"({"softCurrency":"9"})", "softCurrency"},
        {R"({"currentLevel":2.5})", "currentLevel"},
        {R"({"hardCurrency":9999999999})", "hardCurrency"},
        {R"({"weaponData":[]})", "weaponData"},
        {R"({"weaponData":{"AK47":{}}})", "weaponData.AK47"},
        {R"({"weaponData":{"12":{"equipped":1}}})", "weaponData.12.equipped"},
        {R"({"weaponData":{"12":{"weaponUpgradeData":[{"level":1},{"level":true}]}}})",
         "weaponData.12.weaponUpgradeData[1].level"},
        {R"({"itemsData":{"3":"4"}})", "itemsData.3"},
        {R"({"itemsData":{"3":1,"03":2}})", "itemsData.03"},
        // Numbers beyond a type's range are bad members, never cast.
        {R"({"itemsData":{"3":1e400}})", "itemsData.3"},
        {R"({"softCurrency":1e400})", "softCurrency"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ReadProgress(c.text);
            // Reached only when nothing was thrown; without it, a reader that accepted the bad
            // text would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.member(), c.member);
        }
    }
    // A text cut off in the middle and a root that is not an object fail with the same exception
    // type as a bad member.
    EXPECT_THROW(ReadProgress("{\"softCurrency\":"), engine::DataError);
    EXPECT_THROW(ReadProgress("[1,2]"), engine::DataError);

    TutorialContainer tutorials;
    try {
        FromJson(ParseSaveText(R"({"tutorials":{"InputTutorial":1}})", "TutorialKey"), tutorials);
        ADD_FAILURE() << "no error";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.member(), "tutorials.InputTutorial");
    }
}

TEST(UserDataJson, TutorialsByNameAndUnknownNamesSkippedWithAWarning) {
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    TutorialContainer data;
    FromJson(ParseSaveText(R"({"tutorials":{"GrenadeTutorial":true,"JetpackTutorial":true,"InputTutorial":true}})",
                           "TutorialKey"),
             data);
    // Switched back on before the assertions, since a failing ASSERT returns at once and would
    // leave the console silent for later tests.
    engine::Log::SetConsoleEnabled(true);

    ASSERT_EQ(data.tutorials.size(), 2u);
    EXPECT_EQ(data.tutorials.begin()->first, TypeTutorial::GrenadeTutorial);
    EXPECT_TRUE(data.tutorials.at(TypeTutorial::InputTutorial));
    EXPECT_TRUE(log.Contains("[UserData] unknown tutorial JetpackTutorial skipped"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

    // The skipped name is not carried along, so the next write of the record drops it.
    EXPECT_EQ(ToJson(data).dump(), R"({"tutorials":{"GrenadeTutorial":true,"InputTutorial":true}})");
}

TEST(UserDataJson, ASettingBeyondTheRangeOfAFloatIsABadMember) {
    // The largest float is about 3.4e38. 1e39 and -3.5e38 fit a double but not a float, while
    // 1e400 is beyond a double as well.
    for (const char* text : {R"({"sensitivity":1e39})", R"({"sensitivity":-3.5e38})", R"({"sensitivity":1e400})"}) {
        SCOPED_TRACE(text);
        UserData::SettingsData settings;
        try {
            FromJson(ParseSaveText(text, "SettingsKey"), settings);
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.member(), "sensitivity");
        }
    }
}

TEST(UserDataJson, WhatIsWrittenAlwaysReadsBack) {
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        float readBack;
    };
    // Taken from a fresh record, so the expectation follows the default if that changes.
    const float fallback = UserData::SettingsData{}.sensitivity;
    const Case cases[] = {
        {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()},
        {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::denorm_min()},
        {nan, fallback},  // JSON has neither: the default is stored instead of a null
        {inf, fallback},
        {-inf, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        UserData::SettingsData settings;
        settings.sensitivity = c.value;
        // Moved away from its default of true, so the check on it below proves that the text was
        // read and not replaced by defaults.
        settings.soundOn = false;
        UserData::SettingsData back;
        FromJson(ParseSaveText(ToJsonText(settings), "SettingsKey"), back);
        EXPECT_EQ(back.sensitivity, c.readBack);
        EXPECT_FALSE(back.soundOn);
    }
    engine::Log::SetConsoleEnabled(true);
    // One warning each for the NaN and the two infinities; the three finite extremes are stored
    // without one.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

// A float widened to double shows its rounding: 0.3f would print as 0.30000001192092896. The text
// must be the short form that still reads back as the same float.
TEST(UserDataJson, SensitivityIsWrittenAsTheShortestNumber) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{0.5f, "0.5"}, Case{0.3f, "0.3"}, Case{1.0f, "1.0"}, Case{2.75f, "2.75"}}) {
        UserData::SettingsData settings;
        settings.sensitivity = c.value;
        const std::string text = ToJson(settings).dump();
        // The closing brace in the search marks the end of the number, so 0.30000001 would not
        // match 0.3. It also requires sensitivity to be the last member written.
        EXPECT_NE(text.find(std::string("\"sensitivity\":") + c.text + "}"), std::string::npos) << text;

        UserData::SettingsData back;
        FromJson(ParseSaveText(text, "SettingsKey"), back);
        EXPECT_EQ(back.sensitivity, c.value);
    }
}

}  // namespace
