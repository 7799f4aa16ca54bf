#pragma once

// The markers level designers place under the authoring rig. They carry what the level file's
// records carry; the exporter turns them into a file. At run time they do nothing except that an
// enemy cover point keeps its range class up to date with its distance to the player's stand point.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/enums/EnemyPointRangeType.h"
#include "game/enums/InteractiveObjectType.h"

class UnitPreset;

// A waypoint's cover spot; the flags of the waypoint record.
class HidePoint : public engine::Component {
public:
    bool needSit = false;
    bool lowCover = false;
    bool leftCamera = false;
    bool leftStand = false;
    bool noEnemy = false;
    bool enemiesAttackFirst = false;
};

// A waypoint's camera pose and look limits, degrees.
class CameraPoint : public engine::Component {
public:
    static constexpr float kGizmoLength = 10.0f;

    struct GizmoLine {
        engine::Vector3 from;
        engine::Vector3 to;
        engine::Color color;
    };

    float topClamp = -40.0f;
    float botClamp = 70.0f;
    float leftClamp = -50.0f;
    float rightClamp = 50.0f;

    // The editor's drawing: red lines for the side limits (about the marker's up), blue for the
    // vertical ones (about its right), each kGizmoLength long from the marker.
    std::vector<GizmoLine> GizmoLines() const;
};

// A step's engagement limit.
class Step : public engine::Component {
public:
    int enemyOnScreen = 0;
};

// A wave: its units, written as presets with counts and expanded into one preset per unit.
class Wave : public engine::Component {
public:
    struct EnemyLevel {
        std::shared_ptr<const UnitPreset> preset;
        int count = 0;
    };

    bool isSlowMoActive = false;
    std::vector<std::shared_ptr<const UnitPreset>> unitPresets;  // derived from enemyPresets
    std::vector<EnemyLevel> enemyPresets;

    // Rebuilds unitPresets: each entry's preset, count times, in order.
    void FieldList();
    // The editor's validation.
    void OnValidate() { FieldList(); }
};

class StandPoint;

// An enemy shooting point; its range class follows its distance to the waypoint's stand point.
class EnemyPoint : public engine::Component {
public:
    using RangeType = EnemyPointRangeType;

    RangeType rangeType = RangeType::None;
    bool highCover = false;
    bool isLocked = false;
    bool standPointLeft = false;
    engine::Ref<StandPoint> _playerStandPoint;
    engine::Vector3 _lastPosition;

    // Unless one is set, takes the first stand point under the grandparent (hidden ones included).
    void Awake() override;
    // Recomputes when the point has moved.
    void Update() override;
    // Only with a stand point: None beyond its far radius, Far beyond mid, Mid beyond close, else Close.
    void UpdateRangeType();
};

// The player's stand position of a waypoint, with the three range radii.
class StandPoint : public engine::Component {
public:
    engine::Ref<StandPoint> _playerStandPoint;
    float closeRangeRadius = 0.0f;
    float midRangeRadius = 0.0f;
    float farRangeRadius = 0.0f;
    float textHeightOffset = 0.5f;

    float CloseRangeRadius() const { return closeRangeRadius; }
    float MidRangeRadius() const { return midRangeRadius; }
    float FarRangeRadius() const { return farRangeRadius; }

    // Recomputes every enemy point below this marker's parent.
    void UpdateAllEnemyPoints();
    // The editor's validation.
    void OnValidate() { UpdateAllEnemyPoints(); }
};

// A spawn point and the cover points its units use.
class Enemy : public engine::Component {
public:
    bool sit = false;
    bool helmet = false;
    bool oneTimeSpawn = false;
    bool onlyKami = false;
    std::vector<engine::Ref<EnemyPoint>> points;
    EnemyPoint::RangeType spawnPointType = EnemyPoint::RangeType::None;

    // The range class of the first cover point, None without one.
    void UpdateTypeFromFirstPoint();
};

// Stand positions of enemy shooting points.
class EnemyStandPoint : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> points;
};

// Where an interactive object goes.
class InteractiveObjectPoint : public engine::Component {
public:
    InteractiveObjectType interactiveType = InteractiveObjectType::ExplosiveBarrel;
};

// Grouping markers.
class EnemySpawnPoint : public engine::Component {};
class EnemyPositions : public engine::Component {};
class AllySpawnPoints : public engine::Component {};
