#pragma once
// The level environments' templates, one per environment name: a root with the level's scenery,
// which the campaign manager shapes from the level file once it has instantiated the template.
// Everything is a Shape on the Default layer and nothing collides: the shots and the hide logic of
// the game are written for levels without cover geometry, so a box may only be seen.
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/level/LevelEnvironment.h"

namespace engine {
class PrefabRegistry;
}

namespace environment_prefabs {
inline constexpr const char* kGround = "Ground";
inline constexpr const char* kPlayerCover = "PlayerCover";
inline constexpr const char* kEnemyCover = "EnemyCover";
// How far the ground reaches past the outermost point of the level, and how thick it is.
inline constexpr float kGroundMargin = 10.0f;
inline constexpr float kGroundThickness = 0.1f;
// A cover box stands this far in front of the spot it covers, facing the other side.
inline constexpr float kCoverDistance = 0.8f;
inline constexpr float kCoverWidth = 1.6f;
inline constexpr float kCoverDepth = 0.5f;
inline constexpr float kHighCoverHeight = 1.9f;
inline constexpr float kLowCoverHeight = 1.0f;
inline constexpr engine::Color kDefaultGroundColor{0.35f, 0.35f, 0.35f};
inline constexpr engine::Color kDefaultCoverColor{0.55f, 0.45f, 0.3f};
}  // namespace environment_prefabs

// Ground under every point of the level; a box in front of each waypoint's hide point, facing the
// player's way (low where the player crouches); a box in front of each enemy position, facing
// that waypoint's hide point (high where the file says so).
class ShapedEnvironment : public LevelEnvironment {
public:
    void Build(const BaseLevelHolder& level) override;

    engine::Color groundColor = environment_prefabs::kDefaultGroundColor;
    engine::Color coverColor = environment_prefabs::kDefaultCoverColor;
};

// Registers the template of every environment the presets may name.
void RegisterEnvironmentPrefabs(engine::PrefabRegistry& registry);
