/*
 * Fills the menu scene from a constant table: one fixed camera, then one shape object per table
 * row under a common backdrop parent. The objects get no colliders or scripts here, so the scenery
 * is only for show.
 */
#include "game/scenes/MetaScene.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Shape.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Layers.h"

namespace {

using engine::Shape;
using engine::Vector3;

// The position is the centre and the size the full extent. The ground is 0.1 thick at y = -0.05,
// so its top lies at 0; a crate 1.2 high therefore needs y = 0.6 to stand on it.
struct Piece {
    const char* name;
    Shape::Kind kind;
    Vector3 position;
    Vector3 size;
    engine::Color color;
};

// A yard with crates, a wall and a barrel, seen from the player's height.
constexpr engine::Color kGroundColor{0.33f, 0.33f, 0.35f};
constexpr engine::Color kWallColor{0.5f, 0.32f, 0.26f};
constexpr engine::Color kCrateColor{0.6f, 0.45f, 0.25f};
constexpr engine::Color kBarrelColor{0.7f, 0.15f, 0.1f};

const Piece kPieces[] = {
    {"Ground", Shape::Kind::Box, {0.0f, -0.05f, 10.0f}, {40.0f, 0.1f, 40.0f}, kGroundColor},
    {"Wall", Shape::Kind::Box, {0.0f, 2.0f, 22.0f}, {30.0f, 4.0f, 0.5f}, kWallColor},
    {"Crate", Shape::Kind::Box, {-3.0f, 0.6f, 9.0f}, {1.2f, 1.2f, 1.2f}, kCrateColor},
    {"Crate", Shape::Kind::Box, {-2.2f, 0.5f, 11.0f}, {1.0f, 1.0f, 1.0f}, kCrateColor},
    {"Crate", Shape::Kind::Box, {4.0f, 0.9f, 14.0f}, {1.8f, 1.8f, 1.8f}, kCrateColor},
    {"Barrel", Shape::Kind::Cylinder, {2.5f, 0.6f, 8.0f}, {0.8f, 1.2f, 0.8f}, kBarrelColor},
};

}  // namespace

void BuildMetaScene(engine::Scene& scene) {
    auto& cameraObject = scene.CreateGameObject(meta_scene::kCamera);
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.transform().SetPosition({0.0f, 1.7f, 0.0f});
    cameraObject.transform().SetRotation(engine::Quaternion::Euler(8.0f, 0.0f, 0.0f));

    auto& backdrop = scene.CreateGameObject(meta_scene::kBackdrop);
    for (const Piece& piece : kPieces) {
        // Names repeat, as with the three crates, so a search by name cannot tell them apart. The
        // parent stays at the origin, so the table's coordinates are also local ones.
        auto& go = scene.CreateGameObject(piece.name, &backdrop.transform());
        go.SetLayer(engine::Layers::Default);
        go.transform().SetPosition(piece.position);
        go.shape = Shape{piece.kind, piece.size, piece.color, piece.name};
    }
}
