#pragma once

// The difficulty grades, one preset per grade.

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/presets/DifficultyPresetSO.h"

class DifficultyCollection {
public:
    std::vector<std::shared_ptr<DifficultyPresetSO>> difficultyPresets;

    // The first preset of that grade, or none.
    std::shared_ptr<DifficultyPresetSO> GetDifficulty(DifficultyType type) const;
    // The same, but a missing grade throws "[DifficultyCollection] No difficulty preset for type: <name>".
    // The level managers read the coefficients without a further check, so they use this one.
    std::shared_ptr<DifficultyPresetSO> GetDifficultyChecked(DifficultyType type) const;
};

void ReadPreset(const nlohmann::json& j, DifficultyCollection& out);
