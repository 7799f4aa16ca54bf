/*
 * Answers farm map lookups by bringing the index into the list first, so both getters return a
 * reference into levels that lasts only until that list changes.
 */
#include "game/presets/FarmCollection.h"

#include <algorithm>

#include "engine/data/Json.h"
#include "game/core/PresetJson.h"
#include "game/presets/CheckedAccess.h"

const FarmCollection::Level& FarmCollection::Clamped(int index) const {
    // Must run before the clamp: with no entries the upper bound would be -1, below the lower
    // bound 0, which std::clamp does not allow.
    if (levels.empty()) preset_access::ThrowOutOfRange("FarmCollection", index, 0);
    return levels[static_cast<std::size_t>(std::clamp(index, 0, Count() - 1))];
}

const std::string& FarmCollection::GetEnvironmentLevel(int index) const { return Clamped(index).environment; }
const std::string& FarmCollection::GetJsonName(int index) const { return Clamped(index).jsonName; }

void ReadPreset(const nlohmann::json& j, FarmCollection::Level& out) {
    engine::Read(j, "jsonName", out.jsonName);
    engine::Read(j, "environment", out.environment);
}

void ReadPreset(const nlohmann::json& j, FarmCollection& out) { preset_json::ReadRecords(j, "levels", out.levels); }
