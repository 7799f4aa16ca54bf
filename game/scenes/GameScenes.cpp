#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/LoadSceneController.h"

void RegisterGameScenes(engine::SceneManager& scenes) {
    // The start scene holds the bootstrap once the shared services exist; for now it is empty, as are
    // the others until their contents are built.
    scenes.RegisterScene(SceneIndex::Start, "Start", [](engine::Scene&) {});
    scenes.RegisterScene(LoadSceneController::MetaSceneId, "Meta", [](engine::Scene&) {});
    scenes.RegisterScene(LoadSceneController::GameplaySceneId, "Gameplay", [](engine::Scene&) {});
    scenes.RegisterScene(LoadSceneController::SniperSceneId, "Sniper", [](engine::Scene&) {});
    scenes.RegisterScene(LoadSceneController::BossFightSceneId, "BossFight", [](engine::Scene&) {});
    scenes.RegisterScene(LoadSceneController::TestWeaponSceneId, "TestWeapon", [](engine::Scene&) {});
}
