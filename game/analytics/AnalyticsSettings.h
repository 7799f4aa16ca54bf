#pragma once

// The analytics API key, a secret setting: presets/AnalyticsSettings.json holds a placeholder, the
// environment variable SHOOTER_ANALYTICS_API_KEY overrides it, and it is never logged or shown.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class DataFolder;
}

class AnalyticsSettings {
public:
    static constexpr const char* kApiKeyEnvironmentVariable = "SHOOTER_ANALYTICS_API_KEY";
    static constexpr const char* kFileName = "presets/AnalyticsSettings.json";
    static constexpr const char* kPlaceholderApiKey = "00000000-0000-0000-0000-000000000000";

    std::string apiKey = kPlaceholderApiKey;

    // The file's value with the environment's override. A missing or broken file is one warning
    // (naming the file, never a value) and the placeholder.
    static AnalyticsSettings Load(const engine::DataFolder& folder);
};

void ReadPreset(const nlohmann::json& j, AnalyticsSettings& out);
// Replaces apiKey with the environment variable's value when that is set and not empty.
void ApplyApiKeyOverride(AnalyticsSettings& settings);
