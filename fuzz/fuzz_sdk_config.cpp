// The stand-in SDK configuration file (SHOOTER_SDK_CONFIG) read as the app reads it, then the three
// stand-ins built from it and driven for a few frames: initialised, every ad cached and shown, the
// platform's ads asked for. Seeds: fuzz/seeds/sdk_config.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/sdk/SdkServices.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace sdk = engine::sdk;
    engine::Engine& engine = fuzz::QuietEngine();
    static const std::filesystem::path file = fuzz::Scratch::Get().Fresh() / "sdk.json";
    fuzz::WriteFile(file, fuzz::Text(data, size));

    const sdk::SdkConfig config = sdk::SdkConfig::Load(file);
    sdk::SdkServices services(engine, config);
    services.ads.SetAutoCache(sdk::kAdInterstitial | sdk::kAdRewardedVideo, true);
    services.ads.Initialize("fuzz-key", sdk::kAdInterstitial | sdk::kAdBanner | sdk::kAdRewardedVideo);
    services.ads.ShowBannerBottom();
    services.platform.GameReady();
    services.platform.ShowRewarded("fuzz", [] {}, [] {}, [] {});
    for (int frame = 0; frame < 4; ++frame) {
        services.ads.ShowInterstitial();
        services.ads.ShowRewardedVideo();
        engine.Step(1.0 / 60.0);
    }
    services.platform.ShowInterstitial([] {});
    engine.Step(1.0 / 60.0);
    return 0;
}
