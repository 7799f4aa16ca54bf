/*
 * Defines the script steps as fixed integers and pairs each with its name, so that unit data can
 * hold the number while logs and parsing use the text.
 */
#pragma once

// Steps an AI unit's behaviour script is made of. Stored as integers in unit data.

#include <cstdint>

#include "game/enums/EnumNames.h"

// Hide is 0, so a zero-initialised value is a real step; unlike ItemIds, there is no None to mark
// an unset one.
enum class StrategyType : int32_t {
    Hide = 0,
    Shoot = 1,
    Reload = 2,
    Rise = 3,
    Wait = 4,
    ChangeCover = 5,
    Attack1 = 6,
    Attack2 = 7,
    Dash = 8,
    BurstShoot = 9,
    FakeShoot = 10,
    ScaleBurstShoot = 11,
    BarrelRoll = 12,
    RocketShot = 13,
    SniperBurstShoot = 14,
};

template <>
struct EnumTable<StrategyType> {
    // A new step needs an entry here too: without one it still compiles, but EnumDefined returns
    // false for it and EnumName gives its number. Appending 15 at the end keeps the table dense.
    static constexpr std::array entries{
        EnumEntry<StrategyType>{StrategyType::Hide, "Hide"},
        EnumEntry<StrategyType>{StrategyType::Shoot, "Shoot"},
        EnumEntry<StrategyType>{StrategyType::Reload, "Reload"},
        EnumEntry<StrategyType>{StrategyType::Rise, "Rise"},
        EnumEntry<StrategyType>{StrategyType::Wait, "Wait"},
        EnumEntry<StrategyType>{StrategyType::ChangeCover, "ChangeCover"},
        EnumEntry<StrategyType>{StrategyType::Attack1, "Attack1"},
        EnumEntry<StrategyType>{StrategyType::Attack2, "Attack2"},
        EnumEntry<StrategyType>{StrategyType::Dash, "Dash"},
        EnumEntry<StrategyType>{StrategyType::BurstShoot, "BurstShoot"},
        EnumEntry<StrategyType>{StrategyType::FakeShoot, "FakeShoot"},
        EnumEntry<StrategyType>{StrategyType::ScaleBurstShoot, "ScaleBurstShoot"},
        EnumEntry<StrategyType>{StrategyType::BarrelRoll, "BarrelRoll"},
        EnumEntry<StrategyType>{StrategyType::RocketShot, "RocketShot"},
        EnumEntry<StrategyType>{StrategyType::SniperBurstShoot, "SniperBurstShoot"},
    };
};
