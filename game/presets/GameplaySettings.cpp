/*
 * Copies the sensitivity limits and defaults from JSON members of the same names. Nothing is
 * compared here; ValidatePresets checks that the minimum is positive and each default lies within
 * its limits.
 */
#include "game/presets/GameplaySettings.h"

#include "engine/data/Json.h"

void ReadPreset(const nlohmann::json& j, GameplaySettings& out) {
    engine::Read(j, "minSensitivityMultiplier", out.minSensitivityMultiplier);
    engine::Read(j, "maxSensitivityMultiplier", out.maxSensitivityMultiplier);
    engine::Read(j, "maxSensitivityAndroidMultiplier", out.maxSensitivityAndroidMultiplier);
    engine::Read(j, "defaultSensitivityMultiplierPC", out.defaultSensitivityMultiplierPC);
    engine::Read(j, "defaultSensitivityMultiplierMobile", out.defaultSensitivityMultiplierMobile);
    engine::Read(j, "defaultSensitivityMultiplierMobileAndroid", out.defaultSensitivityMultiplierMobileAndroid);
}
