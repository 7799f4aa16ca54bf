/*
 * Binds each build index to the function that fills that scene, so the scene manager can build a
 * scene when it is loaded. The start scene and the three levels share the project container
 * through their callbacks; the menu and the weapon test scene take no container and are registered
 * as plain functions.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/BootstrapInstaller.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/LoadSceneController.h"
#include "game/scenes/MetaScene.h"
#include "game/scenes/TestWeaponScene.h"

void RegisterGameScenes(engine::SceneManager& scenes, std::shared_ptr<engine::di::Container> projectContainer) {
    // The start scene holds the bootstrap, which installs the shared services into the project
    // container.
    scenes.RegisterScene(SceneIndex::Start, "Start",
                         [projectContainer](engine::Scene& scene) { BuildStartScene(scene, projectContainer); });
    scenes.RegisterScene(LoadSceneController::MetaSceneId, "Meta", &BuildMetaScene);
    using Builder = void (*)(engine::Scene&, const std::shared_ptr<engine::di::Container>&);
    // Adapts a two-argument level builder to the one-argument callback. The container is captured
    // by value, so it outlives this call; a null one turns the callback into a no-op.
    auto level = [projectContainer](Builder build) {
        return [projectContainer, build](engine::Scene& scene) {
            if (projectContainer) build(scene, projectContainer);
        };
    };
    scenes.RegisterScene(LoadSceneController::GameplaySceneId, "Gameplay", level(&BuildGameplayScene));
    scenes.RegisterScene(LoadSceneController::SniperSceneId, "Sniper", level(&BuildSniperScene));
    scenes.RegisterScene(LoadSceneController::BossFightSceneId, "BossFight", level(&BuildBossScene));
    scenes.RegisterScene(LoadSceneController::TestWeaponSceneId, "TestWeapon", &BuildTestWeaponScene);
}
