/*
 * Maps an effect type to its template by scanning the list in order, and reads that list from
 * JSON; ValidatePresets reports a type that has no entry.
 */
#include "game/presets/ParticleCollection.h"

#include "engine/data/Json.h"
#include "game/core/PresetJson.h"

std::string ParticleCollection::GetParticlePrefab(ParticleType type) const {
    for (const auto& p : particles)
        if (p.type == type) return p.prefab;
    return {};
}

void ReadPreset(const nlohmann::json& j, ParticleCollection::Particle& out) {
    engine::Read(j, "type", out.type);
    engine::Read(j, "prefab", out.prefab);
}

void ReadPreset(const nlohmann::json& j, ParticleCollection& out) {
    preset_json::ReadRecords(j, "particles", out.particles);
}
