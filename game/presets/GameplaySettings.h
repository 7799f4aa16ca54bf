#pragma once

// The sensitivity range and defaults of the settings window, by device kind.

#include <nlohmann/json_fwd.hpp>

class GameplaySettings {
public:
    float minSensitivityMultiplier = 0.01f;
    float maxSensitivityMultiplier = 3;
    float maxSensitivityAndroidMultiplier = 3;
    float defaultSensitivityMultiplierPC = 0.5f;
    float defaultSensitivityMultiplierMobile = 2.25f;
    float defaultSensitivityMultiplierMobileAndroid = 2.25f;
};

void ReadPreset(const nlohmann::json& j, GameplaySettings& out);
