/*
 * Records analytics calls and moves events through two lists: ReportEvent adds to buffer_ and
 * SendEventsBuffer shifts everything to sent_. Activate must come first, because events reported
 * earlier are logged but not buffered. Both ReportEvent overloads meet in Report, where an absent
 * optional marks an event without parameters.
 */
#include "engine/sdk/AnalyticsSdk.h"

#include <cctype>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine::sdk {

AnalyticsSdk::AnalyticsSdk(Engine& engine) : AnalyticsSdk(engine, engine.prefs().folder()) {}

AnalyticsSdk::AnalyticsSdk(Engine& engine, std::optional<std::filesystem::path> logFolder)
    : log_("analytics", std::move(logFolder), kLogFileName, &engine.time()) {
    LiveInstances<AnalyticsSdk>::Add(this);
}

AnalyticsSdk::~AnalyticsSdk() { LiveInstances<AnalyticsSdk>::Remove(this); }

// The length is 32 digits plus 4 hyphens. Hyphens sit after 8, 12, 16 and 20 digits, hence indexes
// 8, 13, 18 and 23. Either letter case passes.
bool AnalyticsSdk::IsWellFormedApiKey(std::string_view key) {
    if (key.size() != 36) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast is needed because isxdigit is undefined for negative char values.
        if (hyphen ? key[i] != '-' : !std::isxdigit(static_cast<unsigned char>(key[i]))) return false;
    }
    return true;
}

void AnalyticsSdk::Activate(const AnalyticsConfig& config) {
    const bool wellFormed = IsWellFormedApiKey(config.apiKey);
    log_.Call("activate", {{"apiKeyWellFormed", wellFormed},
                           {"handleFirstActivationAsUpdate", config.handleFirstActivationAsUpdate},
                           {"repeated", activated_}});
    if (activated_) return;
    if (!wellFormed) Log::Warning("[Analytics SDK] the API key is not in the 8-4-4-4-12 form; events will not be accepted");
    activated_ = true;
    asUpdate_ = config.handleFirstActivationAsUpdate;
}

void AnalyticsSdk::ReportEvent(std::string_view name, std::string_view paramsJson) {
    // Empty text still counts as parameters: it fails to parse, is logged as text and brings a
    // warning, unlike the overload without them.
    Report(name, std::string(paramsJson));
}

void AnalyticsSdk::ReportEvent(std::string_view name) { Report(name, std::nullopt); }

void AnalyticsSdk::Report(std::string_view name, std::optional<std::string> paramsJson) {
    Json args = Json::object();
    args["name"] = std::string(name);
    if (paramsJson) {
        Json params = Json::parse(*paramsJson, nullptr, false);
        // Kept as text when it is not JSON, so the log shows what the game really sent.
        args["params"] = params.is_discarded() ? Json(*paramsJson) : params;
        // The exact text is kept too, since parsing loses spacing and may reorder keys.
        args["paramsText"] = *paramsJson;
        if (params.is_discarded()) Log::Warning("[Analytics SDK] event \"{}\": the parameters are not JSON", name);
    } else {
        args["params"] = Json();
    }
    args["active"] = activated_;
    log_.Call("reportEvent", std::move(args));
    if (!activated_) {
        // Warned once per instance, while each dropped event still has its log entry with "active"
        // false.
        if (!warnedInactive_) Log::Warning("[Analytics SDK] events reported before activation are dropped");
        warnedInactive_ = true;
        return;
    }
    buffer_.push_back(AnalyticsEvent{std::string(name), std::move(paramsJson)});
}

void AnalyticsSdk::SendEventsBuffer() {
    log_.Call("sendEventsBuffer", {{"events", buffer_.size()}});
    for (AnalyticsEvent& e : buffer_) sent_.push_back(std::move(e));
    // The loop leaves moved-from events behind, so they must be cleared or the next flush would
    // send them again.
    buffer_.clear();
}

}  // namespace engine::sdk
