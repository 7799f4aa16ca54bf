/*
 * Describes a unit on two levels, a broad behaviour family and a concrete archetype, each with its
 * own numbering and name table. The two share some names but are separate types, and nothing here
 * maps one to the other.
 */
#pragma once

// Unit kinds. Saves and level data store these as integers, so never renumber.

#include <cstdint>

#include "game/enums/EnumNames.h"

// Behaviour family of a unit.
enum class TypeUnit : int32_t {
    Player = 0,
    Rifleman = 1,
    Assault = 2,
    Sniper = 3,
    Ally = 4,
    FlyBoss = 5,
    Kamikaze = 6,
};

// The order matches the values 0 to 6, which lets FindName use the value as an index; 3 gives
// "Sniper", while 7 or -1 gives an empty view and so prints as a number.
template <>
struct EnumTable<TypeUnit> {
    static constexpr std::array entries{
        EnumEntry<TypeUnit>{TypeUnit::Player, "Player"},
        EnumEntry<TypeUnit>{TypeUnit::Rifleman, "Rifleman"},
        EnumEntry<TypeUnit>{TypeUnit::Assault, "Assault"},
        EnumEntry<TypeUnit>{TypeUnit::Sniper, "Sniper"},
        EnumEntry<TypeUnit>{TypeUnit::Ally, "Ally"},
        EnumEntry<TypeUnit>{TypeUnit::FlyBoss, "FlyBoss"},
        EnumEntry<TypeUnit>{TypeUnit::Kamikaze, "Kamikaze"},
    };
};

// Concrete unit archetype (model, weapon and stats row).
enum class UniqueTypeUnit : int32_t {
    // Player is 0 in both enumerations, but the other shared names differ: Ally is 4 in TypeUnit
    // and 1 here, FlyBoss 5 and 2, Kamikaze 6 and 14. Casting between the two through an integer
    // therefore picks the wrong unit.
    Player = 0,
    Ally = 1,
    FlyBoss = 2,
    TerroristAK47 = 3,
    TerroristSG = 4,
    TerroristPistol = 5,
    TerroristBomber = 6,
    TerroristSniper = 7,
    FarmTerroristAK47 = 8,
    // The farm marker is a suffix here and a prefix in FarmTerroristAK47. EnumParse matches
    // exactly, so "FarmTerroristSG" finds nothing.
    TerroristSG_Farm = 9,
    TerroristShotgun = 10,
    TerroristPowerPistol = 11,
    TerroristAR = 12,
    TerroristPowerSG = 13,
    Kamikaze = 14,
    TerroristRocket = 15,
    FlyBoss2 = 16,
    StudyAK47 = 17,
    KamikazeTutor = 18,
};

template <>
struct EnumTable<UniqueTypeUnit> {
    // Uniqueness is checked within one table, so "Player" may appear in both this one and
    // TypeUnit's.
    static constexpr std::array entries{
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::Player, "Player"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::Ally, "Ally"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::FlyBoss, "FlyBoss"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::TerroristAK47, "TerroristAK47"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::TerroristSG, "TerroristSG"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::TerroristPistol, "TerroristPistol"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::TerroristBomber, "TerroristBomber"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::TerroristSniper, "TerroristSniper"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::FarmTerroristAK47, "FarmTerroristAK47"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::TerroristSG_Farm, "TerroristSG_Farm"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::TerroristShotgun, "TerroristShotgun"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::TerroristPowerPistol, "TerroristPowerPistol"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::TerroristAR, "TerroristAR"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::TerroristPowerSG, "TerroristPowerSG"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::Kamikaze, "Kamikaze"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::TerroristRocket, "TerroristRocket"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::FlyBoss2, "FlyBoss2"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::StudyAK47, "StudyAK47"},
        EnumEntry<UniqueTypeUnit>{UniqueTypeUnit::KamikazeTutor, "KamikazeTutor"},
    };
};
