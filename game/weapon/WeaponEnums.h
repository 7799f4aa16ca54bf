#pragma once

// Weapon identity and upgrade enumerations. All are stored as integers in presets and saves.

#include <cstdint>

#include "game/enums/EnumNames.h"

// Weapon model id: the key of the saved weapon table; its name is the localisation key of the
// weapon's display name in the shop.
enum class WeaponType : int32_t {
    NONE = 0,
    Revolver = 1,
    Pistol_H = 2,
    SK_WEP_Mini14 = 3,
    L80A4 = 4,
    Tompson = 5,
    ShotGun_B = 6,
    ShotGun_F = 7,
    ShotGun_D = 8,
    Rifle_7 = 9,
    SMG_J = 10,
    SMG_I = 11,
    AK47 = 12,
    Vandal = 13,
    FAMAS = 14,
    Rifle_9_Simple = 15,
    AWP = 16,
    RocketLauncher = 17,
};

template <>
struct EnumTable<WeaponType> {
    static constexpr std::array entries{
        EnumEntry<WeaponType>{WeaponType::NONE, "NONE"},
        EnumEntry<WeaponType>{WeaponType::Revolver, "Revolver"},
        EnumEntry<WeaponType>{WeaponType::Pistol_H, "Pistol_H"},
        EnumEntry<WeaponType>{WeaponType::SK_WEP_Mini14, "SK_WEP_Mini14"},
        EnumEntry<WeaponType>{WeaponType::L80A4, "L80A4"},
        EnumEntry<WeaponType>{WeaponType::Tompson, "Tompson"},
        EnumEntry<WeaponType>{WeaponType::ShotGun_B, "ShotGun_B"},
        EnumEntry<WeaponType>{WeaponType::ShotGun_F, "ShotGun_F"},
        EnumEntry<WeaponType>{WeaponType::ShotGun_D, "ShotGun_D"},
        EnumEntry<WeaponType>{WeaponType::Rifle_7, "Rifle_7"},
        EnumEntry<WeaponType>{WeaponType::SMG_J, "SMG_J"},
        EnumEntry<WeaponType>{WeaponType::SMG_I, "SMG_I"},
        EnumEntry<WeaponType>{WeaponType::AK47, "AK47"},
        EnumEntry<WeaponType>{WeaponType::Vandal, "Vandal"},
        EnumEntry<WeaponType>{WeaponType::FAMAS, "FAMAS"},
        EnumEntry<WeaponType>{WeaponType::Rifle_9_Simple, "Rifle_9_Simple"},
        EnumEntry<WeaponType>{WeaponType::AWP, "AWP"},
        EnumEntry<WeaponType>{WeaponType::RocketLauncher, "RocketLauncher"},
    };
};

// The kind of level a weapon serves; one weapon of each kind is equipped at a time.
enum class TypeLevel : int32_t {
    None = 0,
    Shootout = 1,  // campaign shoot-out and boss levels
    Sniper = 2,    // sniper missions and farm levels
};

template <>
struct EnumTable<TypeLevel> {
    static constexpr std::array entries{
        EnumEntry<TypeLevel>{TypeLevel::None, "None"},
        EnumEntry<TypeLevel>{TypeLevel::Shootout, "Shootout"},
        EnumEntry<TypeLevel>{TypeLevel::Sniper, "Sniper"},
    };
};

// An upgradable stat; each fills one field of WeaponStats.
enum class UpgradeType : int32_t {
    Damage = 0,
    FireRate = 1,
    MagazineCapacity = 2,
    BulletCountPerShot = 3,
    ReloadTime = 4,
    RecoilPower = 5,
    CriticalMultiplier = 6,
};

template <>
struct EnumTable<UpgradeType> {
    static constexpr std::array entries{
        EnumEntry<UpgradeType>{UpgradeType::Damage, "Damage"},
        EnumEntry<UpgradeType>{UpgradeType::FireRate, "FireRate"},
        EnumEntry<UpgradeType>{UpgradeType::MagazineCapacity, "MagazineCapacity"},
        EnumEntry<UpgradeType>{UpgradeType::BulletCountPerShot, "BulletCountPerShot"},
        EnumEntry<UpgradeType>{UpgradeType::ReloadTime, "ReloadTime"},
        EnumEntry<UpgradeType>{UpgradeType::RecoilPower, "RecoilPower"},
        EnumEntry<UpgradeType>{UpgradeType::CriticalMultiplier, "CriticalMultiplier"},
    };
};
