#pragma once
// The contents of the level scenes: the level view with the player's template, the cover view's,
// firing view's and kill camera's virtual cameras, the main camera with the look control and the
// kill-camera controller, the game controller with the crosshair's aim point, the camera-shake
// source and the installer. Ground, cover and the look of a level are the environment's.
//
// The project container gives the interface root (its event system is the view's ray caster) and
// the template registry (the player's template); the installer takes the container to make the
// scene's own.
#include <memory>

namespace engine {
class Scene;
namespace di {
class Container;
}
}  // namespace engine

namespace gameplay_scene {
// Priorities of the virtual cameras: the sub camera takes over at 11 while firing and drops to 9,
// the kill camera takes over at 11 during a flight and rests at 8.
inline constexpr int kMainCameraPriority = 10;
inline constexpr int kSubCameraPriority = 9;
inline constexpr int kBulletCameraPriority = 8;
}  // namespace gameplay_scene

// The campaign scene (build index 2).
void BuildGameplayScene(engine::Scene& scene, const std::shared_ptr<engine::di::Container>& projectContainer);
// The sniper scene (3) and the boss scene (4), with their installers.
void BuildSniperScene(engine::Scene& scene, const std::shared_ptr<engine::di::Container>& projectContainer);
void BuildBossScene(engine::Scene& scene, const std::shared_ptr<engine::di::Container>& projectContainer);
