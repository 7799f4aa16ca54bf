#pragma once
// Stand-in for the analytics SDK: activation with a configuration, named events with a JSON text of
// parameters (or none), and a flush of the buffered events. Nothing leaves the machine: every call
// goes to the "analytics" call log (analytics_sdk.jsonl next to the save), with the parameters
// parsed back from the text, and "sent" events are counted. The API key is checked for its form
// and never recorded.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/CallbackQueue.h"
#include "engine/sdk/SdkCallLog.h"

namespace engine {
class Engine;
}

namespace engine::sdk {

struct AnalyticsConfig {
    explicit AnalyticsConfig(std::string apiKey_) : apiKey(std::move(apiKey_)) {}

    std::string apiKey;
    // A run that is not the first on this device is reported as an update, not a new install.
    bool handleFirstActivationAsUpdate = false;
};

struct AnalyticsEvent {
    std::string name;
    std::optional<std::string> paramsJson;  // none: reported without parameters
};

class AnalyticsSdk {
public:
    static constexpr const char* kLogFileName = "analytics_sdk.jsonl";

    explicit AnalyticsSdk(Engine& engine);
    AnalyticsSdk(Engine& engine, std::optional<std::filesystem::path> logFolder);
    ~AnalyticsSdk();
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    static AnalyticsSdk* TryCurrent() { return LiveInstances<AnalyticsSdk>::current(); }

    // 8-4-4-4-12 hexadecimal digits with hyphens.
    static bool IsWellFormedApiKey(std::string_view key);

    // --- What the game calls ---

    // A second activation is recorded and ignored. A key of the wrong form is logged (not its value)
    // and the activation goes on, as the real service would only refuse the events later.
    void Activate(const AnalyticsConfig& config);
    void ReportEvent(std::string_view name, std::string_view paramsJson);
    void ReportEvent(std::string_view name);
    // Sends the buffered events now.
    void SendEventsBuffer();

    // --- What tests read ---

    bool activated() const { return activated_; }
    bool reportedAsUpdate() const { return asUpdate_; }
    const std::vector<AnalyticsEvent>& buffered() const { return buffer_; }
    const std::vector<AnalyticsEvent>& sent() const { return sent_; }
    const SdkCallLog& log() const { return log_; }

private:
    void Report(std::string_view name, std::optional<std::string> paramsJson);

    SdkCallLog log_;
    bool activated_ = false;
    bool asUpdate_ = false;
    bool warnedInactive_ = false;
    std::vector<AnalyticsEvent> buffer_;
    std::vector<AnalyticsEvent> sent_;
};

}  // namespace engine::sdk
