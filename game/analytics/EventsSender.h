#pragma once

// The game's analytics events, and their one home. Each goes to the analytics SDK and is copied
// into the ads SDK's event log:
//   "game_systems_inited"  no parameters                          bootstrap, last binding
//   "level_start"          level_number                           a campaign, boss or sniper level starts
//   "level_finish"         level_number, result, time             win, loss, or left without a result
//   "level_farm_start"     farm_number                            a farm level starts
//   "level_farm_finish"    farm_number, result, time              a farm level's win or loss
// "result" is "win", "lose" or "game_closed" (the last only in "level_finish"). "farm_number" is the
// farm index + 1. Parameters are written as one compact JSON object, keys in the order given.

#include <string>

#include "engine/sdk/EventParams.h"

using EventParameters = engine::sdk::EventParams;

class EventsSender {
public:
    EventsSender() = delete;

    static constexpr const char* kGameSystemsInited = "game_systems_inited";
    static constexpr const char* kLevelStart = "level_start";
    static constexpr const char* kLevelFinish = "level_finish";
    static constexpr const char* kLevelFarmStart = "level_farm_start";
    static constexpr const char* kLevelFarmFinish = "level_farm_finish";

    static constexpr const char* kResultWin = "win";
    static constexpr const char* kResultLose = "lose";
    static constexpr const char* kResultGameClosed = "game_closed";

    // The ads SDK's attribution services: the first only, or all of them.
    static constexpr int kFirstAttributionService = 1;
    static constexpr int kAllAttributionServices = 15;

    // Report, flush the analytics buffer, copy to the ads event log for the first service.
    static void SendLevelStart(const EventParameters& parameters);
    static void SendLevelFinish(const EventParameters& parameters);
    static void SendLevelFarmStart(const EventParameters& parameters);
    static void SendLevelFarmFinish(const EventParameters& parameters);
    // Report without parameters and without a flush; copied for every service.
    static void GameSystemsInited();

    // The parameter records, built in the order the events carry them.
    static EventParameters LevelStartParameters(int levelNumber);
    static EventParameters LevelFinishParameters(int levelNumber, const std::string& result, float time);
    static EventParameters LevelFarmStartParameters(int farmNumber);
    static EventParameters LevelFarmFinishParameters(int farmNumber, const std::string& result, float time);
};
