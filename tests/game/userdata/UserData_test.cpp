/*
 * Runs the save against an in-memory store and checks it from three sides: what its methods
 * return, what the shared values hold and what text lies under each key. Loading fills the tables
 * and pushes stored balances into the shared values without writing; after that, a change through
 * a method or a shared value writes its record at once. To prove that nothing was written, a test
 * puts a marker text under the key and looks for it afterwards. The cases run from the first start
 * and stored records to weapons, settings and items, and end with the exact text of a save.
 */
#include "game/userdata/UserData.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "tests/game/userdata/UserDataFixture.h"

namespace {

using namespace userdata_test;

// A text the save never writes: a key still holding it after an operation was not written.
constexpr const char* kUntouched = "untouched";

// The levels alone, in stored order; used where the types are already fixed by the collection.
std::vector<int> Levels(const WeaponData& weapon) {
    std::vector<int> levels;
    for (const auto& u : weapon.weaponUpgradeData) levels.push_back(u.level);
    return levels;
}

TEST_F(UserDataTest, FirstStartOwnsAndEquipsTheFirstWeaponAndTheFirstSniper) {
    auto data = Make();

    struct Expect {
        int id;
        bool owned;
        std::vector<int> levels;
    };
    // An owned weapon starts with each stat at 1 and an unowned one with each at 0. Only the first
    // weapon and the first sniper are owned.
    const Expect expected[] = {
        {kPistol, true, {1, 1}}, {kRifle, false, {0, 0}}, {kSniperA, true, {1, 1}}, {kSniperB, false, {0}}};
    std::vector<int> order;
    for (const auto& [id, row] : data->progressData.weaponData) order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{kPistol, kRifle, kSniperA, kSniperB}));
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.id);
        const auto weapon = data->GetWeaponData(e.id);
        // On a first start the three flags agree, so one expected value serves for all of them.
        // Later they move apart: buying, for instance, does not unlock.
        EXPECT_EQ(weapon->equipped, e.owned);
        EXPECT_EQ(weapon->unlocked, e.owned);
        EXPECT_EQ(weapon->bought, e.owned);
        EXPECT_EQ(Levels(*weapon), e.levels);
    }
    EXPECT_EQ(data->GetWeaponData(kRifle)->typeLevel, static_cast<int>(TypeLevel::Shootout));
    EXPECT_EQ(data->GetWeaponData(kSniperB)->weaponUpgradeData[0].upgradeType, UpgradeType::Damage);
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Shootout), kPistol);
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Sniper), kSniperA);

    EXPECT_EQ(events_.companyLevel->Value(), 1);
    EXPECT_TRUE(data->SoundOn() && data->VibrationOn() && data->EffectOn());
    EXPECT_FALSE(data->TutorPassed(TypeTutorial::InputTutorial));
    EXPECT_EQ(data->UserItemAmount(ItemIds::Tool), 0);
    // Loading writes nothing.
    EXPECT_FALSE(Engine().prefs().HasKey(UserData::ProgressKey));
    EXPECT_FALSE(Engine().prefs().HasKey(UserData::SettingsKey));
}

TEST_F(UserDataTest, TheFirstPresetIsOwnedEvenWhenASniperComesFirst) {
    // The first preset and the first sniper are one weapon here, so a single weapon is owned and
    // no shootout weapon is.
    weapons_ = MakeCollection({{WeaponType::AWP, TypeLevel::Sniper, {}},
                               {WeaponType::Rifle_7, TypeLevel::Sniper, {}},
                               {WeaponType::AK47, TypeLevel::Shootout, {}}});
    auto data = Make();
    EXPECT_TRUE(data->GetWeaponData(kSniperA)->bought);
    EXPECT_FALSE(data->GetWeaponData(kSniperB)->bought);
    EXPECT_FALSE(data->GetWeaponData(kRifle)->bought);
    // With nothing of that kind owned, nothing is equipped, and asking for it throws instead of
    // giving an id that stands for none.
    EXPECT_THROW(data->EquippedWeaponId(TypeLevel::Shootout), std::runtime_error);
}

TEST_F(UserDataTest, ADuplicateWeaponIdStopsTheStart) {
    // The kinds differ and the ids do not: the id alone is the key of the table, so the second row
    // has no place to go.
    weapons_ = MakeCollection({{WeaponType::AK47, TypeLevel::Shootout, {}}, {WeaponType::AK47, TypeLevel::Sniper, {}}});
    EXPECT_THROW(Make(), std::invalid_argument);
}

TEST_F(UserDataTest, AStoredRecordIsPushedIntoTheSharedValues) {
    SetPref(UserData::ProgressKey,
            R"({"softCurrency":100,"hardCurrency":7,"skipAd":2,"currentLevel":5,"farmIndex":3,"rewardIndex":8})");
    auto data = Make();
    EXPECT_EQ(events_.softCurrency->Value(), 100);
    EXPECT_EQ(events_.hardCurrency->Value(), 7);
    EXPECT_EQ(events_.skipAdCurrency->Value(), 2);
    EXPECT_EQ(events_.companyLevel->Value(), 5);
    EXPECT_EQ(events_.farmIndex->Value(), 3);
    EXPECT_EQ(events_.rewardIndex->Value(), 8);
}

TEST_F(UserDataTest, StoredTextsOfTwoCharactersOrFewerAreNoSave) {
    // A valid but empty object is two characters long and counts as no save, so the first-start
    // state is used.
    SetPref(UserData::ProgressKey, "{}");
    SetPref(UserData::SettingsKey, "");
    SetPref(UserData::TutorialKey, "{}");
    auto data = Make();
    EXPECT_EQ(data->progressData.currentLevel, 1);
    EXPECT_TRUE(data->GetWeaponData(kPistol)->equipped);
    EXPECT_TRUE(data->SoundOn());
    // No line in the log means that these texts were taken neither for damaged records nor for
    // partial ones worth a word.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(UserDataTest, ASharedValueWritesTheRecordOnlyWhenItChanges) {
    auto data = Make();
    events_.softCurrency->SetValue(100);
    EXPECT_EQ(PrefJson(UserData::ProgressKey)["softCurrency"], 100);

    // The marker stands in for the record. Setting 100 again must leave it there, and the step to
    // 150 must replace it.
    SetPref(UserData::ProgressKey, kUntouched);
    events_.softCurrency->SetValue(100);
    EXPECT_EQ(Pref(UserData::ProgressKey), kUntouched);

    events_.softCurrency->SetValue(150);
    EXPECT_EQ(PrefJson(UserData::ProgressKey)["softCurrency"], 150);
    // The record in memory follows the shared value as well as the stored text does.
    EXPECT_EQ(data->progressData.softCurrency, 150);
}

// Two stored names differ from the shared ones: skipAdCurrency is written as skipAd and
// companyLevel as currentLevel.
TEST_F(UserDataTest, EachSharedValueHasItsOwnMember) {
    auto data = Make();
    struct Case {
        std::shared_ptr<engine::ReactiveProperty<int>> value;
        const char* member;
    };
    const Case cases[] = {{events_.softCurrency, "softCurrency"}, {events_.hardCurrency, "hardCurrency"},
                          {events_.skipAdCurrency, "skipAd"},     {events_.companyLevel, "currentLevel"},
                          {events_.farmIndex, "farmIndex"},       {events_.rewardIndex, "rewardIndex"}};
    int v = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // Each value gets a number of its own, 41 to 46, so a change that landed in another member
        // could not pass by chance.
        c.value->SetValue(++v);
        EXPECT_EQ(PrefJson(UserData::ProgressKey)[c.member], v);
    }
}

TEST_F(UserDataTest, ADisposedSaveStopsListeningAndTakesItsCommandsAway) {
    auto data = Make();
    data->Dispose();
    // The shared value outlives the save. A subscription left behind would write the record here.
    events_.softCurrency->SetValue(70);
    EXPECT_FALSE(Engine().prefs().HasKey(UserData::ProgressKey));
    for (const char* name : {"SetLvl", "InfoLevel", "InfoRewardIndex", "InfoItems", "AddItem", "SetItem", "InfoSoft"})
        EXPECT_FALSE(Engine().console().Has(name)) << name;
    data->Dispose();  // again: harmless
}

TEST_F(UserDataTest, ASaveReleasedWithoutDisposalLeavesNothingThatCallsIntoIt) {
    auto data = Make();
    // This has to be the last owner. If the console or a shared value held the save by an owning
    // pointer, it would stay alive and go on writing.
    data.reset();
    // One frame runs after the release, so anything the engine still had queued for the save gets
    // its turn before the checks.
    Frames(1);
    events_.softCurrency->SetValue(70);
    EXPECT_FALSE(Engine().prefs().HasKey(UserData::ProgressKey));
    EXPECT_EQ(Run("InfoSoft"), "unknown command: InfoSoft");  // its commands went with it
    Run("AddItem 3 1");
    EXPECT_FALSE(Engine().prefs().HasKey(UserData::ProgressKey));
}

TEST_F(UserDataTest, EquippingASniperLeavesTheShootoutWeaponEquipped) {
    auto data = Make();
    data->BuyWeapon(kSniperB);
    // Equipping clears the flag only within the given kind: sniper A loses it, and the pistol
    // keeps its own.
    data->EquipWeapon(kSniperB, TypeLevel::Sniper);
    EXPECT_TRUE(data->GetWeaponData(kPistol)->equipped);
    EXPECT_FALSE(data->GetWeaponData(kSniperA)->equipped);
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Sniper), kSniperB);
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Shootout), kPistol);

    // The rifle has not been bought at this point. EquipWeapon does not ask for that, so a caller
    // that cares has to check first.
    data->EquipWeapon(kRifle, TypeLevel::Shootout);
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Shootout), kRifle);
    EXPECT_FALSE(PrefJson(UserData::ProgressKey)["weaponData"][std::to_string(kPistol)]["equipped"]);

    // The wrong kind unequips that kind and equips nothing.
    data->EquipWeapon(kRifle, TypeLevel::Sniper);
    // The rifle is of the shootout kind, so it does not count as the equipped sniper, and the
    // sniper equipped before has lost its flag.
    try {
        data->EquippedWeaponId(TypeLevel::Sniper);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No equipped weapon");
    }
}

TEST_F(UserDataTest, BuyingUnlockingAndUpgrading) {
    auto data = Make();
    const auto rifle = data->GetWeaponData(kRifle);  // the row itself: later changes show through
    // Buying raises each stat from 0 to 1 and does nothing else: unlocking and equipping are
    // separate calls.
    data->BuyWeapon(kRifle);
    EXPECT_TRUE(rifle->bought);
    EXPECT_FALSE(rifle->unlocked);
    EXPECT_FALSE(rifle->equipped);
    EXPECT_EQ(Levels(*rifle), (std::vector<int>{1, 1}));

    // Each call raises one stat by one level, so capacity goes from 1 to 3 while damage stays at
    // 1.
    data->BuyUpgrade(kRifle, UpgradeType::MagazineCapacity);
    data->BuyUpgrade(kRifle, UpgradeType::MagazineCapacity);
    data->BuyUpgrade(kRifle, UpgradeType::CriticalMultiplier);  // no such stat: nothing to raise
    EXPECT_EQ(Levels(*rifle), (std::vector<int>{1, 3}));
    // Index 1 is the capacity stat, as stats are stored in the order of the preset.
    EXPECT_EQ(PrefJson(UserData::ProgressKey)["weaponData"]["12"]["weaponUpgradeData"][1]["level"], 3);

    data->UnlockWeapon(kSniperB);
    EXPECT_TRUE(data->GetWeaponData(kSniperB)->unlocked);
    data->UnlockAllWeapon();
    for (const auto& [id, weapon] : data->progressData.weaponData) EXPECT_TRUE(weapon->unlocked) << id;
}

TEST_F(UserDataTest, AMissingWeaponIdThrowsAndChangesNothing) {
    auto data = Make();
    // Loading has written nothing yet, so the record is saved once to have a text to compare with.
    data->SaveProgressData();
    const std::string before = Pref(UserData::ProgressKey);
    // One call for each method here that takes a weapon id; they must all fail with the same
    // exception and message.
    const std::vector<std::function<void()>> calls = {
        [&] { data->GetWeaponData(99); },
        [&] { data->UnlockWeapon(99); },
        [&] { data->EquipWeapon(99, TypeLevel::Shootout); },
        [&] { data->BuyWeapon(99); },
        [&] { data->BuyUpgrade(99, UpgradeType::Damage); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            calls[i]();
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "[UserData] no weapon id :99");
        }
    }
    EXPECT_EQ(Pref(UserData::ProgressKey), before);
    // EquipWeapon was called with 99 for the shootout kind. The pistol is still equipped, so the
    // id has to be looked up before the old weapon is unequipped; the other order would leave the
    // player with none.
    EXPECT_EQ(data->EquippedWeaponId(TypeLevel::Shootout), kPistol);
}

TEST_F(UserDataTest, TutorialFlagsAreSavedByName) {
    auto data = Make();
    EXPECT_FALSE(data->TutorPassed(TypeTutorial::InputTutorial));
    data->SaveTutorStep(TypeTutorial::InputTutorial);
    EXPECT_TRUE(data->TutorPassed(TypeTutorial::InputTutorial));
    // A tutorial without an entry reads as not passed. Asking adds none: the record below holds
    // just the one that was saved.
    EXPECT_FALSE(data->TutorPassed(TypeTutorial::GrenadeTutorial));
    EXPECT_EQ(PrefJson(UserData::TutorialKey), nlohmann::json::parse(R"({"tutorials":{"InputTutorial":true}})"));
}

TEST_F(UserDataTest, SettingsWriteOnlyOnAChange) {
    auto data = Make();
    struct Case {
        const char* member;
        std::function<void(bool)> set;
        std::function<bool()> get;
    };
    const Case cases[] = {
        {"soundOn", [&](bool v) { data->SoundOn(v); }, [&] { return data->SoundOn(); }},
        {"vibrationOn", [&](bool v) { data->VibrationOn(v); }, [&] { return data->VibrationOn(); }},
        {"effectOn", [&](bool v) { data->EffectOn(v); }, [&] { return data->EffectOn(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // The marker is put back for each setting, since the write of the case before has replaced
        // it.
        SetPref(UserData::SettingsKey, kUntouched);
        // Settings start as true, so this call changes nothing and must not write.
        c.set(true);
        EXPECT_EQ(Pref(UserData::SettingsKey), kUntouched);
        c.set(false);
        EXPECT_FALSE(c.get());
        EXPECT_EQ(PrefJson(UserData::SettingsKey)[c.member], false);
        // The write holds the whole settings record, and the members not touched keep their
        // values.
        EXPECT_EQ(PrefJson(UserData::SettingsKey)["musicOn"], true);
    }
}

TEST_F(UserDataTest, ItemAmounts) {
    auto data = Make();
    data->AddUserAmount(ItemCount(ItemIds::Tool, 2));
    data->AddUserAmount(ItemCount(ItemIds::Tool, 3));
    // Sets the amount outright for an id that has no entry yet; the entry is created.
    data->SetUserAmount(ItemCount(ItemIds::Microchip, 4));
    EXPECT_EQ(data->UserItemAmount(ItemIds::Tool), 5);
    EXPECT_EQ(PrefJson(UserData::ProgressKey)["itemsData"], nlohmann::json::parse(R"({"3":5,"2":4})"));

    // 6 is more than the 5 held, so the call is refused and nothing is taken. The 5 are still
    // there for the call that succeeds below.
    EXPECT_FALSE(data->ConsumeUserAmount(ItemCount(ItemIds::Tool, 6)));
    EXPECT_FALSE(data->ConsumeUserAmount(ItemCount(ItemIds::Ammo, 0)));  // absent
    // Taking exactly what is held is allowed. The entry stays in the table with 0 and is not
    // removed.
    EXPECT_TRUE(data->ConsumeUserAmount(ItemCount(ItemIds::Tool, 5)));
    EXPECT_EQ(data->UserItemAmount(ItemIds::Tool), 0);
    EXPECT_EQ(PrefJson(UserData::ProgressKey)["itemsData"]["3"], 0);
}

TEST_F(UserDataTest, ConsumingAListIsAllOrNothing) {
    auto data = Make();
    data->SetUserAmount(ItemCount(ItemIds::Tool, 4));
    data->SetUserAmount(ItemCount(ItemIds::Microchip, 2));
    // A refused list must not write either, not even the same numbers again, and the marker would
    // show it.
    SetPref(UserData::ProgressKey, kUntouched);

    struct Case {
        const char* name;
        std::vector<ItemCount> items;
    };
    // With 4 tools held, 3 and 3 each fit alone but need 6 together, so amounts have to be summed
    // by id. In the second case the microchip could be paid and must still be left, because the
    // entry after it falls short.
    const Case refused[] = {
        {"one id twice, short only together", {{ItemIds::Tool, 3}, {ItemIds::Tool, 3}}},
        {"the last entry short", {{ItemIds::Microchip, 1}, {ItemIds::Tool, 5}}},
        {"an absent id", {{ItemIds::Tool, 1}, {ItemIds::Ammo, 1}}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(data->ConsumeUserAmounts(c.items));
        EXPECT_EQ(data->UserItemAmount(ItemIds::Tool), 4);
        EXPECT_EQ(data->UserItemAmount(ItemIds::Microchip), 2);
        EXPECT_EQ(Pref(UserData::ProgressKey), kUntouched);
    }

    // The two tool entries add up to 4, exactly what is held, so the same id twice is no reason to
    // refuse.
    const std::vector<ItemCount> enough{{ItemIds::Tool, 2}, {ItemIds::Microchip, 2}, {ItemIds::Tool, 2}};
    EXPECT_TRUE(data->ConsumeUserAmounts(enough));
    EXPECT_EQ(data->UserItemAmount(ItemIds::Tool), 0);
    EXPECT_EQ(data->UserItemAmount(ItemIds::Microchip), 0);
    EXPECT_EQ(PrefJson(UserData::ProgressKey)["itemsData"], nlohmann::json::parse(R"({"3":0,"2":0})"));
}

TEST_F(UserDataTest, ItemAmountsStopAtTheEndsOfInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    auto data = Make();
    struct Case {
        const char* name;
        int start;
        int add;
        int expected;
    };
    // Sums past the ends of int stop there and do not wrap: 2147483646 plus 5 gives 2147483647,
    // and the lowest value plus 1 and then minus 5 gives the lowest value.
    const Case added[] = {
        {"up to the top", kMax - 1, 5, kMax},
        {"at the top", kMax, kMax, kMax},
        {"down to the bottom", kMin + 1, -5, kMin},
        {"plain", 7, -2, 5},
    };
    for (const Case& c : added) {
        SCOPED_TRACE(c.name);
        data->SetUserAmount(ItemCount(ItemIds::Tool, c.start));
        data->AddUserAmount(ItemCount(ItemIds::Tool, c.add));
        EXPECT_EQ(data->UserItemAmount(ItemIds::Tool), c.expected);
        // The stored text carries the limited number too, so it still fits an int when it is read
        // back.
        EXPECT_EQ(PrefJson(UserData::ProgressKey)["itemsData"]["3"], c.expected);
    }

    // Taking a negative count adds: it stops at the top too, alone or in a list.
    data->SetUserAmount(ItemCount(ItemIds::Tool, kMax - 1));
    // 2147483646 minus -10 would be 2147483656, above the top, so the amount stops at 2147483647.
    EXPECT_TRUE(data->ConsumeUserAmount(ItemCount(ItemIds::Tool, -10)));
    EXPECT_EQ(data->UserItemAmount(ItemIds::Tool), kMax);
    data->SetUserAmount(ItemCount(ItemIds::Tool, 1));
    // The lowest int has no positive counterpart in int, and two of them sum to -4294967296, which
    // does not fit either. Both the sum and the subtraction need a wider type or a limit at each
    // step.
    const std::vector<ItemCount> negative{{ItemIds::Tool, kMin}, {ItemIds::Tool, kMin}};
    EXPECT_TRUE(data->ConsumeUserAmounts(negative));
    EXPECT_EQ(data->UserItemAmount(ItemIds::Tool), kMax);

    // The console goes through the same add.
    EXPECT_EQ(engine::Engine::Current().console().Execute(fmt::format("AddItem 3 {}", kMax)), "ok");
    EXPECT_EQ(data->UserItemAmount(ItemIds::Tool), kMax);
    data->Dispose();
}

// Pins the stored format as a whole: member order, indentation, ids as string keys and numbers for
// kinds and stats. A change that breaks this test changes what is written to players' saves.
TEST_F(UserDataTest, TheExactTextOfASmallSave) {
    // The third weapon is declared a sniper here, so it is neither the first preset nor the first
    // sniper and stays unowned. Its empty upgrade list shows how an empty array is written.
    weapons_ = MakeCollection({
        {WeaponType::AK47, TypeLevel::Shootout, {UpgradeType::Damage, UpgradeType::MagazineCapacity}},
        {WeaponType::AWP, TypeLevel::Sniper, {UpgradeType::Damage}},
        {WeaponType::Revolver, TypeLevel::Sniper, {}},
    });
    auto data = Make();
    // The rifle comes first in this collection and is owned from the start with its stats at 1, so
    // one upgrade puts damage at 2.
    data->BuyUpgrade(kRifle, UpgradeType::Damage);
    data->AddUserAmount(ItemCount(ItemIds::Tool, 4));
    data->AddUserAmount(ItemCount(ItemIds::Helicopter, 1));
    events_.softCurrency->SetValue(150);
    data->SaveTutorStep(TypeTutorial::InputTutorial);
    data->SoundOn(false);

    // Weapons stand in collection order, 12, 16, 1, and items in the order they were first added.
    // Sorted keys would put 1 first.
    EXPECT_EQ(Pref(UserData::ProgressKey), R"({
  "softCurrency": 150,
  "hardCurrency": 0,
  "skipAd": 0,
  "currentLevel": 1,
  "farmIndex": 0,
  "rewardIndex": 0,
  "weaponData": {
    "12": {
      "equipped": true,
      "unlocked": true,
      "bought": true,
      "typeLevel": 1,
      "weaponUpgradeData": [
        {
          "upgradeType": 0,
          "level": 2
        },
        {
          "upgradeType": 2,
          "level": 1
        }
      ]
    },
    "16": {
      "equipped": true,
      "unlocked": true,
      "bought": true,
      "typeLevel": 2,
      "weaponUpgradeData": [
        {
          "upgradeType": 0,
          "level": 1
        }
      ]
    },
    "1": {
      "equipped": false,
      "unlocked": false,
      "bought": false,
      "typeLevel": 2,
      "weaponUpgradeData": []
    }
  },
  "itemsData": {
    "3": 4,
    "7": 1
  }
})");
    // Only soundOn was changed; the rest are the defaults, written out in full.
    EXPECT_EQ(Pref(UserData::SettingsKey), R"({
  "soundOn": false,
  "musicOn": true,
  "vibrationOn": true,
  "effectOn": true,
  "sensitivity": 0.5
})");
    // Tutorials are keyed by name, unlike weapons and items, which are keyed by number.
    EXPECT_EQ(Pref(UserData::TutorialKey), R"({
  "tutorials": {
    "InputTutorial": true
  }
})");
}

}  // namespace
