#pragma once
// The three stand-ins together, made by the app right after the engine (and dropped before it), with
// their behaviour read from a JSON file when one is named:
//   {"ads": {"initLatencyFrames": 1, "rewardedShow": "skipped", "interstitialLoad": "fails", ...},
//    "platform": {"rewarded": "not_ready", "interstitialReady": false, "adFrames": 2}}
// Members left out keep their defaults. Outcome names: loads / fails_to_load; completes / skipped /
// show_fails; rewards / not_ready / closed_early.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/sdk/AdsSdk.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/PlatformServices.h"

namespace engine::sdk {

struct SdkConfig {
    static constexpr const char* kEnvironmentVariable = "SHOOTER_SDK_CONFIG";

    AdsSdkConfig ads;
    PlatformConfig platform;

    // Throws engine::DataError naming the member ("ads.rewardedShow: unknown outcome 'maybe'").
    static SdkConfig FromJson(const nlohmann::json& j);
    // Reads `file`; on any failure logs one error naming the file and keeps the defaults.
    static SdkConfig Load(const std::filesystem::path& file);
    // The file named by SHOOTER_SDK_CONFIG, or the defaults when it is not set.
    static SdkConfig FromEnvironment();
};

struct SdkServices {
    explicit SdkServices(Engine& engine, const SdkConfig& config = {});

    AdsSdk ads;
    AnalyticsSdk analytics;
    PlatformServices platform;
};

}  // namespace engine::sdk
