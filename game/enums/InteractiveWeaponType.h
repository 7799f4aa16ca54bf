#pragma once

// Weapon class of the weapon component; InteractiveWeapon aliases it as
// InteractiveWeapon::WeaponType (a nested type cannot be forward-declared).
// RIFLE..SNIPER double as weapon slot numbers, NONE being slot 0.
// Not to be confused with the weapon-model enumeration WeaponType.

#include <cstdint>

#include "game/enums/EnumNames.h"

enum class InteractiveWeaponType : int32_t {
    NONE = 0,
    RIFLE = 1,
    SHOTGUN = 2,
    PISTOL = 3,
    SNIPER = 4,
    ROCKETLAUNCHER = 5,
};

template <>
struct EnumTable<InteractiveWeaponType> {
    static constexpr std::array entries{
        EnumEntry<InteractiveWeaponType>{InteractiveWeaponType::NONE, "NONE"},
        EnumEntry<InteractiveWeaponType>{InteractiveWeaponType::RIFLE, "RIFLE"},
        EnumEntry<InteractiveWeaponType>{InteractiveWeaponType::SHOTGUN, "SHOTGUN"},
        EnumEntry<InteractiveWeaponType>{InteractiveWeaponType::PISTOL, "PISTOL"},
        EnumEntry<InteractiveWeaponType>{InteractiveWeaponType::SNIPER, "SNIPER"},
        EnumEntry<InteractiveWeaponType>{InteractiveWeaponType::ROCKETLAUNCHER, "ROCKETLAUNCHER"},
    };
};
