#pragma once

// A unit's behaviour pattern: rows that the unit's queue builder turns into steps, one queue per
// strategy preset.

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/enums/StrategyType.h"

// One row of a strategy preset; which fields a step reads depends on its type.
class UnitStrategy {
public:
    StrategyType type = StrategyType::Hide;
    float duration = 0;             // Shoot, FakeShoot, Reload, Wait, ChangeCover, Dash (Hide/Rise use 0.75 s)
    float dashSpeedMultiplier = 0;  // carried; the dash uses its own factor
    float preAttackWaitTime = 0;    // burst family: aiming time before the first burst
    int bulletCount = 0;            // burst family: shots per burst
    float bulletDamage = 0;
    float bulletMissChance = 0;     // 0..1
    float bulletInterval = 0;       // seconds between shots
    float burstInterval = 0;        // burst family: seconds between bursts
    int burstCount = 0;             // burst family: number of bursts
    float percentBehindShelter = 0; // the damage record's cover percent
    bool damageBehindShelter = false;
    float distanceToAttack = 0;     // BarrelRoll: the kamikaze's extra arrival distance
    float laserPercent = 0;         // sniper laser: last share of the aiming time shown red, percent
    float damageEffect = 0;         // the damage record's power damage

    StrategyType Type() const { return type; }
    float Duration() const { return duration; }
    float DashSpeedMultiplier() const { return dashSpeedMultiplier; }
    float PreAttackWaitTime() const { return preAttackWaitTime; }
    int BulletCount() const { return bulletCount; }
    float BulletDamage() const { return bulletDamage; }
    float BulletMissChance() const { return bulletMissChance; }
    float BulletInterval() const { return bulletInterval; }
    float BurstInterval() const { return burstInterval; }
    int BurstCount() const { return burstCount; }
    float PercentBehindShelter() const { return percentBehindShelter; }
    bool DamageBehindShelter() const { return damageBehindShelter; }
    float DistanceToAttack() const { return distanceToAttack; }
    float LaserPercent() const { return laserPercent; }
    float DamageEffect() const { return damageEffect; }
};

class StrategyPresetSO {
public:
    int id = 0;
    std::vector<UnitStrategy> Strategies;
};

void ReadPreset(const nlohmann::json& j, UnitStrategy& out);
void ReadPreset(const nlohmann::json& j, StrategyPresetSO& out);
