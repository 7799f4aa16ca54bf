#pragma once

// One difficulty grade's coefficients.

#include <nlohmann/json_fwd.hpp>

#include "game/presets/DifficultyType.h"

class DifficultyPresetSO {
public:
    DifficultyType difficultyType = DifficultyType::None;
    float incomingDamageCoef = 0;  // factor on every damage the player's hit box receives
    float damageDealtCoef = 0;     // factor on the damage of every bullet the player fires
    // Seconds of the player's fire an enemy must at least withstand: weaker units' health is raised
    // to damage x fire rate x damageDealtCoef x timeToKill.
    float timeToKill = 0;
};

void ReadPreset(const nlohmann::json& j, DifficultyPresetSO& out);
