/*
 * Turns a JSON configuration into an SdkConfig and builds the three services from it.
 * FromEnvironment finds the path, Load reads the file, and FromJson hands each section to its
 * reader. The readers start from the defaults and overwrite only members that are present. Bad
 * values surface as DataError, which FromJson lets through and Load turns into a logged error and
 * the defaults.
 */
#include "engine/sdk/SdkServices.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/data/Json.h"
#include "engine/log/Log.h"

namespace engine::sdk {

namespace {

// Maps a name to an enumerator by exact, case-sensitive match: "skipped" for rewardedShow gives
// RewardedShow::Skipped, while "Skipped" throws. When Read returns false, out keeps its default
// and no error is raised.
template <class E>
void ReadOutcome(const nlohmann::json& j, std::string_view member, E& out,
                 std::initializer_list<std::pair<std::string_view, E>> names) {
    std::string text;
    if (!Read(j, member, text)) return;
    for (const auto& [name, value] : names)
        if (name == text) {
            out = value;
            return;
        }
    throw DataError("unknown outcome '" + text + "'", std::string(member));
}

void ReadFrames(const nlohmann::json& j, std::string_view member, int& out) {
    // The range is tested only after a value was read. Zero passes; -1 throws, though out already
    // holds it by then, so the configuration being filled must be dropped.
    if (Read(j, member, out) && out < 0) throw DataError("frames cannot be negative", std::string(member));
}

void ReadAds(const nlohmann::json& j, AdsSdkConfig& c) {
    // One table serves the interstitial, rewarded and banner loads, so all three accept the same
    // names.
    const std::initializer_list<std::pair<std::string_view, AdLoad>> loads = {{"loads", AdLoad::Loads},
                                                                              {"fails_to_load", AdLoad::FailsToLoad}};
    Read(j, "initializes", c.initializes);
    ReadFrames(j, "initLatencyFrames", c.initLatencyFrames);
    ReadOutcome(j, "interstitialLoad", c.interstitialLoad, loads);
    ReadFrames(j, "interstitialLoadFrames", c.interstitialLoadFrames);
    ReadOutcome(j, "interstitialShow", c.interstitialShow,
                {{"completes", InterstitialShow::Completes}, {"show_fails", InterstitialShow::ShowFails}});
    ReadOutcome(j, "rewardedLoad", c.rewardedLoad, loads);
    ReadFrames(j, "rewardedLoadFrames", c.rewardedLoadFrames);
    ReadOutcome(j, "rewardedShow", c.rewardedShow,
                {{"completes", RewardedShow::Completes},
                 {"skipped", RewardedShow::Skipped},
                 {"show_fails", RewardedShow::ShowFails}});
    ReadOutcome(j, "bannerLoad", c.bannerLoad, loads);
    ReadFrames(j, "bannerLoadFrames", c.bannerLoadFrames);
    Read(j, "bannerShowFails", c.bannerShowFails);
    ReadFrames(j, "adFrames", c.adFrames);
    ReadFrames(j, "retryFrames", c.retryFrames);
    Read(j, "revenuePerAd", c.revenuePerAd);
}

void ReadPlatform(const nlohmann::json& j, PlatformConfig& c) {
    // With "not_ready", for example, ShowRewarded later posts the onNotReady answer instead of
    // showing an ad.
    ReadOutcome(j, "rewarded", c.rewarded,
                {{"rewards", PlatformRewarded::Rewards},
                 {"not_ready", PlatformRewarded::NotReady},
                 {"closed_early", PlatformRewarded::ClosedEarly}});
    Read(j, "interstitialReady", c.interstitialReady);
    ReadFrames(j, "adFrames", c.adFrames);
}

}  // namespace

SdkConfig SdkConfig::FromJson(const nlohmann::json& j) {
    // A local copy is filled, so an exception halfway through never gives the caller a partly read
    // configuration.
    SdkConfig config;
    Read(j, "ads", config.ads, [](const nlohmann::json& o, AdsSdkConfig& c) { ReadAds(o, c); });
    Read(j, "platform", config.platform, [](const nlohmann::json& o, PlatformConfig& c) { ReadPlatform(o, c); });
    return config;
}

SdkConfig SdkConfig::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("[SDK] cannot read the stand-in configuration {}; using the defaults", file.string());
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return FromJson(ParseJson(text.str(), file.string()));
    } catch (const DataError& e) {
        // One bad member costs the whole file: the returned value has the defaults for both
        // sections, including members that were read correctly before the error.
        Log::Error("[SDK] the stand-in configuration {} is not valid ({}); using the defaults", file.string(), e.what());
        return {};
    }
}

SdkConfig SdkConfig::FromEnvironment() {
    const char* path = std::getenv(kEnvironmentVariable);
    // A variable set to an empty string counts as not set, so no file is opened and no error is
    // logged.
    if (path == nullptr || *path == '\0') return {};
    return Load(path);
}

// Members are built in declaration order, ads, analytics, platform, and destroyed in reverse. The
// platform service keeps its own copy of its configuration, so later edits through its config() do
// not reach the SdkConfig passed in.
SdkServices::SdkServices(Engine& engine, const SdkConfig& config)
    : ads(engine, config.ads), analytics(engine), platform(engine, config.platform) {}

}  // namespace engine::sdk
