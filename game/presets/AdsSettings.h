#pragma once

// Interstitial pacing.

#include <nlohmann/json_fwd.hpp>

class AdsSettings {
public:
    int minLevelToShowInter = 2;     // campaign level from which the result windows request interstitials
    bool userCoffeeTimeInter = true; // the active-play interstitial is on
    float coffeeTime = 45;           // seconds of continuous touch before it
};

void ReadPreset(const nlohmann::json& j, AdsSettings& out);
