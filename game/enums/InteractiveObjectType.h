#pragma once

// Kind of an interactive level object; InteractiveObject aliases it as
// InteractiveObject::InteractiveType (a nested type cannot be forward-declared).

#include <cstdint>

#include "game/enums/EnumNames.h"

enum class InteractiveObjectType : int32_t {
    ExplosiveBarrel = 0,
};

template <>
struct EnumTable<InteractiveObjectType> {
    static constexpr std::array entries{
        EnumEntry<InteractiveObjectType>{InteractiveObjectType::ExplosiveBarrel, "ExplosiveBarrel"},
    };
};
