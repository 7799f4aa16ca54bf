/*
 * Fills the SDK start-up values from JSON and lets the environment replace the key; the override
 * belongs after ReadPreset, which would otherwise write the preset's key over it.
 */
#include "game/presets/AdsSdkSettings.h"

#include <cstdlib>

#include "engine/data/Json.h"

void ReadPreset(const nlohmann::json& j, AdsSdkSettings& out) {
    engine::Read(j, "interCd", out.interCd);
    engine::Read(j, "appKey", out.appKey);
    engine::Read(j, "testMode", out.testMode);
    engine::Read(j, "debug", out.debug);
    engine::Read(j, "showTestActvivity", out.showTestActvivity);
}

void ApplyAppKeyOverride(AdsSdkSettings& settings) {
    if (const char* value = std::getenv(AdsSdkSettings::kAppKeyEnvironmentVariable); value != nullptr && *value != '\0')
        settings.appKey = value;
}
