#pragma once

// The ads mediation SDK's start-up values. appKey is a secret setting: the preset file holds a
// placeholder, the environment variable SHOOTER_ADS_APP_KEY overrides it (see PresetLibrary), and it
// is never logged or shown.

#include <string>

#include <nlohmann/json_fwd.hpp>

class AdsSdkSettings {
public:
    static constexpr const char* kAppKeyEnvironmentVariable = "SHOOTER_ADS_APP_KEY";

    float interCd = 0;  // interstitial cooldown, seconds
    std::string appKey;
    bool testMode = false;
    bool debug = false;
    bool showTestActvivity = false;
};

void ReadPreset(const nlohmann::json& j, AdsSdkSettings& out);
// Replaces appKey with the environment variable's value when that is set and not empty.
void ApplyAppKeyOverride(AdsSdkSettings& settings);
