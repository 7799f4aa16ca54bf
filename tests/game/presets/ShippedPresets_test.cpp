/*
 * Loads the data folder of the source tree and holds it to the rules of ValidatePresets, plus some
 * facts that are checked directly. One test demands that the untouched data draws no complaint;
 * another damages a freshly loaded library in one way per case and looks for the matching
 * complaint, which shows that the validator's silence means something. The damage is done to
 * objects in memory, so the files stay as they are. Template names are checked against the raw
 * text of the files instead of the loaded objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/DataFolder.h"
#include "game/presets/PresetLibrary.h"
#include "game/presets/TemplateNames.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// The source tree's data folder: this file is tests/game/presets/ShippedPresets_test.cpp, compiled by
// absolute path, so the folder does not depend on where the test binary runs from.
fs::path SourceDataFolder() { return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "data"; }

class ShippedPresetsTest : public EngineTest {
protected:
    // Reads from disk on each call and hands the caller a library of its own, which it may change
    // freely.
    PresetLibrary LoadShipped() {
        engine::DataFolder folder(Engine().time(), Engine().scheduler(), SourceDataFolder());
        return PresetLibrary::Load(folder);
    }
};

TEST_F(ShippedPresetsTest, LoadAndKeepEveryInvariant) {
    const PresetLibrary lib = LoadShipped();
    // Matching the list against IsEmpty prints the complaints themselves on failure, so the broken
    // rule can be read from the test output.
    EXPECT_THAT(ValidatePresets(lib), ::testing::IsEmpty());

    // What the rest of the game leans on without a check of its own.
    EXPECT_EQ(lib.companyLevelCollection->Count(), 31);
    EXPECT_EQ(lib.farmLevelCollection->Count(), 32);
    // Depends on file order: front() is the entry at position 0, which has id 1.
    EXPECT_EQ(lib.weaponPresetCollection->WeaponPresets().front()->uniqueWeaponType, WeaponType::Revolver);
    // The type value alone is not enough: a plain UnitPreset may also carry TypeUnit::Player, and
    // this cast would then give null.
    EXPECT_NE(dynamic_cast<PlayerUnitPreset*>(lib.unitPresetCollection->GetPreset(TypeUnit::Player).get()), nullptr);
    EXPECT_EQ(lib.adsSettings->minLevelToShowInter, 2);
    // Asks only for some key, not a particular one, because the environment may replace the one in
    // the file.
    EXPECT_FALSE(lib.adsSdkSettings->appKey.empty());
    // Each unit preset carries its asset name, which the pool's messages print.
    for (const auto& preset : lib.unitPresetCollection->_unitPresets) EXPECT_FALSE(preset->name.empty());
}

TEST_F(ShippedPresetsTest, TemplateNamesAreUniqueAndEachIsUsed) {
    // A listed name nothing uses is a template the builders would make for nothing.
    std::vector<std::string> names;
    ForEachTemplateName([&](const TemplateName& t) { names.emplace_back(t.name); });
    auto sorted = names;
    // adjacent_find compares neighbours, so equal names must first be brought together. Sorting a
    // copy leaves names in the order they were listed.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a name is listed twice";

    // The text of the seven files joined together; a name counts as used if it occurs in at least
    // one of them.
    std::string all;
    for (const char* asset : {"WeaponPresetCollection", "UnitPresetCollection", "CompanyLevelCollection", "FarmCollection",
                              "ParticleCollection", "InteractiveObjectCollection", "ItemCollection"}) {
        engine::DataFolder folder(Engine().time(), Engine().scheduler(), SourceDataFolder());
        all += folder.ReadText(PresetLibrary::FileName(asset)).text;
    }
    // The quotes belong to the search text. Without them a listed "View_A" would count as used
    // when the files hold just "View_AB".
    for (const auto& name : names) EXPECT_THAT(all, HasSubstr('"' + name + '"')) << name << " is listed but unused";
}

// Each case breaks one rule of the shipped data; the validator must name the file, the entry and the fault.
TEST_F(ShippedPresetsTest, ValidatorReportsEachBrokenRule) {
    struct Case {
        const char* name;
        // Changes the library after it has been read, so the fault meets the validator and not the
        // JSON reader.
        std::function<void(PresetLibrary&)> breakIt;
        const char* expected;
    };
    // The rows lean on the order of the shipped data. Each pop_back works because the wanted entry
    // is last, such as VeryHard among the grades or the lone Sniper among the weapons, so
    // reordering a file means adapting its rows. Positions in the messages count from zero while
    // weapon ids and campaign levels count from one: _weaponPreset[3] is id 4, and levels[4] is
    // campaign level 5. Swapping weapons 1 and 2 puts id 3 at position 1.
    const Case cases[] = {
        {"missing grade",
         [](PresetLibrary& l) { l.difficultyCollection->difficultyPresets.pop_back(); },
         "presets/DifficultyCollection.json: difficultyPresets: no preset for VeryHard"},
        {"grades out of order",
         [](PresetLibrary& l) { l.difficultyCollection->difficultyPresets[0]->incomingDamageCoef = 5; },
         "presets/DifficultyCollection.json: EasyPlus after Easy: incomingDamageCoef does not rise toward VeryHard"},
        {"fire rate 0",
         [](PresetLibrary& l) { l.weaponPresetCollection->_weaponPreset[3]->weaponUpgradesPresets[1]->levelValues[0].value = 0; },
         "presets/WeaponPresetCollection.json: _weaponPreset[3] (id 4 L80A4).weaponUpgradesPresets[1]: FireRate level 1 has value 0"},
        {"weapons out of id order",
         [](PresetLibrary& l) { std::swap(l.weaponPresetCollection->_weaponPreset[1], l.weaponPresetCollection->_weaponPreset[2]); },
         "_weaponPreset[1] (id 3 SK_WEP_Mini14): id 3 at position 1"},
        {"no sniper weapon",
         [](PresetLibrary& l) { l.weaponPresetCollection->_weaponPreset.pop_back(); },
         "_weaponPreset: no Sniper weapon"},
        {"missing stat",
         [](PresetLibrary& l) { l.weaponPresetCollection->_weaponPreset[0]->weaponUpgradesPresets.pop_back(); },
         "_weaponPreset[0] (id 1 Revolver): no BulletCountPerShot upgrade"},
        {"boss with three queues",
         [](PresetLibrary& l) { l.unitPresetCollection->GetPresetID(2)->_strategyPreset.pop_back(); },
         "presets/UnitPresetCollection.json: _unitPresets[2] (FlyBoss): 3 strategy presets"},
        {"unknown template",
         [](PresetLibrary& l) { l.unitPresetCollection->GetPresetID(3)->_viewPrefab = "UnitView_Nobody"; },
         "_unitPresets[3] (TerroristAK47): _viewPrefab 'UnitView_Nobody' is not a registered UnitView name"},
        {"no player preset",
         [](PresetLibrary& l) { l.unitPresetCollection->_unitPresets.erase(l.unitPresetCollection->_unitPresets.begin()); },
         "_unitPresets: no preset for unit model Player"},
        {"player of the wrong kind",
         [](PresetLibrary& l) {
             // A reference to the slot in the list, so the assignment below replaces the entry
             // itself and not a local pointer.
             auto& first = l.unitPresetCollection->_unitPresets[0];
             // Copies just the UnitPreset part of the player. All base members, the type Player
             // among them, keep their values while the object's class changes, so the class is the
             // one thing left to complain about. The copy is complete before the assignment lets
             // go of the original.
             first = std::make_shared<UnitPreset>(static_cast<const UnitPreset&>(*first));
         },
         "_unitPresets: the first preset of type Player is not a PlayerUnitPreset"},
        {"kamikaze without a bomb",
         [](PresetLibrary& l) {
             // static_cast does no check at run time, so the entry at position 14 has to be a
             // KamikazeUnitPreset. Moving that unit in the file means changing the index here and
             // in the expected text.
             static_cast<KamikazeUnitPreset&>(*l.unitPresetCollection->GetPresetID(14))._bombPreset.clear();
         },
         "_unitPresets[14] (Kamikaze): _bombPreset is empty (expected a Bomb name)"},
        {"rocket shot on a rifleman",
         [](PresetLibrary& l) { l.unitPresetCollection->GetPresetID(3)->_strategyPreset.push_back(
                                    l.strategyPresetCollection->GetPreset(7)); },
         "_unitPresets[3] (TerroristAK47): RocketShot rows belong to RocketUnitPreset units"},
        {"zero duration",
         [](PresetLibrary& l) { l.strategyPresetCollection->_strategyPreset[0]->Strategies[2].duration = 0; },
         "presets/StrategyPresetCollection.json: _strategyPreset[0] (id 1).Strategies[2] (Shoot): duration 0"},
        {"no soft reward",
         [](PresetLibrary& l) { l.companyLevelCollection->levels[4].rewardItems.clear(); },
         "presets/CompanyLevelCollection.json: levels[4] (campaign level 5): rewardItems has no SoftCurrency entry"},
        {"too few campaign entries",
         [](PresetLibrary& l) { l.companyLevelCollection->levels.pop_back(); },
         "presets/CompanyLevelCollection.json: levels: 30 entries; the campaign needs 31"},
        {"too few farm levels",
         [](PresetLibrary& l) { l.farmLevelCollection->levels.pop_back(); },
         "presets/FarmLevelCollection.json: levels: 31 entries; 32 are needed"},
        {"boss fight among the first levels",
         [](PresetLibrary& l) { l.companyLevelCollection->levels[5].levelType = CompanyLevelCollection::LevelType::BossFight; },
         "levels[5] (campaign level 6): a BossFight entry; the first seven levels are ShootOut"},
        {"currency in a pattern",
         [](PresetLibrary& l) { l.rewardCollection->patterns[3].rewardItems.push_back(ItemCount(ItemIds::HardCurrency, 5)); },
         "presets/RewardCollection.json: patterns[3]: pays HardCurrency as an item"},
        {"item without an asset",
         [](PresetLibrary& l) { std::erase_if(l.itemCollection->_items, [](const auto& i) { return i->id == ItemIds::Tool; }); },
         "presets/ItemCollection.json: _items: no item for Tool"},
        {"no barrel",
         [](PresetLibrary& l) { l.interactiveObjectCollection->interactiveObjects.clear(); },
         "presets/InteractiveObjectCollection.json: interactiveObjects: no ExplosiveBarrel"},
        {"no app key",
         [](PresetLibrary& l) { l.adsSdkSettings->appKey.clear(); },
         "presets/AdsSdkSettings.json: appKey: empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh load per case, because breakIt alters the library. With a shared one the damage
        // would add up: after the row that drops a campaign entry, each later case would also
        // report 30 entries.
        PresetLibrary lib = LoadShipped();
        c.breakIt(lib);
        // One change can cause several complaints, as the swap leaves two weapons out of place, so
        // the expected text needs to be in one of them and the rest are ignored.
        EXPECT_THAT(ValidatePresets(lib), ::testing::Contains(HasSubstr(c.expected)));
    }
}

}  // namespace
