/*
 * Copies the interstitial pacing values from JSON, each under the same name as its field.
 */
#include "game/presets/AdsSettings.h"

#include "engine/data/Json.h"

void ReadPreset(const nlohmann::json& j, AdsSettings& out) {
    engine::Read(j, "minLevelToShowInter", out.minLevelToShowInter);
    engine::Read(j, "userCoffeeTimeInter", out.userCoffeeTimeInter);
    engine::Read(j, "coffeeTime", out.coffeeTime);
}
