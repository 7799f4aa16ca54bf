#pragma once

// Explosive presets: the blast of a thrown grenade, a bomb or a barrel.

#include <string>

#include <nlohmann/json_fwd.hpp>

class MolotovPreset {
public:
    float _power = 0;     // damage of the blast
    float _range = 0;     // blast radius, also the scale of the blast effect
    float _duration = 0;  // flight time of a throw and lifetime of the blast
    float _rate = 0;      // carried
    float _projectileSpeed = 0;  // carried
    std::string _prefab;  // template of the thrown projectile

    float Power() const { return _power; }
    float Range() const { return _range; }
    float Duration() const { return _duration; }
    float Rate() const { return _rate; }
    float ProjectileSpeed() const { return _projectileSpeed; }
    const std::string& Prefab() const { return _prefab; }
};

// Unbound and unread; kept so the data model is complete.
class GrenadePresetSO {
public:
    float Damage = 0;
    float Radius = 0;
};

void ReadPreset(const nlohmann::json& j, MolotovPreset& out);
void ReadPreset(const nlohmann::json& j, GrenadePresetSO& out);
