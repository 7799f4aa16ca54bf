#pragma once

// The level file records, a plain header so that the player and the level managers read them
// without the authoring components (game/level/BaseLevelBuilder.h).
//
// A level file holds one BaseLevelHolder. Members are written in declaration order; a reader takes
// them in any order, keeps the default for a missing scalar and reads a missing list as empty.
// Vectors are {x, y, z}, the camera rotation {x, y, z, w}, Euler angles are degrees, enumerations
// are stored as their numbers.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/enums/EnemyPointRangeType.h"
#include "game/enums/InteractiveObjectType.h"

// An object placed in the level (explosive barrels).
struct BaseInteractiveObject {
    InteractiveObjectType interactiveType = InteractiveObjectType::ExplosiveBarrel;
    engine::Vector3 rot;  // Euler degrees
    engine::Vector3 pos;
};

// A spawn record: where units of a wave appear and which shooting points they may take.
struct BaseEnemyPoint {
    bool sit = false;  // carried; no level manager reads it
    bool oneTimeSpawn = false;
    bool onlyKami = false;
    bool helmet = false;  // carried; no level manager reads it
    engine::Vector3 spawnPoint;
    engine::Vector3 exitPoint;  // first walk target of a unit leaving this spawn
    EnemyPointRangeType rangeType = EnemyPointRangeType::None;
    // Entries of the waypoint's enemyPositions, in preference order; a boss's flight path.
    std::vector<engine::Vector3> coverPoints;
};

struct BaseWave {
    bool isSlowMoActive = false;
    std::vector<BaseEnemyPoint> enemies;
    // One unit per entry, each a UniqueTypeUnit number.
    std::vector<int> idUnitPresets;
};

// One step of the level: the player's cover spot, its waves and the enemies' shooting points.
// The six enemy-point lists run in parallel: entry k of each belongs to shooting point k.
struct BaseWaypoint {
    bool needSit = false;
    bool lowCover = false;
    bool leftCamera = false;
    bool leftStand = false;
    bool noEnemy = false;
    bool enemiesAttackFirst = false;
    std::vector<engine::Vector3> enemyPositions;
    std::vector<EnemyPointRangeType> enemyPositionsType;
    std::vector<bool> enemyHighCover;
    std::vector<bool> isLockedCover;  // may be empty: nothing is locked
    std::vector<bool> enemyStandPositionIsLeft;
    std::vector<engine::Vector3> enemyStandPositionCover;
    engine::Vector3 hidePos;
    engine::Vector3 hideRot;  // Euler degrees
    engine::Vector3 standPos;
    // Camera pivot and look limits of the step; only the unused camera-move operation reads them.
    engine::Vector3 cameraPos;
    engine::Vector3 cameraRot;
    float topClamp = 0.0f;
    float botClamp = 0.0f;
    float leftClamp = 0.0f;
    float rightClamp = 0.0f;
    std::vector<BaseWave> waves;
    int enemyOnScreen = 0;  // 0 or less means 3
    std::vector<BaseInteractiveObject> interactiveObjects;

    // How many units the step's commander keeps engaged.
    int EffectiveEnemyOnScreen() const { return enemyOnScreen <= 0 ? 3 : enemyOnScreen; }
    // Entry k of isLockedCover, false when the list is shorter (an empty list locks nothing).
    bool IsLocked(std::size_t k) const { return k < isLockedCover.size() && isLockedCover[k]; }
};

// A unit fighting on the player's side (sniper levels).
struct Ally {
    bool sit = false;
    bool helmet = false;
    engine::Vector3 spawnPoint;
    engine::Vector3 standPoint;
    std::vector<int> idStrategyPreset;  // carried; nothing reads it
    int idUnitPreset = 0;                 // UniqueTypeUnit number
};

// The root record of a level file.
struct BaseLevelHolder {
    engine::Vector3 startPositionCamera;
    engine::Quaternion startRotationCamera;
    engine::Vector3 spawnPoint;
    engine::Vector3 spawnRotation;  // Euler degrees
    bool withoutEnemy = false;
    std::vector<BaseWaypoint> waypoints;
    std::vector<Ally> allyPoints;
};

// Reading and writing are defined beside the exporters, in game/level/BaseLevelBuilder.cpp.

// Reading (found by engine::Read and engine::ReadDocument). A member of the wrong type throws
// engine::DataError naming the member path ("waypoints[1].waves[0].idUnitPresets[2]").
void from_json(const nlohmann::json& j, BaseInteractiveObject& out);
void from_json(const nlohmann::json& j, BaseEnemyPoint& out);
void from_json(const nlohmann::json& j, BaseWave& out);
void from_json(const nlohmann::json& j, BaseWaypoint& out);
void from_json(const nlohmann::json& j, Ally& out);
void from_json(const nlohmann::json& j, BaseLevelHolder& out);

// Writing, every member in declaration order (an ordered document keeps that order).
void to_json(nlohmann::ordered_json& j, const BaseInteractiveObject& in);
void to_json(nlohmann::ordered_json& j, const BaseEnemyPoint& in);
void to_json(nlohmann::ordered_json& j, const BaseWave& in);
void to_json(nlohmann::ordered_json& j, const BaseWaypoint& in);
void to_json(nlohmann::ordered_json& j, const Ally& in);
void to_json(nlohmann::ordered_json& j, const BaseLevelHolder& in);

// A rotation the level may use: x, y, z, w of a quaternion whose length is 1 within a slack that
// covers seven written digits.
inline constexpr float kUnitRotationSlack = 1e-3f;
bool IsUnitRotation(const engine::Quaternion& q);

// A whole level file's text. Throws engine::DataError naming the source and the member, also for a
// range type outside its enumeration and a rotation that is not a unit quaternion.
BaseLevelHolder ParseLevel(std::string_view text, std::string_view sourceName);
// The text a level exporter writes: indented by 2, members in declaration order.
std::string WriteLevel(const BaseLevelHolder& level);
