/*
 * Builds the SDK configuration from the loaded key and the first-launch preference, then
 * activates; without an SDK it warns and reads no settings.
 */
#include "game/analytics/AnalyticsActivator.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "game/analytics/AnalyticsSettings.h"

void AnalyticsActivator::Activate() {
    engine::Engine& engine = engine::Engine::Current();
    auto* sdk = engine::sdk::AnalyticsSdk::TryCurrent();
    if (!sdk) {
        engine::Log::Warning("[Analytics] no analytics SDK in this build: events stay off");
        return;
    }
    engine::sdk::AnalyticsConfig config(AnalyticsSettings::Load(engine.data()).apiKey);
    // A stored 0 gives true, a missing preference gives false. Must be set before Activate
    // receives the config.
    config.handleFirstActivationAsUpdate = !IsFirstLaunch();
    sdk->Activate(config);
}

bool AnalyticsActivator::IsFirstLaunch() {
    return engine::Engine::Current().prefs().GetInt(kFirstStartKey, 1) == 1;
}
