/*
 * Numbers the item kinds and gives each a printable name through EnumTable.
 */
#pragma once

// Inventory/reward item ids. Stored as integers in saves and shop data.

#include <cstdint>

#include "game/enums/EnumNames.h"

enum class ItemIds : int32_t {
    None = 0,
    Ammo = 1,
    Microchip = 2,
    Tool = 3,
    SoftCurrency = 4,
    HardCurrency = 5,
    SkipAd = 6,
    Helicopter = 7,
};

template <>
struct EnumTable<ItemIds> {
    // Values run 0 to 7 in table order, so FindName indexes directly: 4 reads the fifth entry,
    // "SoftCurrency". A value of 8 has no entry and prints as "8".
    static constexpr std::array entries{
        EnumEntry<ItemIds>{ItemIds::None, "None"},
        EnumEntry<ItemIds>{ItemIds::Ammo, "Ammo"},
        EnumEntry<ItemIds>{ItemIds::Microchip, "Microchip"},
        EnumEntry<ItemIds>{ItemIds::Tool, "Tool"},
        EnumEntry<ItemIds>{ItemIds::SoftCurrency, "SoftCurrency"},
        EnumEntry<ItemIds>{ItemIds::HardCurrency, "HardCurrency"},
        EnumEntry<ItemIds>{ItemIds::SkipAd, "SkipAd"},
        EnumEntry<ItemIds>{ItemIds::Helicopter, "Helicopter"},
    };
};
