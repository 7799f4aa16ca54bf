// Readers of the three settings presets.
#include <cstdlib>

#include "engine/data/Json.h"
#include "game/presets/AdsSdkSettings.h"
#include "game/presets/AdsSettings.h"
#include "game/presets/GameplaySettings.h"

// A member missing from the data leaves its field untouched, so whatever value the caller's object
// already holds serves as the default. The other readers here rely on the same rule.
void ReadPreset(const nlohmann::json& j, GameplaySettings& out) {
    engine::Read(j, "minSensitivityMultiplier", out.minSensitivityMultiplier);
    engine::Read(j, "maxSensitivityMultiplier", out.maxSensitivityMultiplier);
    engine::Read(j, "maxSensitivityAndroidMultiplier", out.maxSensitivityAndroidMultiplier);
    engine::Read(j, "defaultSensitivityMultiplierPC", out.defaultSensitivityMultiplierPC);
    engine::Read(j, "defaultSensitivityMultiplierMobile", out.defaultSensitivityMultiplierMobile);
    engine::Read(j, "defaultSensitivityMultiplierMobileAndroid", out.defaultSensitivityMultiplierMobileAndroid);
}

void ReadPreset(const nlohmann::json& j, AdsSettings& out) {
    engine::Read(j, "minLevelToShowInter", out.minLevelToShowInter);
    engine::Read(j, "userCoffeeTimeInter", out.userCoffeeTimeInter);
    engine::Read(j, "coffeeTime", out.coffeeTime);
}

void ReadPreset(const nlohmann::json& j, AdsSdkSettings& out) {
    engine::Read(j, "interCd", out.interCd);
    engine::Read(j, "appKey", out.appKey);
    engine::Read(j, "testMode", out.testMode);
    engine::Read(j, "debug", out.debug);
    engine::Read(j, "showTestActvivity", out.showTestActvivity);
}

// Run this after ReadPreset has filled the settings. In the other order, an "appKey" member in the
// data would replace the value taken from the environment.
void ApplyAppKeyOverride(AdsSdkSettings& settings) {
    // An unset variable gives null, which has to be tested before the first character is looked
    // at. A variable set to nothing is treated like an unset one, so it cannot blank the key.
    if (const char* value = std::getenv(AdsSdkSettings::kAppKeyEnvironmentVariable); value != nullptr && *value != '\0')
        settings.appKey = value;
}
