/*
 * Builds the gun templates from one table that gives each gun's class, fire mode, reserve and
 * barrel length. Looking up a name yields a row, and the template's builder keeps a copy of that
 * row. When the builder runs it derives the rest from it: the model's size, the muzzle position,
 * the hand poses and the sounds. Changing a gun therefore means changing its row, while a new gun
 * also needs its name in the template list that registration walks.
 */
#include "game/scenes/WeaponPrefabs.h"

#include <array>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Shape.h"
#include "engine/core/Transform.h"
#include "game/presets/TemplateNames.h"
#include "game/shooter/InteractiveWeapon.h"

namespace {

using engine::Vector3;
using Mode = InteractiveWeapon::WeaponMode;
using Class = InteractiveWeaponType;

// The name is the lookup key and must match the template name exactly. It is a view, so it has to
// refer to text that outlives the table, as the literals below do.
struct Gun {
    std::string_view name;
    Class type;
    Mode mode;
    int reserve;          // rounds carried besides the magazine; nothing refills them in a level
    float barrelLength;   // the model's length, muzzle at its front end
};

// Reserves last a long level at the first upgrade levels: about twenty-four magazines.
constexpr std::array kGuns{
    Gun{"Gun_Revolver", Class::PISTOL, Mode::SEMI, 144, 0.30f},
    Gun{"Gun_Pistol_H", Class::PISTOL, Mode::SEMI, 240, 0.25f},
    Gun{"Gun_SK_WEP_Mini14", Class::RIFLE, Mode::SEMI, 360, 0.95f},
    Gun{"Gun_L80A4", Class::RIFLE, Mode::AUTO, 600, 0.80f},
    Gun{"Gun_Tompson", Class::RIFLE, Mode::AUTO, 720, 0.85f},
    Gun{"Gun_ShotGun_B", Class::SHOTGUN, Mode::SEMI, 144, 0.90f},
    Gun{"Gun_ShotGun_F", Class::SHOTGUN, Mode::SEMI, 168, 0.95f},
    Gun{"Gun_ShotGun_D", Class::SHOTGUN, Mode::AUTO, 192, 0.85f},
    Gun{"Gun_Rifle_7", Class::RIFLE, Mode::SEMI, 480, 1.00f},
    Gun{"Gun_SMG_J", Class::RIFLE, Mode::AUTO, 840, 0.55f},
    Gun{"Gun_SMG_I", Class::RIFLE, Mode::AUTO, 960, 0.55f},
    Gun{"Gun_AK47", Class::RIFLE, Mode::AUTO, 720, 0.90f},
    Gun{"Gun_Vandal", Class::RIFLE, Mode::AUTO, 720, 0.90f},
    Gun{"Gun_FAMAS", Class::RIFLE, Mode::BURST, 720, 0.75f},
    Gun{"Gun_Rifle_9_Simple", Class::RIFLE, Mode::SEMI, 480, 1.05f},
    Gun{"Gun_AWP", Class::SNIPER, Mode::SEMI, 60, 1.20f},
    Gun{"Gun_RocketLauncher", Class::ROCKETLAUNCHER, Mode::SEMI, 12, 1.10f},
};

// The returned pointer leads into the constant table, so it stays valid for the whole run. Names
// are compared exactly, including case.
const Gun* Find(std::string_view name) {
    for (const Gun& g : kGuns)
        if (g.name == name) return &g;
    return nullptr;
}

// Without a running audio system the clip is null, so guns can still be built. The lookup happens
// when a gun is built, not when its template is registered.
engine::AudioClipPtr Clip(const char* name) {
    engine::AudioSystem* audio = engine::AudioSystem::TryCurrent();
    return audio ? audio->GetClip(name) : nullptr;
}

// Any class not listed, RIFLE included, sounds like a rifle.
const char* ShotClip(Class type) {
    switch (type) {
        case Class::PISTOL: return "Shot_Pistol";
        case Class::SHOTGUN: return "Shot_Shotgun";
        case Class::SNIPER: return "Shot_Sniper";
        case Class::ROCKETLAUNCHER: return "Shot_Rocket";
        default: return "Shot_Rifle";
    }
}

// Snipers share the shotgun's reload. The rocket launcher has no case of its own and gets the
// rifle's.
const char* ReloadClip(Class type) {
    switch (type) {
        case Class::PISTOL: return "Reload_Pistol";
        case Class::SHOTGUN:
        case Class::SNIPER: return "Reload_Shotgun";
        default: return "Reload_Rifle";
    }
}

void BuildGun(engine::GameObject& root, const Gun& gun) {
    // Created before the muzzle so that it is the first child, the one the pick-up collider is
    // sized from.
    auto& model = engine::GameObject::Create("Model", &root.transform());
    const bool handGun = gun.type == Class::PISTOL;
    engine::Shape shape;
    shape.kind = engine::Shape::Kind::Box;
    shape.size = {0.06f, handGun ? 0.14f : 0.18f, gun.barrelLength};
    shape.color = engine::Color(0.15f, 0.15f, 0.17f);
    // Drops the four characters of "Gun_", leaving for example "AK47". A name shorter than four
    // characters would make substr throw, so keep the prefix on each row.
    shape.label = std::string(gun.name.substr(4));
    model.shape = shape;
    // A box is centred on its object, so moving it forward by half its length puts the back end at
    // the root. With a 0.90 barrel the centre is at 0.45 and the front at 0.90, where the muzzle
    // goes.
    model.transform().SetLocalPosition({0.0f, 0.0f, gun.barrelLength * 0.5f});

    auto& muzzle = engine::GameObject::Create("muzzle", &root.transform());
    muzzle.transform().SetLocalPosition({0.0f, 0.03f, gun.barrelLength});

    auto& w = root.AddComponent<InteractiveWeapon>();
    w.type = gun.type;
    w.mode = gun.mode;
    w.totalBullets = gun.reserve;
    w.sprite = "Icon_Ammo";
    // The static shooting pose: the gun sits in the holder and points where the player faces.
    w.rightHandPosition = Vector3::zero;
    w.relativeRotation = Vector3::zero;
    // The support hand on the fore-grip and the elbow below it; lowered while running and reloading.
    const float grip = gun.barrelLength * (handGun ? 0.3f : 0.55f);
    // The grip scales with the barrel: 0.90 * 0.55 = 0.495 for the AK47, 0.25 * 0.3 = 0.075 for
    // Pistol_H. Running draws the hand back to 80 percent of that and reloading to 50 percent, so
    // the AK47's hand moves to about 0.40 and 0.25.
    w.shootRig = {{-0.02f, -0.03f, grip}, {0, 0, 90}, {-0.2f, -0.25f, 0.0f}, Vector3::zero};
    // Cover and enemy poses are copies, so a later change to shootRig on the component does not
    // reach them.
    w.coverRig = w.shootRig;
    w.runRig = {{-0.02f, -0.06f, grip * 0.8f}, {0, 0, 90}, {-0.2f, -0.35f, 0.0f}, Vector3::zero};
    w.reloadRig = {{-0.05f, -0.12f, grip * 0.5f}, {30, 0, 90}, {-0.2f, -0.35f, -0.05f}, Vector3::zero};
    w.enemyRig = w.shootRig;
    w.shotSound = Clip(ShotClip(gun.type));
    w.reloadSound = Clip(ReloadClip(gun.type));
    w.pickSound = Clip("Weapon_Pick");
    w.dropSound = Clip("Weapon_Drop");
    w.noBulletSound = Clip("Weapon_Empty");
}

}  // namespace

InteractiveWeaponType weapon_prefabs::ClassOf(std::string_view gunName) {
    const Gun* g = Find(gunName);
    return g ? g->type : InteractiveWeaponType::NONE;
}

engine::Prefab weapon_prefabs::MakeGunPrefab(std::string_view gunName) {
    const Gun* g = Find(gunName);
    // An unknown name still gives a template with that name, but one with no builder.
    if (!g) return engine::Prefab{std::string(gunName), nullptr};
    // The row is captured by value, so the builder does not depend on the lookup pointer.
    return engine::Prefab{std::string(gunName), [gun = *g](engine::GameObject& root) { BuildGun(root, gun); }};
}

void RegisterWeaponPrefabs(engine::PrefabRegistry& registry) {
    for (const TemplateName& t : template_names::kGuns) registry.Register(weapon_prefabs::MakeGunPrefab(t.name));
}
