#pragma once
// Stand-in for the publishing-platform service the game calls directly: the game's time scale, the
// device type and mobile flag, the game-ready and gameplay start and stop notices, and the
// platform's own rewarded and interstitial ads. What the ads do is set by PlatformConfig. Every call
// goes to the "platform" call log (platform.jsonl next to the save); ad outcomes arrive in the
// late-frame phase of a later frame.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/Device.h"
#include "engine/sdk/CallbackQueue.h"
#include "engine/sdk/SdkCallLog.h"

namespace engine {
class Engine;
class Time;
}  // namespace engine

namespace engine::sdk {

enum class PlatformRewarded { Rewards, NotReady, ClosedEarly };

struct PlatformConfig {
    // Rewards: success, then close. NotReady: the not-ready answer only. ClosedEarly: close only.
    PlatformRewarded rewarded = PlatformRewarded::Rewards;
    bool interstitialReady = true;
    // Frames an ad stays on screen before its close.
    int adFrames = 1;
};

class PlatformServices {
public:
    static constexpr const char* kLogFileName = "platform.jsonl";

    explicit PlatformServices(Engine& engine, PlatformConfig config = {});
    PlatformServices(Engine& engine, PlatformConfig config, std::optional<std::filesystem::path> logFolder);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    static PlatformServices* TryCurrent() { return LiveInstances<PlatformServices>::current(); }

    // --- What the game calls ---

    // The engine's time scale.
    float timeScale() const;
    void SetTimeScale(float scale);
    DeviceType deviceType() const { return device_.type; }
    bool isMobile() const { return device_.isMobilePlatform; }
    DeviceModel deviceModel() const { return device_.model; }

    void GameReady();
    void GameplayStart();
    void GameplayStop();

    // One of the three outcomes, in a later frame; absent actions are skipped.
    void ShowRewarded(std::string_view tag, std::function<void()> onRewarded, std::function<void()> onNotReady,
                      std::function<void()> onClosed);
    void ShowInterstitial(std::function<void()> onClosed);

    // --- What tests read ---

    PlatformConfig& config() { return config_; }
    const SdkCallLog& log() const { return log_; }
    bool gameReadySent() const { return gameReady_; }
    bool gameplayRunning() const { return gameplayRunning_; }

private:
    Time& time_;
    const Device& device_;
    PlatformConfig config_;
    SdkCallLog log_;
    CallbackQueue queue_;
    bool gameReady_ = false;
    bool gameplayRunning_ = false;
};

std::string_view DeviceTypeName(DeviceType type);

}  // namespace engine::sdk
