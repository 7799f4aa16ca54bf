/*
 * Holds the gun templates against the preset data they are paired with. The presets are loaded
 * from the source tree's data folder, and each one's template is looked up by name, instantiated
 * and compared with it in class, rig poses, model and muzzle. A preset naming an unregistered
 * template stops the test, and the trace shows which one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/data/DataFolder.h"
#include "game/presets/PresetLibrary.h"
#include "game/presets/TemplateNames.h"
#include "game/scenes/WeaponPrefabs.h"
#include "game/shooter/InteractiveWeapon.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Climbs from the source file's path through scenes, game and tests to the root, so moving this
// file to another depth means changing the number of steps.
fs::path SourceDataFolder() { return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "data"; }

class WeaponPrefabsTest : public EngineTest {};

// The weapon class the template gives must be the one the shop's preset promises: the slot, the pose
// and the shotgun spread all follow it.
TEST_F(WeaponPrefabsTest, EveryPresetsGunTemplateCarriesItsClassAModelAndAMuzzleInFront) {
    engine::PrefabRegistry registry;
    RegisterWeaponPrefabs(registry);
    // Equal sizes catch a gun name added on one side only.
    EXPECT_EQ(registry.size(), template_names::kGuns.size());
    engine::DataFolder folder(Engine().time(), Engine().scheduler(), SourceDataFolder());
    const PresetLibrary lib = PresetLibrary::Load(folder);
    auto all = lib.weaponPresetCollection->WeaponPresets();
    // The list is a copy, so adding the enemies' presets to it leaves the library as loaded.
    for (const auto& p : lib.weaponPresetCollection->_enemyWeaponPreset) all.push_back(p);
    for (const auto& preset : all) {
        SCOPED_TRACE(preset->gunPrefab);
        const engine::Prefab* prefab = registry.Find(preset->gunPrefab);
        ASSERT_NE(prefab, nullptr);
        engine::GameObject& gun = engine::Instantiate(*prefab);
        auto* w = gun.GetComponent<InteractiveWeapon>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->type, preset->weaponType);
        EXPECT_GT(w->totalBullets, 0);
        // The rigs holding it read authored poses, not empty ones.
        EXPECT_NE(WeaponRig::GetRig(*w, WeaponRig::kShootRig), WeaponRig::RigPreset{});
        // A reload pose equal to the shooting pose would leave the hands still during a reload.
        EXPECT_NE(WeaponRig::GetRig(*w, WeaponRig::kReloadRig), WeaponRig::GetRig(*w, WeaponRig::kShootRig));
        ASSERT_GT(gun.transform().childCount(), 0);
        EXPECT_TRUE(gun.transform().GetChild(0)->gameObject().shape.has_value());
        engine::Transform* muzzle = gun.transform().Find("muzzle");
        ASSERT_NE(muzzle, nullptr);
        // Positive z in the gun's own space is forward of its origin.
        EXPECT_GT(muzzle->localPosition().z, 0.0f);
    }
    // A name without a class answers NONE, so callers can test for it.
    EXPECT_EQ(weapon_prefabs::ClassOf("Gun_Nothing"), InteractiveWeaponType::NONE);
}

}  // namespace
