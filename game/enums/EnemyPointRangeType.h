#pragma once

// Distance class of an enemy spawn/shooting point. It belongs to the EnemyPoint
// level marker, but a nested type cannot be forward-declared, so it lives here
// and EnemyPoint aliases it as EnemyPoint::RangeType. Stored as an integer.

#include <cstdint>

#include "game/enums/EnumNames.h"

enum class EnemyPointRangeType : int32_t {
    None = 0,
    Close = 1,
    Mid = 2,
    Far = 3,
};

template <>
struct EnumTable<EnemyPointRangeType> {
    static constexpr std::array entries{
        EnumEntry<EnemyPointRangeType>{EnemyPointRangeType::None, "None"},
        EnumEntry<EnemyPointRangeType>{EnemyPointRangeType::Close, "Close"},
        EnumEntry<EnemyPointRangeType>{EnemyPointRangeType::Mid, "Mid"},
        EnumEntry<EnemyPointRangeType>{EnemyPointRangeType::Far, "Far"},
    };
};
