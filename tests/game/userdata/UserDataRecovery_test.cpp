// Saves that are broken, partial, older than the weapon collection, or reset from the console.
#include "game/userdata/UserData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameSetup.h"
#include "tests/game/userdata/UserDataFixture.h"

namespace {

using namespace userdata_test;

// Ids in the order the table holds them, which is also the order they are written in.
std::vector<int> Order(const UserData& data) {
    std::vector<int> ids;
    for (const auto& [id, row] : data.progressData.weaponData) ids.push_back(id);
    return ids;
}

// Type and level pairs in stored order, so that one comparison covers which stats exist, their
// order and their levels.
std::vector<std::pair<UpgradeType, int>> Upgrades(const WeaponData& weapon) {
    std::vector<std::pair<UpgradeType, int>> out;
    for (const auto& u : weapon.weaponUpgradeData) out.emplace_back(u.upgradeType, u.level);
    return out;
}

// Each case damages one record and leaves the others healthy or absent. The damaged one must fall
// back as a whole and leave a copy of its text, while the rest load as usual.
TEST_F(UserDataTest, AnUnreadableRecordIsKeptAsideAndTheDefaultsUsed) {
    struct Case {
        std::string_view key;
        std::string text;
    };
    // The texts fail at different stages: the first lacks its closing brace, some parse but hold a
    // member of the wrong type or range, and null and the array are valid JSON that is not an
    // object.
    const Case cases[] = {
        {UserData::ProgressKey, R"({"softCurrency": 5)"},
        {UserData::ProgressKey, R"({"softCurrency":5,"weaponData":{"12":{"bought":"yes"}}})"},
        {UserData::ProgressKey, "null"},
        {UserData::SettingsKey, "[true, false]"},
        {UserData::SettingsKey, R"({"soundOn":false,"sensitivity":"high"})"},
        {UserData::SettingsKey, R"({"soundOn":false,"sensitivity":1e39})"},    // beyond a float
        {UserData::SettingsKey, R"({"soundOn":false,"sensitivity":1e400})"},   // beyond a double
        {UserData::ProgressKey, R"({"softCurrency":5,"itemsData":{"3":1e400}})"},
        {UserData::TutorialKey, R"({"tutorials":{"InputTutorial":"yes"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The old engine is destroyed before the next one is built; a bare assignment would have
        // both alive for a moment. The new one starts without the preferences of the case before,
        // kept copies included.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(GameEngineOptions());
        log_.Clear();
        events_ = GUIManager::Events::Create();
        SetPref(c.key, c.text);
        // The other records still load.
        if (c.key != UserData::SettingsKey) SetPref(UserData::SettingsKey, R"({"vibrationOn":false})");
        if (c.key != UserData::ProgressKey) SetPref(UserData::ProgressKey, R"({"hardCurrency":3})");

        auto data = Make();
        const std::string aside = std::string(c.key) + "_corrupt";
        EXPECT_EQ(Pref(aside), c.text);
        EXPECT_EQ(Pref(c.key), c.text);  // never deleted; the next write replaces it
        // Exactly one error, so the healthy records were read without complaint. The log was
        // cleared for this case, and earlier ones do not count.
        ASSERT_EQ(log_.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log_.ContainsPrefix(fmt::format("[UserData] {} could not be read, kept as {}, defaults used: ",
                                                    c.key, aside)));

        if (c.key == UserData::ProgressKey) {
            // Two of the damaged progress texts hold a readable softCurrency of 5 ahead of the bad
            // member. The result is still 0, because a record that fails partway is not applied in
            // part.
            EXPECT_EQ(data->progressData.softCurrency, 0);
            EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Shootout), kPistol);
            // False is not the default, so it can only have come from the healthy settings record.
            EXPECT_FALSE(data->VibrationOn());
        } else {
            EXPECT_EQ(events_.hardCurrency->Value(), 3);
        }
        if (c.key == UserData::SettingsKey) {
            // The damaged texts say soundOn is false where they are readable that far, yet the
            // default of true stands.
            EXPECT_TRUE(data->SoundOn() && data->VibrationOn());
        }
        if (c.key == UserData::TutorialKey) {
            EXPECT_FALSE(data->TutorPassed(TypeTutorial::InputTutorial));
        }

        // These writes replace the damaged text under its own key. The kept copy must outlive
        // them, as it is then the last trace of the old save.
        data->SaveProgressData();
        data->SaveSettings();
        data->SaveTutorialData();
        EXPECT_EQ(Pref(aside), c.text);
        data->Dispose();
    }
}

TEST_F(UserDataTest, ASecondUnreadableRecordKeepsTheFirstKeptCopy) {
    // Three starts on one save: a damaged settings record, another, then the second again.
    const std::string first = R"({"soundOn":"first")";
    const std::string second = R"({"soundOn":"second")";
    // The third run meets a text that is already stored as the second copy, which is the case
    // where no new name may be used.
    const std::string runs[] = {first, second, second};
    for (const std::string& text : runs) {
        SCOPED_TRACE(text);
        log_.Clear();
        SetPref(UserData::SettingsKey, text);
        // Loading alone makes the copy, so the save can be disposed at once. The next run stores
        // its text again before loading.
        Make()->Dispose();
    }
    EXPECT_EQ(Pref("SettingsKey_corrupt"), first);
    EXPECT_EQ(Pref("SettingsKey_corrupt2"), second);
    // The same text already kept is not kept again under yet another name.
    EXPECT_FALSE(Engine().prefs().HasKey("SettingsKey_corrupt3"));
    // The log was cleared before the third run, so this line is from that run: it names the copy
    // that already held the text.
    EXPECT_TRUE(log_.ContainsPrefix("[UserData] SettingsKey could not be read, kept as SettingsKey_corrupt2, defaults used: "));
}

TEST_F(UserDataTest, AnUnknownTutorialIsSkippedWithAWarning) {
    SetPref(UserData::TutorialKey, R"({"tutorials":{"JetpackTutorial":true,"InputTutorial":true}})");
    auto data = Make();
    EXPECT_TRUE(data->TutorPassed(TypeTutorial::InputTutorial));
    EXPECT_TRUE(log_.Contains("[UserData] unknown tutorial JetpackTutorial skipped"));
    // An unknown name does not make the record unreadable. The flag beside it is kept and no copy
    // is set aside.
    EXPECT_FALSE(Engine().prefs().HasKey("TutorialKey_corrupt"));
}

TEST_F(UserDataTest, APartialRecordGetsTheFirstDataTables) {
    // A single balance and no tables: the weapon table must then be filled as on a first start,
    // while the stored 5 is kept.
    SetPref(UserData::ProgressKey, R"({"softCurrency":5})");
    auto data = Make();
    EXPECT_EQ(events_.softCurrency->Value(), 5);
    EXPECT_EQ(data->progressData.currentLevel, 1);
    EXPECT_EQ(Order(*data), (std::vector<int>{kPistol, kRifle, kSniperA, kSniperB}));
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Shootout), kPistol);
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Sniper), kSniperA);
    EXPECT_FALSE(data->GetWeaponData(kRifle)->bought);
    EXPECT_EQ(data->UserItemAmount(ItemIds::Tool), 0);
    // The record had no item table at all, and adding to it must still work and be written.
    data->AddUserAmount(ItemCount(ItemIds::Tool, 2));
    EXPECT_EQ(PrefJson(UserData::ProgressKey)["itemsData"]["3"], 2);
}

TEST_F(UserDataTest, WeaponsAndStatsAddedAfterASaveGetTheirFirstDataState) {
    // An older build: two weapons, each missing a stat this build has, and a weapon since removed.
    SetPref(UserData::ProgressKey, R"({"currentLevel":4,"weaponData":{
        "12":{"equipped":false,"unlocked":true,"bought":false,"typeLevel":1,"weaponUpgradeData":[{"upgradeType":0,"level":0}]},
        "1":{"equipped":true,"unlocked":true,"bought":true,"typeLevel":1,"weaponUpgradeData":[{"upgradeType":0,"level":3}]},
        "17":{"equipped":false,"unlocked":false,"bought":true,"typeLevel":1,"weaponUpgradeData":[]}}})");
    auto data = Make();

    // Stored rows keep their order, 12, 1, 17, and the weapons missing from the save follow in
    // collection order, 16 and then 9. Id 17 is in no preset and keeps its place all the same.
    EXPECT_EQ(Order(*data), (std::vector<int>{kRifle, kPistol, 17, kSniperA, kSniperB}));
    // The stored Damage level of 3 is kept. The missing FireRate is added at 1 because the pistol
    // is bought; the unbought rifle below gets its missing stat at 0.
    EXPECT_EQ(Upgrades(*data->GetWeaponData(kPistol)),
              (std::vector<std::pair<UpgradeType, int>>{{UpgradeType::Damage, 3}, {UpgradeType::FireRate, 1}}));
    EXPECT_EQ(Upgrades(*data->GetWeaponData(kRifle)),
              (std::vector<std::pair<UpgradeType, int>>{{UpgradeType::Damage, 0}, {UpgradeType::MagazineCapacity, 0}}));
    // Absent from the save, the first sniper comes in as on a first start: owned, and equipped
    // too, since no stored sniper holds the equip.
    const auto sniperA = data->GetWeaponData(kSniperA);
    EXPECT_TRUE(sniperA->bought && sniperA->equipped && sniperA->unlocked);
    EXPECT_EQ(Upgrades(*sniperA),
              (std::vector<std::pair<UpgradeType, int>>{{UpgradeType::Damage, 1}, {UpgradeType::ReloadTime, 1}}));
    EXPECT_FALSE(data->GetWeaponData(kSniperB)->bought);
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Shootout), kPistol);
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Sniper), kSniperA);
    // A weapon the collection no longer has keeps its purchase.
    EXPECT_TRUE(data->GetWeaponData(17)->bought);
}

TEST_F(UserDataTest, ANewWeaponDoesNotTakeTheEquipOfThePlayersChoice) {
    SetPref(UserData::ProgressKey, R"({"weaponData":{
        "9":{"equipped":true,"unlocked":true,"bought":true,"typeLevel":2,"weaponUpgradeData":[{"upgradeType":0,"level":2}]}}})");
    // The stored sniper, id 9, is already equipped, so the first sniper is added as owned but not
    // equipped. No stored weapon is of the shootout kind, and there the added pistol does take the
    // equip.
    auto data = Make();
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Sniper), kSniperB);
    EXPECT_TRUE(data->GetWeaponData(kSniperA)->bought);
    EXPECT_FALSE(data->GetWeaponData(kSniperA)->equipped);
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Shootout), kPistol);
}

TEST_F(UserDataTest, ResetRefreshesTheSharedValuesAndWritesEveryRecord) {
    SetPref(UserData::ProgressKey, R"({"softCurrency":500,"currentLevel":7,"farmIndex":2,"itemsData":{"3":4}})");
    auto data = Make();
    data->BuyWeapon(kRifle);
    data->SaveTutorStep(TypeTutorial::InputTutorial);
    data->SoundOn(false);
    // Taken before the reset to show that the reset builds new rows instead of changing this one.
    // Code that holds a row across a reset sees old data and has to fetch it again.
    const auto oldRifle = data->GetWeaponData(kRifle);

    data->ResetAllData();

    EXPECT_EQ(events_.softCurrency->Value(), 0);
    // The level restarts at 1, while the balances and the farm index restart at 0.
    EXPECT_EQ(events_.companyLevel->Value(), 1);
    EXPECT_EQ(events_.farmIndex->Value(), 0);
    // The record is written with an empty table, and its key is not removed from the store.
    EXPECT_EQ(PrefJson(UserData::TutorialKey), nlohmann::json::parse(R"({"tutorials":{}})"));
    EXPECT_FALSE(data->TutorPassed(TypeTutorial::InputTutorial));
    EXPECT_EQ(PrefJson(UserData::SettingsKey)["soundOn"], true);
    const auto progress = PrefJson(UserData::ProgressKey);
    EXPECT_EQ(progress["softCurrency"], 0);
    EXPECT_EQ(progress["currentLevel"], 1);
    EXPECT_EQ(progress["itemsData"], nlohmann::json::object());
    EXPECT_EQ(progress["weaponData"]["12"]["bought"], false);
    EXPECT_TRUE(oldRifle->bought);  // a row handed out before stays readable; it is no longer the table's
    EXPECT_FALSE(data->GetWeaponData(kRifle)->bought);

    // The next change writes the reset balances, not the stale ones.
    events_.hardCurrency->SetValue(10);
    const auto after = PrefJson(UserData::ProgressKey);
    EXPECT_EQ(after["hardCurrency"], 10);
    EXPECT_EQ(after["softCurrency"], 0);
    EXPECT_EQ(after["currentLevel"], 1);
}

}  // namespace
