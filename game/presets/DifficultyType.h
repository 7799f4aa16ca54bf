#pragma once

// A level's difficulty grade. None: the campaign entry fixes no grade and the level manager picks
// one by weapon power; no difficulty preset is ever looked up with None.

#include <cstdint>

#include "game/enums/EnumNames.h"

enum class DifficultyType : int32_t {
    None = 0,
    Easy = 1,
    EasyPlus = 2,
    Medium = 3,
    Hard = 4,
    VeryHard = 5,
};

template <>
struct EnumTable<DifficultyType> {
    static constexpr std::array entries{
        EnumEntry<DifficultyType>{DifficultyType::None, "None"},
        EnumEntry<DifficultyType>{DifficultyType::Easy, "Easy"},
        EnumEntry<DifficultyType>{DifficultyType::EasyPlus, "EasyPlus"},
        EnumEntry<DifficultyType>{DifficultyType::Medium, "Medium"},
        EnumEntry<DifficultyType>{DifficultyType::Hard, "Hard"},
        EnumEntry<DifficultyType>{DifficultyType::VeryHard, "VeryHard"},
    };
};
