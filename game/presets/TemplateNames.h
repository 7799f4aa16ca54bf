#pragma once

// Every template (prefab), sprite and audio clip name that the shipped presets name. The prefab
// builders register exactly these; the preset validator refuses a name that is not listed here.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/enums/EnumNames.h"

enum class TemplateKind : int32_t {
    UnitView,           // a unit's view (UnitView / EnemyUnitView / SniperUnitView / FlyBossUnitView)
    Gun,                // a gun model with its weapon component
    Environment,        // a level's scenery
    Effect,             // muzzle flash, shot trace, sparks, bullet hole, hit effects
    Rocket,             // a rocket (GrenadeFlyBoss)
    Bomb,               // a kamikaze's bomb (ExplodingBarrel)
    InteractiveObject,  // a level object (the explosive barrel)
    Projectile,         // a thrown grenade (GrenadeProjectile)
    Sprite,             // an interface picture (item and upgrade icons)
    AudioClip,
};

template <>
struct EnumTable<TemplateKind> {
    static constexpr std::array entries{
        EnumEntry<TemplateKind>{TemplateKind::UnitView, "UnitView"},
        EnumEntry<TemplateKind>{TemplateKind::Gun, "Gun"},
        EnumEntry<TemplateKind>{TemplateKind::Environment, "Environment"},
        EnumEntry<TemplateKind>{TemplateKind::Effect, "Effect"},
        EnumEntry<TemplateKind>{TemplateKind::Rocket, "Rocket"},
        EnumEntry<TemplateKind>{TemplateKind::Bomb, "Bomb"},
        EnumEntry<TemplateKind>{TemplateKind::InteractiveObject, "InteractiveObject"},
        EnumEntry<TemplateKind>{TemplateKind::Projectile, "Projectile"},
        EnumEntry<TemplateKind>{TemplateKind::Sprite, "Sprite"},
        EnumEntry<TemplateKind>{TemplateKind::AudioClip, "AudioClip"},
    };
};

struct TemplateName {
    TemplateKind kind;
    std::string_view name;
};

namespace template_names {

using K = TemplateKind;

// Unit views, one per unit model ("UnitView_" + the UniqueTypeUnit name).
inline constexpr std::array kUnitViews{
    TemplateName{K::UnitView, "UnitView_Player"},
    TemplateName{K::UnitView, "UnitView_Ally"},
    TemplateName{K::UnitView, "UnitView_FlyBoss"},
    TemplateName{K::UnitView, "UnitView_TerroristAK47"},
    TemplateName{K::UnitView, "UnitView_TerroristSG"},
    TemplateName{K::UnitView, "UnitView_TerroristPistol"},
    TemplateName{K::UnitView, "UnitView_TerroristBomber"},
    TemplateName{K::UnitView, "UnitView_TerroristSniper"},  // a sniper view with a laser
    TemplateName{K::UnitView, "UnitView_FarmTerroristAK47"},
    TemplateName{K::UnitView, "UnitView_TerroristSG_Farm"},
    TemplateName{K::UnitView, "UnitView_TerroristShotgun"},
    TemplateName{K::UnitView, "UnitView_TerroristPowerPistol"},
    TemplateName{K::UnitView, "UnitView_TerroristAR"},
    TemplateName{K::UnitView, "UnitView_TerroristPowerSG"},
    TemplateName{K::UnitView, "UnitView_Kamikaze"},
    TemplateName{K::UnitView, "UnitView_TerroristRocket"},
    TemplateName{K::UnitView, "UnitView_FlyBoss2"},
    TemplateName{K::UnitView, "UnitView_StudyAK47"},
    TemplateName{K::UnitView, "UnitView_KamikazeTutor"},
};

// Gun models, one per weapon ("Gun_" + the WeaponType name).
inline constexpr std::array kGuns{
    TemplateName{K::Gun, "Gun_Revolver"},       TemplateName{K::Gun, "Gun_Pistol_H"},
    TemplateName{K::Gun, "Gun_SK_WEP_Mini14"},  TemplateName{K::Gun, "Gun_L80A4"},
    TemplateName{K::Gun, "Gun_Tompson"},        TemplateName{K::Gun, "Gun_ShotGun_B"},
    TemplateName{K::Gun, "Gun_ShotGun_F"},      TemplateName{K::Gun, "Gun_ShotGun_D"},
    TemplateName{K::Gun, "Gun_Rifle_7"},        TemplateName{K::Gun, "Gun_SMG_J"},
    TemplateName{K::Gun, "Gun_SMG_I"},          TemplateName{K::Gun, "Gun_AK47"},
    TemplateName{K::Gun, "Gun_Vandal"},         TemplateName{K::Gun, "Gun_FAMAS"},
    TemplateName{K::Gun, "Gun_Rifle_9_Simple"}, TemplateName{K::Gun, "Gun_AWP"},
    TemplateName{K::Gun, "Gun_RocketLauncher"},
};

inline constexpr std::array kEnvironments{
    TemplateName{K::Environment, "Environment_Street"},
    TemplateName{K::Environment, "Environment_Warehouse"},
    TemplateName{K::Environment, "Environment_Docks"},
    TemplateName{K::Environment, "Environment_Desert"},
    TemplateName{K::Environment, "Environment_Rooftops"},
    TemplateName{K::Environment, "Environment_BossArena"},     // every boss fight plays here
    TemplateName{K::Environment, "Environment_SniperValley"},  // sniper missions and farm maps
    TemplateName{K::Environment, "Environment_SniperHarbor"},
};

inline constexpr std::array kOthers{
    TemplateName{K::Effect, "Effect_MuzzleFlash"},
    TemplateName{K::Effect, "Effect_ShotTrace"},
    TemplateName{K::Effect, "Effect_Sparks"},
    TemplateName{K::Effect, "Effect_BulletHole"},
    TemplateName{K::Effect, "Effect_Damage"},    // pooled hit effect (ParticleCollection DamageEffect)
    TemplateName{K::Effect, "Effect_HeadShot"},  // pooled head-shot effect (HeadShotEffect)
    TemplateName{K::Rocket, "Rocket_FlyBoss"},
    TemplateName{K::Rocket, "Rocket_Terrorist"},
    TemplateName{K::Bomb, "Bomb_Kamikaze"},
    TemplateName{K::InteractiveObject, "InteractiveObject_ExplosiveBarrel"},
    TemplateName{K::Projectile, "Projectile_Molotov"},
    TemplateName{K::Sprite, "Icon_Ammo"},
    TemplateName{K::Sprite, "Icon_Microchip"},
    TemplateName{K::Sprite, "Icon_Tool"},
    TemplateName{K::Sprite, "Icon_SoftCurrency"},
    TemplateName{K::Sprite, "Icon_HardCurrency"},
    TemplateName{K::Sprite, "Icon_SkipAd"},
    TemplateName{K::Sprite, "Icon_Helicopter"},
    TemplateName{K::Sprite, "Icon_Upgrade_Damage"},
    TemplateName{K::Sprite, "Icon_Upgrade_FireRate"},
    TemplateName{K::Sprite, "Icon_Upgrade_MagazineCapacity"},
    TemplateName{K::Sprite, "Icon_Upgrade_BulletCountPerShot"},
    TemplateName{K::Sprite, "Icon_Upgrade_ReloadTime"},
    TemplateName{K::Sprite, "Icon_Upgrade_RecoilPower"},
    TemplateName{K::Sprite, "Icon_Upgrade_CriticalMultiplier"},
    TemplateName{K::AudioClip, "Footstep"},
};

}  // namespace template_names

// Whether `name` is a listed name of that kind.
bool IsTemplateName(TemplateKind kind, std::string_view name);

// Calls fn(const TemplateName&) for every listed name, kinds in the order above.
template <class Fn>
void ForEachTemplateName(Fn&& fn) {
    for (const auto& t : template_names::kUnitViews) fn(t);
    for (const auto& t : template_names::kGuns) fn(t);
    for (const auto& t : template_names::kEnvironments) fn(t);
    for (const auto& t : template_names::kOthers) fn(t);
}
