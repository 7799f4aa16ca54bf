/*
 * Answers the game's platform calls from a PlatformConfig and records each request in the call
 * log. Time-scale changes go straight to the engine's Time, and the ready and gameplay notices
 * only set flags. Ads never answer inside the call: the outcome is posted to queue_, and the
 * posted function logs the callback before it runs the game's action.
 */
#include "engine/sdk/PlatformServices.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"

namespace engine::sdk {

namespace {

// Absent actions are skipped here, so callers log the callback whether or not the game passed an
// action for it.
void Run(const std::function<void()>& f) {
    if (f) Guarded("platform callback", f);
}

}  // namespace

std::string_view DeviceTypeName(DeviceType type) {
    switch (type) {
        case DeviceType::Unknown: return "unknown";
        case DeviceType::Handheld: return "handheld";
        case DeviceType::Console: return "console";
        case DeviceType::Desktop: return "desktop";
    }
    return "unknown";
}

PlatformServices::PlatformServices(Engine& engine, PlatformConfig config)
    : PlatformServices(engine, config, engine.prefs().folder()) {}

PlatformServices::PlatformServices(Engine& engine, PlatformConfig config, std::optional<std::filesystem::path> logFolder)
    : time_(engine.time()),
      device_(engine.device()),
      config_(config),
      log_("platform", std::move(logFolder), kLogFileName, &engine.time()),
      queue_(engine.scheduler(), engine.time(), "platform callback") {
    // Done last, when all members are built: if one of them throws, nothing has been registered,
    // and the destructor that would remove it does not run.
    LiveInstances<PlatformServices>::Add(this);
}

PlatformServices::~PlatformServices() { LiveInstances<PlatformServices>::Remove(this); }

float PlatformServices::timeScale() const { return time_.timeScale(); }

void PlatformServices::SetTimeScale(float scale) {
    log_.Call("setTimeScale", {{"scale", scale}});
    time_.SetTimeScale(scale);
}

void PlatformServices::GameReady() {
    // Logged before the flag is set, so the first call records repeated as false and later ones
    // record true.
    log_.Call("gameReady", {{"repeated", gameReady_}});
    gameReady_ = true;
}

void PlatformServices::GameplayStart() {
    log_.Call("gameplayStart");
    gameplayRunning_ = true;
}

void PlatformServices::GameplayStop() {
    log_.Call("gameplayStop");
    gameplayRunning_ = false;
}

void PlatformServices::ShowRewarded(std::string_view tag, std::function<void()> onRewarded,
                                    std::function<void()> onNotReady, std::function<void()> onClosed) {
    // Copied now, so a change through config() while the ad is pending cannot make the callbacks
    // disagree with the outcome just logged.
    const PlatformRewarded outcome = config_.rewarded;
    log_.Call("showRewarded", {{"tag", std::string(tag)},
                               {"outcome", outcome == PlatformRewarded::Rewards    ? "rewards"
                                           : outcome == PlatformRewarded::NotReady ? "not ready"
                                                                                   : "closed early"}});
    if (outcome == PlatformRewarded::NotReady) {
        // The not-ready answer takes one frame whatever adFrames says, since no ad is displayed,
        // and onClosed is not run on this path.
        queue_.Post(1, [this, onNotReady = std::move(onNotReady)] {
            log_.Callback("rewardedNotReady");
            Run(onNotReady);
        });
        return;
    }
    queue_.Post(config_.adFrames, [this, outcome, onRewarded = std::move(onRewarded), onClosed = std::move(onClosed)] {
        // A reward and its close run in the same posted function, reward first. ClosedEarly skips
        // this block and gets the close alone.
        if (outcome == PlatformRewarded::Rewards) {
            log_.Callback("rewardedSuccess");
            Run(onRewarded);
        }
        log_.Callback("rewardedClosed");
        Run(onClosed);
    });
}

void PlatformServices::ShowInterstitial(std::function<void()> onClosed) {
    log_.Call("showInterstitial", {{"ready", config_.interstitialReady}});
    // Nothing is posted here, so onClosed never runs for an ad that is not ready; a caller must
    // not wait for it.
    if (!config_.interstitialReady) return;
    queue_.Post(config_.adFrames, [this, onClosed = std::move(onClosed)] {
        log_.Callback("interstitialClosed");
        Run(onClosed);
    });
}

}  // namespace engine::sdk
