#pragma once

// The three authoring components of the campaign, boss and sniper scenes; they export a level file
// (the records are in game/presets/LevelRecords.h).

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/presets/LevelRecords.h"

class BaseLevelBuilder : public BaseMonobehaviour {
public:
    using BaseInteractiveObject = ::BaseInteractiveObject;
    using BaseEnemyPoint = ::BaseEnemyPoint;
    using BaseWave = ::BaseWave;
    using BaseWaypoint = ::BaseWaypoint;
    using Ally = ::Ally;
    using BaseLevelHolder = ::BaseLevelHolder;

    // Creation: the authoring rig stays inert while a level is played.
    void Awake() override;

    // Set by the scene that carries the rig.
    std::string _jsonName;  // the file name the level is exported to
    engine::Ref<engine::Transform> _spawnTransform;
    engine::Ref<engine::Transform> _startCamepraTransform;
    bool _withoutEnemy = false;
    std::vector<engine::Ref<engine::Transform>> _wayPoints;
};

class LevelBuilder : public BaseLevelBuilder {
public:
    void Awake() override;
};

class BossLevelBuilder : public BaseLevelBuilder {
public:
    void Awake() override;
};

// Deactivates itself through the base's creation step.
class SniperLevelBuilder : public BaseLevelBuilder {
public:
    std::vector<engine::Ref<engine::Transform>> _allyPoints;
};
