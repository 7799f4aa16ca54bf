/*
 * Checks how preset JSON becomes typed objects, by writing small files to a scratch folder and
 * loading them through PresetLibrary::Load. The fixture starts from an empty object for each
 * listed asset, so a test overwrites just the files it is about and then loads. Failures are
 * compared as text, because the file and member path in a message are part of what is tested. The
 * environment test also changes a process-wide variable between loads and searches the captured
 * log for the key. The last test uses no folder and hands parsed JSON straight to ReadPreset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/data/DataFolder.h"
#include "engine/data/Json.h"
#include "game/presets/PresetLibrary.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// File stems without the extension, which Write adds. The constructor and the error cases both
// fill the folder from this list, so a file that Load requires has to be named here or the folder
// would lack it.
const char* const kAssets[] = {"WeaponPresetCollection",  "StrategyPresetCollection", "UnitPresetCollection",
                               "CompanyLevelCollection",  "BossLevelCollection",      "FarmCollection",
                               "FarmLevelCollection",     "RewardCollection",         "DifficultyCollection",
                               "ParticleCollection",      "InteractiveObjectCollection", "ItemCollection",
                               "RecipeCollection",        "GameplaySettings",         "AdsSettings",
                               "AdsSdkSettings"};

// A data folder of its own per test, every preset file an empty object unless the test says otherwise.
class PresetLoadingTest : public EngineTest {
protected:
    PresetLoadingTest() {
        // The process id and the test name keep apart the folders of tests that run at the same
        // time. Process 812 would give "shooter-presets-812-" followed by the test's name.
        root_ = fs::temp_directory_path() /
                ("shooter-presets-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so an interrupted run may have left files under this very
        // name. Removing a folder that does not exist is no error.
        fs::remove_all(root_);
        // Makes root_ and its subfolder in one call. This must precede the writes, since an
        // ofstream does not create folders.
        fs::create_directories(root_ / "presets");
        for (const char* asset : kAssets) Write(asset, "{}");
    }
    ~PresetLoadingTest() override { fs::remove_all(root_); }

    // Opening the file truncates it, so a second Write for the same asset replaces the first. The
    // stream is a temporary: it is flushed and closed at the end of the statement, before a Load
    // can read the file.
    void Write(const std::string& asset, const std::string& text) {
        std::ofstream(root_ / "presets" / (asset + ".json")) << text;
    }
    // Reads the files anew on each call, so a test can change a file or the environment between
    // two loads. The folder object ends with the call, while the returned library goes on being
    // used.
    PresetLibrary Load() {
        engine::DataFolder folder(Engine().time(), Engine().scheduler(), root_);
        return PresetLibrary::Load(folder);
    }
    // Turns the outcome into text. A load that unexpectedly succeeds yields "(loaded)", which then
    // fails the caller's substring match with a readable value; an exception of another type is
    // not caught here and fails the test.
    std::string LoadError() {
        try {
            Load();
        } catch (const engine::DataError& e) {
            return e.what();
        }
        return "(loaded)";
    }

    // The parent of "presets", not that folder itself, which is why the error texts begin with
    // "presets/".
    fs::path root_;
};

TEST_F(PresetLoadingTest, EmptyFilesGiveEmptyCollectionsAndDefaultSettings) {
    const PresetLibrary lib = Load();
    EXPECT_TRUE(lib.weaponPresetCollection->WeaponPresets().empty());
    EXPECT_TRUE(lib.unitPresetCollection->GetPresets().empty());
    EXPECT_TRUE(lib.companyLevelCollection->levels.empty());
    // An empty object names no member, so these values can only be the defaults the settings types
    // start with.
    EXPECT_EQ(lib.adsSettings->minLevelToShowInter, 2);
    EXPECT_TRUE(lib.adsSettings->userCoffeeTimeInter);
    EXPECT_EQ(lib.adsSettings->coffeeTime, 45);
    EXPECT_EQ(lib.gameplaySettings->minSensitivityMultiplier, 0.01f);
    EXPECT_EQ(lib.gameplaySettings->defaultSensitivityMultiplierMobileAndroid, 2.25f);
}

TEST_F(PresetLoadingTest, ErrorsNameTheFileAndTheMember) {
    // A row either writes text to asset or deletes fileToBreak; the unused side stays null.
    struct Case {
        const char* name;
        const char* asset;  // nullptr: remove the file
        const char* text;
        const char* fileToBreak;
        // Matched as a substring, so "parse error" can be followed by the parser's own detail.
        const char* expected;
    };
    // Indices in the expected paths count from zero: the Dragon entry comes second and is reported
    // as [1]. The reference rows fail because the other files are empty, so no weapon 99 or
    // strategy 5 exists. The two large numbers fail differently: 1e400 exceeds a double (about
    // 1.8e308) and is refused while parsing, whereas 1e39 fits a double but exceeds a float (about
    // 3.4e38).
    const Case cases[] = {
        {"wrong type", "WeaponPresetCollection", R"({"_weaponPreset": [{"price": {"softPrice": "cheap"}}]})", nullptr,
         "presets/WeaponPresetCollection.json: member '_weaponPreset[0].price.softPrice': expected an integer, got string"},
        {"unknown kind", "UnitPresetCollection", R"({"_unitPresets": [{}, {"kind": "Dragon"}]})", nullptr,
         "presets/UnitPresetCollection.json: member '_unitPresets[1].kind': unknown unit preset kind 'Dragon'"},
        {"weapon reference", "UnitPresetCollection", R"({"_unitPresets": [{"kind": "EnemyUnitPreset", "_weaponPreset": 99}]})",
         nullptr, "presets/UnitPresetCollection.json: member '_unitPresets[0]._weaponPreset': no weapon preset with id 99"},
        {"strategy reference", "UnitPresetCollection", R"({"_unitPresets": [{}, {}, {"_strategyPreset": [5]}]})", nullptr,
         "presets/UnitPresetCollection.json: member '_unitPresets[2]._strategyPreset[0]': no strategy preset with id 5"},
        {"not an object", "DifficultyCollection", "[]", nullptr,
         "presets/DifficultyCollection.json: expected an object, got array"},
        {"not JSON", "CompanyLevelCollection", "{", nullptr, "presets/CompanyLevelCollection.json: parse error"},
        {"a number beyond a double", "WeaponPresetCollection", R"({"_weaponPreset": [{"price": {"softPrice": 1e400}}]})",
         nullptr, "presets/WeaponPresetCollection.json: member '_weaponPreset[0].price.softPrice': number overflow"},
        {"a number beyond a float", "DifficultyCollection", R"({"difficultyPresets": [{"timeToKill": 1e39}]})",
         nullptr, "presets/DifficultyCollection.json: member 'difficultyPresets[0].timeToKill': 1e+39 is out of range"},
        {"missing file", nullptr, nullptr, "AdsSettings", "presets/AdsSettings.json: file not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back what the previous case spoiled or deleted. Otherwise the bad weapon file of
        // the first row would still be there for the unit rows, and its error could hide theirs.
        for (const char* asset : kAssets) Write(asset, "{}");
        if (c.asset) Write(c.asset, c.text);
        // Has to come after the loop above, which would create the file again.
        if (c.fileToBreak) fs::remove(root_ / "presets" / (std::string(c.fileToBreak) + ".json"));
        EXPECT_THAT(LoadError(), HasSubstr(c.expected));
    }
}

TEST_F(PresetLoadingTest, UnitKindsComeFromTheKindMemberAndReferencesResolve) {
    // Ids 1 and 17 sit in two separate lists, yet the units below refer to both through the same
    // _weaponPreset member.
    Write("WeaponPresetCollection", R"({"_weaponPreset": [{"uniqueWeaponType": 1}],
                                        "_enemyWeaponPreset": [{"uniqueWeaponType": 17}]})");
    Write("StrategyPresetCollection", R"({"_strategyPreset": [{"id": 4, "Strategies": [{"type": 1, "duration": 2}]}]})");
    // The order matters: the checks address the units as u[0] to u[6]. The first entry has no
    // "kind" and must come out as a plain UnitPreset.
    Write("UnitPresetCollection", R"({"_unitPresets": [
        {"_typeUnit": 4},
        {"kind": "PlayerUnitPreset", "_timeCoverAnimation": 0.4, "_footstepClip": "step", "_weaponPreset": 1},
        {"kind": "BossUnitPreset", "_healthSecondPhase": 900, "_attacksInFirstPhase": 2, "_rocketPrefab": "r",
         "_strategyPreset": [4, 4, 4, 4]},
        {"kind": "KamikazeUnitPreset", "_bombPreset": "bomb"},
        {"kind": "RocketUnitPreset", "_rocketPrefab": "rocket", "_weaponPreset": 17},
        {"kind": "MolotovUnitPreset", "_skillPreset": {"_power": 30, "_prefab": "p"}},
        {"kind": "EnemyUnitPreset", "_headShotParticlePrefab": "hs"}]})");
    const PresetLibrary lib = Load();
    const auto& u = lib.unitPresetCollection->GetPresets();
    // Stops here on a wrong count, since the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(u.size(), 7u);
    EXPECT_EQ(u[0]->Kind(), "UnitPreset");
    EXPECT_EQ(u[0]->TypeUnit(), TypeUnit::Ally);
    EXPECT_EQ(u[0]->Speed(), 3);  // defaults kept
    EXPECT_EQ(u[0]->DistanceToChangePoint(), 0.5f);

    // The cast proves the class of the object that was built, which a matching kind string alone
    // would not.
    const auto* player = dynamic_cast<const PlayerUnitPreset*>(u[1].get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->TimeCoverAnimation(), 0.4f);
    EXPECT_EQ(player->FootstepClip(), "step");
    // Compares pointers, so the unit must refer to the collection's own object and not to a copy
    // with the same id.
    EXPECT_EQ(player->WeaponPreset(), lib.weaponPresetCollection->GetPresetWithId(1));

    const auto* boss = dynamic_cast<const BossUnitPreset*>(u[2].get());
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->HealthSecondPhase(), 900);
    EXPECT_EQ(boss->AttacksInFirstPhase(), 2);
    EXPECT_EQ(boss->RocketPrefab(), "r");
    // The same id given four times yields four entries; repeats are not merged.
    ASSERT_EQ(boss->StrategyPreset().size(), 4u);
    EXPECT_EQ(boss->StrategyPreset()[3], lib.strategyPresetCollection->GetPreset(4));

    ASSERT_NE(dynamic_cast<const KamikazeUnitPreset*>(u[3].get()), nullptr);
    EXPECT_EQ(dynamic_cast<const KamikazeUnitPreset&>(*u[3]).BombPreset(), "bomb");
    ASSERT_NE(dynamic_cast<const RocketUnitPreset*>(u[4].get()), nullptr);
    EXPECT_EQ(u[4]->WeaponPreset()->id(), 17);  // an enemy-only gun
    const auto* molotov = dynamic_cast<const MolotovUnitPreset*>(u[5].get());
    ASSERT_NE(molotov, nullptr);
    ASSERT_NE(molotov->SkillPreset(), nullptr);
    EXPECT_EQ(molotov->SkillPreset()->Power(), 30);
    EXPECT_EQ(molotov->SkillPreset()->Prefab(), "p");
    const auto* enemy = dynamic_cast<const EnemyUnitPreset*>(u[6].get());
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->HeadShotParticlePrefab(), "hs");
    EXPECT_EQ(u[6]->WeaponPreset(), nullptr);  // id 0: no weapon
}

TEST_F(PresetLoadingTest, TheAdsAppKeyComesFromTheFileUnlessTheEnvironmentSetsIt) {
    Write("AdsSdkSettings", R"({"appKey": "key-from-file", "interCd": 30, "testMode": true})");
    ::unsetenv(AdsSdkSettings::kAppKeyEnvironmentVariable);
    EXPECT_EQ(Load().adsSdkSettings->appKey, "key-from-file");

    ::setenv(AdsSdkSettings::kAppKeyEnvironmentVariable, "key-from-env", 1);
    // Loaded while the variable is set and inspected after it is cleared, so the key must have
    // been taken during the load.
    const PresetLibrary lib = Load();
    ::unsetenv(AdsSdkSettings::kAppKeyEnvironmentVariable);
    EXPECT_EQ(lib.adsSdkSettings->appKey, "key-from-env");
    // The environment replaces the key alone; the other members still come from the file.
    EXPECT_EQ(lib.adsSdkSettings->interCd, 30);
    EXPECT_TRUE(lib.adsSdkSettings->testMode);

    ::setenv(AdsSdkSettings::kAppKeyEnvironmentVariable, "", 1);
    EXPECT_EQ(Load().adsSdkSettings->appKey, "key-from-file");
    ::unsetenv(AdsSdkSettings::kAppKeyEnvironmentVariable);

    // Both keys begin with "key-from", so one search shows that neither reached the log.
    for (const auto& line : log_.lines()) {
        EXPECT_THAT(line.text, ::testing::Not(HasSubstr("key-from")));
    }
}

// Records read directly: member order does not matter and a missing list reads as empty.
TEST(PresetReaderTest, MembersInAnyOrderAndMissingListsAreEmpty) {
    const auto forward = nlohmann::json::parse(R"({"jsonName": "level4", "power": 40, "environment": "env",
        "levelType": 2, "rewardItems": [{"Id": 4, "Count": 250}], "difficultyType": 3})");
    const auto backward = nlohmann::json::parse(R"({"difficultyType": 3, "rewardItems": [{"Count": 250, "Id": 4}],
        "levelType": 2, "environment": "env", "power": 40, "jsonName": "level4"})");
    CompanyLevelCollection::Level a, b;
    ReadPreset(forward, a);
    ReadPreset(backward, b);
    for (const auto* level : {&a, &b}) {
        EXPECT_EQ(level->jsonName, "level4");
        EXPECT_EQ(level->power, 40);
        EXPECT_EQ(level->environment, "env");
        EXPECT_EQ(level->levelType, CompanyLevelCollection::LevelType::Farm);
        EXPECT_EQ(level->difficultyType, DifficultyType::Medium);
        ASSERT_EQ(level->rewardItems.size(), 1u);
        EXPECT_EQ(level->rewardItems[0].Id, ItemIds::SoftCurrency);
        EXPECT_EQ(level->rewardItems[0].Count, 250);
    }

    // Reads a second time into an object that is already full. Power goes from 40 to 7 and the
    // name stays, but the absent reward list becomes empty and loses its one entry.
    ReadPreset(nlohmann::json::parse(R"({"power": 7})"), a);
    EXPECT_EQ(a.power, 7);
    EXPECT_EQ(a.jsonName, "level4");  // a missing member keeps its value
    EXPECT_TRUE(a.rewardItems.empty());

    CraftRecipe recipe;
    ReadPreset(nlohmann::json::parse(R"({"_resultItem": 7})"), recipe);
    // The JSON gives no count, so the recipe's default of 1 remains.
    EXPECT_EQ(recipe.ResultCount(), 1);
    EXPECT_TRUE(recipe.RequiredItems().empty());

    WeaponPresetSO weapon;
    // Names just one axis of the rotation, and nests a list inside a list to show that reading
    // goes down through both levels.
    ReadPreset(nlohmann::json::parse(R"({"previewModelRotation": {"y": 90}, "weaponUpgradesPresets": [
        {"typeUpgrade": 4, "levelValues": [{"value": 2.5, "softPrice": 3}]}]})"),
               weapon);
    EXPECT_EQ(weapon.previewModelRotation.y, 90);
    ASSERT_EQ(weapon.weaponUpgradesPresets.size(), 1u);
    EXPECT_EQ(weapon.weaponUpgradesPresets[0]->typeUpgrade, UpgradeType::ReloadTime);
    EXPECT_EQ(weapon.weaponUpgradesPresets[0]->levelValues[0].value, 2.5f);
    EXPECT_EQ(weapon.weaponUpgradesPresets[0]->levelValues[0].softPrice, 3);
}

}  // namespace
