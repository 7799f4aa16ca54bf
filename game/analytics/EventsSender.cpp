/*
 * Builds event records and delivers them to two SDKs, each looked up at the moment of sending.
 * Level events share one path that also flushes; the start-up event has its own.
 */
#include "game/analytics/EventsSender.h"

#include "engine/sdk/AdsSdk.h"
#include "engine/sdk/AnalyticsSdk.h"

namespace {

// The two lookups are independent: if one SDK is absent the other still gets the event, and with
// neither the event is dropped without a word, not kept for later.
void Send(const char* name, const EventParameters& parameters) {
    if (auto* analytics = engine::sdk::AnalyticsSdk::TryCurrent()) {
        analytics->ReportEvent(name, parameters.ToJson());
        analytics->SendEventsBuffer();
    }
    if (auto* ads = engine::sdk::AdsSdk::TryCurrent())
        ads->LogEvent(name, &parameters, EventsSender::kFirstAttributionService);
}

}  // namespace

void EventsSender::SendLevelStart(const EventParameters& parameters) { Send(kLevelStart, parameters); }

void EventsSender::SendLevelFinish(const EventParameters& parameters) { Send(kLevelFinish, parameters); }

void EventsSender::SendLevelFarmStart(const EventParameters& parameters) { Send(kLevelFarmStart, parameters); }

void EventsSender::SendLevelFarmFinish(const EventParameters& parameters) { Send(kLevelFarmFinish, parameters); }

void EventsSender::GameSystemsInited() {
    if (auto* analytics = engine::sdk::AnalyticsSdk::TryCurrent()) analytics->ReportEvent(kGameSystemsInited);
    // The null stands for an event without parameters, where Send passes the address of its
    // record.
    if (auto* ads = engine::sdk::AdsSdk::TryCurrent()) ads->LogEvent(kGameSystemsInited, nullptr, kAllAttributionServices);
}

EventParameters EventsSender::LevelStartParameters(int levelNumber) { return {{"level_number", levelNumber}}; }

// For example, level 3 won with time 42.5 gives level_number 3, result "win", time 42.5, in that
// order.
EventParameters EventsSender::LevelFinishParameters(int levelNumber, const std::string& result, float time) {
    return {{"level_number", levelNumber}, {"result", result}, {"time", time}};
}

// The number is written as given, so the caller adds the 1: farm index 0 must arrive here as 1.
EventParameters EventsSender::LevelFarmStartParameters(int farmNumber) { return {{"farm_number", farmNumber}}; }

EventParameters EventsSender::LevelFarmFinishParameters(int farmNumber, const std::string& result, float time) {
    return {{"farm_number", farmNumber}, {"result", result}, {"time", time}};
}
