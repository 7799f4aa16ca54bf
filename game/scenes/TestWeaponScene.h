#pragma once
// The test range (build index 5) in its least form: a camera, ground and a few targets to look
// at. The test range's own work completes it with its manager, the dummy and the weapon choice.
namespace engine {
class Scene;
}

namespace test_weapon_scene {
inline constexpr const char* kCamera = "Main Camera";
inline constexpr const char* kGround = "Ground";
inline constexpr const char* kTarget = "Target";
inline constexpr int kTargetCount = 3;
}  // namespace test_weapon_scene

void BuildTestWeaponScene(engine::Scene& scene);
