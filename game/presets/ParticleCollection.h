#pragma once

// The pooled hit effects, by type.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/enums/EnumNames.h"

class ParticleCollection {
public:
    enum class ParticleType : int32_t {
        DamageEffect = 0,
        HeadShotEffect = 1,
    };

    class Particle {
    public:
        ParticleType type = ParticleType::DamageEffect;
        std::string prefab;  // effect template
    };

    std::vector<Particle> particles;

    // The template of the first entry of that type; empty (no template, no message) when none.
    std::string GetParticlePrefab(ParticleType type) const;
};

template <>
struct EnumTable<ParticleCollection::ParticleType> {
    using E = ParticleCollection::ParticleType;
    static constexpr std::array entries{
        EnumEntry<E>{E::DamageEffect, "DamageEffect"},
        EnumEntry<E>{E::HeadShotEffect, "HeadShotEffect"},
    };
};

void ReadPreset(const nlohmann::json& j, ParticleCollection::Particle& out);
void ReadPreset(const nlohmann::json& j, ParticleCollection& out);
