/*
 * Fills both explosive presets from JSON members of the same names, without range checks;
 * ValidatePresets later requires positive _power, _range and _duration on a molotov unit's skill.
 */
#include "game/presets/MolotovPreset.h"

#include "engine/data/Json.h"

void ReadPreset(const nlohmann::json& j, MolotovPreset& out) {
    engine::Read(j, "_power", out._power);
    engine::Read(j, "_range", out._range);
    engine::Read(j, "_duration", out._duration);
    engine::Read(j, "_rate", out._rate);
    engine::Read(j, "_projectileSpeed", out._projectileSpeed);
    engine::Read(j, "_prefab", out._prefab);
}

void ReadPreset(const nlohmann::json& j, GrenadePresetSO& out) {
    engine::Read(j, "Damage", out.Damage);
    engine::Read(j, "Radius", out.Radius);
}
