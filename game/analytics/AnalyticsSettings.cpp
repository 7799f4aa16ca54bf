/*
 * Settles the key in two steps, first the preset file or its fallback, then the environment, so
 * the later step wins.
 */
#include "game/analytics/AnalyticsSettings.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/data/DataFolder.h"
#include "engine/data/Json.h"
#include "engine/log/Log.h"

void ReadPreset(const nlohmann::json& j, AnalyticsSettings& out) { engine::Read(j, "apiKey", out.apiKey); }

void ApplyApiKeyOverride(AnalyticsSettings& settings) {
    // A variable that is set but empty counts as unset and leaves the key alone.
    if (const char* value = std::getenv(AnalyticsSettings::kApiKeyEnvironmentVariable); value != nullptr && *value != '\0')
        settings.apiKey = value;
}

AnalyticsSettings AnalyticsSettings::Load(const engine::DataFolder& folder) {
    AnalyticsSettings settings;
    const engine::TextResult text = folder.ReadText(kFileName);
    // Fixed texts only: a parser's message quotes what it last read, which may be the key.
    const char* problem = nullptr;
    if (!text) {
        problem = "cannot be read";
    } else {
        // The false turns off parse exceptions; malformed text comes back as a discarded value,
        // tested next.
        const nlohmann::json j = nlohmann::json::parse(text.text, nullptr, false);
        // A missing apiKey is not reported as a problem; only one of another type is.
        if (j.is_discarded() || !j.is_object()) problem = "is not a JSON object";
        else if (j.contains("apiKey") && !j["apiKey"].is_string()) problem = "apiKey is not a string";
        else ReadPreset(j, settings);
    }
    if (problem) {
        engine::Log::Warning("[Analytics] {} {}; using the placeholder key", kFileName, problem);
        settings.apiKey = kPlaceholderApiKey;
    }
    // Runs after the fallback too, so the override still works when the file is unreadable.
    ApplyApiKeyOverride(settings);
    return settings;
}
