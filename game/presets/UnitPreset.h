#pragma once

// Unit presets, one per unit model, and their kinds. References to other assets are kept twice: the
// id the data names (resolved by the preset library) and the resolved preset.
// The getters TypeUnit() and UniqueTypeUnit() hide the enum names inside these classes and their
// subclasses: write ::TypeUnit and ::UniqueTypeUnit there.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/enums/UnitEnums.h"
#include "game/presets/MolotovPreset.h"
#include "game/presets/StrategyPresetSO.h"
#include "game/weapon/WeaponPresetSO.h"

class StrategyPresetCollection;
class WeaponPresetCollection;

class UnitPreset {
public:
    virtual ~UnitPreset() = default;

    std::string name;                    // the asset's name, for messages
    float _speed = 3;                    // distance per second along the unit's path
    float _rotationSpeed = 5;            // rotation interpolation factor per second
    float _distanceToChangePoint = 0.5f; // arrival distance for the next path point
    int _order = 0;                      // the commander's assignment class
    float _health = 0;
    bool _hasHelmet = false;
    std::shared_ptr<WeaponPresetSO> _weaponPreset;
    ::TypeUnit _typeUnit = ::TypeUnit::Player;
    ::UniqueTypeUnit _uniqueTypeUnit = ::UniqueTypeUnit::Player;
    std::vector<std::shared_ptr<StrategyPresetSO>> _strategyPreset;
    std::string _viewPrefab;  // template of the unit's view
    std::string muzzleFlash;  // effect template spawned at the gun on each enemy shot
    std::string shot;         // shot-trace effect template
    std::string sparks;       // carried
    std::string bulletHole;   // carried

    // As named in the data, before resolution: a weapon id (0: none) and strategy preset ids.
    int _weaponPresetId = 0;
    std::vector<int> _strategyPresetIds;

    float Speed() const { return _speed; }
    float RotationSpeed() const { return _rotationSpeed; }
    float DistanceToChangePoint() const { return _distanceToChangePoint; }
    int Order() const { return _order; }
    float Health() const { return _health; }
    bool HasHelmet() const { return _hasHelmet; }
    const std::shared_ptr<WeaponPresetSO>& WeaponPreset() const { return _weaponPreset; }
    ::TypeUnit TypeUnit() const { return _typeUnit; }
    ::UniqueTypeUnit UniqueTypeUnit() const { return _uniqueTypeUnit; }
    const std::vector<std::shared_ptr<StrategyPresetSO>>& StrategyPreset() const { return _strategyPreset; }
    const std::string& ViewPrefab() const { return _viewPrefab; }
    // The asset's name; an unnamed preset reads as its kind and model ("EnemyUnitPreset TerroristAK47").
    std::string Name() const;

    // The kind's name as the data's "kind" member gives it.
    virtual std::string_view Kind() const { return "UnitPreset"; }
};

class EnemyUnitPreset : public UnitPreset {
public:
    std::string _damageParticlePrefab;    // carried; hit effects come from the particle collection
    std::string _headShotParticlePrefab;  // carried

    const std::string& DamageParticlePrefab() const { return _damageParticlePrefab; }
    const std::string& HeadShotParticlePrefab() const { return _headShotParticlePrefab; }
    std::string_view Kind() const override { return "EnemyUnitPreset"; }
};

class BossUnitPreset : public EnemyUnitPreset {
public:
    float _healthSecondPhase = 0;  // health given when the second phase starts
    int _attacksInFirstPhase = 0;  // passes of queue 0 before queue 1
    int _attacksInSecondPhase = 0; // passes of queue 2 before queue 3
    std::string _rocketPrefab;     // the rocket its rocket attack launches

    float HealthSecondPhase() const { return _healthSecondPhase; }
    int AttacksInFirstPhase() const { return _attacksInFirstPhase; }
    int AttacksInSecondPhase() const { return _attacksInSecondPhase; }
    const std::string& RocketPrefab() const { return _rocketPrefab; }
    std::string_view Kind() const override { return "BossUnitPreset"; }
};

class KamikazeUnitPreset : public EnemyUnitPreset {
public:
    std::string _bombPreset;  // the bomb template it carries as its weapon

    const std::string& BombPreset() const { return _bombPreset; }
    std::string_view Kind() const override { return "KamikazeUnitPreset"; }
};

class RocketUnitPreset : public EnemyUnitPreset {
public:
    std::string _rocketPrefab;  // the rocket its rocket shot launches

    const std::string& RocketPrefab() const { return _rocketPrefab; }
    std::string_view Kind() const override { return "RocketUnitPreset"; }
};

class MolotovUnitPreset : public UnitPreset {
public:
    std::shared_ptr<MolotovPreset> _skillPreset;  // its throwing skill, written inline

    const std::shared_ptr<MolotovPreset>& SkillPreset() const { return _skillPreset; }
    std::string_view Kind() const override { return "MolotovUnitPreset"; }
};

class PlayerUnitPreset : public UnitPreset {
public:
    float _timeCoverAnimation = 0;
    std::string _footstepClip;  // audio clip name

    float TimeCoverAnimation() const { return _timeCoverAnimation; }
    const std::string& FootstepClip() const { return _footstepClip; }
    std::string_view Kind() const override { return "PlayerUnitPreset"; }
};

void ReadPreset(const nlohmann::json& j, UnitPreset& out);
void ReadPreset(const nlohmann::json& j, EnemyUnitPreset& out);
void ReadPreset(const nlohmann::json& j, BossUnitPreset& out);
void ReadPreset(const nlohmann::json& j, KamikazeUnitPreset& out);
void ReadPreset(const nlohmann::json& j, RocketUnitPreset& out);
void ReadPreset(const nlohmann::json& j, MolotovUnitPreset& out);
void ReadPreset(const nlohmann::json& j, PlayerUnitPreset& out);

// The kinds the data's "kind" member may name, in the order above.
const std::vector<std::string_view>& UnitPresetKinds();

// A unit preset of the kind its "kind" member names (UnitPreset when the member is absent); an
// unknown kind throws engine::DataError naming the member "kind".
std::shared_ptr<UnitPreset> ReadUnitPreset(const nlohmann::json& j);

// Resolves the weapon id and strategy ids into presets; an id that names nothing throws
// engine::DataError naming "_weaponPreset" or "_strategyPreset[i]".
void ResolveReferences(UnitPreset& preset, const WeaponPresetCollection& weapons,
                       const StrategyPresetCollection& strategies);
