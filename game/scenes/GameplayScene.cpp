/*
 * Builds the three level scenes from one common part and one installer that differs by scene. The
 * common part creates the cameras, the aim objects and the shake source, and stores their
 * addresses in the level view. The installer is then added on an inactive object, receives the
 * container and the view, and is activated as the last step, so that it finds both in place. The
 * project container may be null in the common part: the player template and the ray caster are
 * then left unset.
 */
#include "game/scenes/GameplayScene.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameLayers.h"
#include "game/level/BossLevelManagerInstaller.h"
#include "game/level/LevelManagerInstaller.h"
#include "game/level/LevelView.h"
#include "game/level/SniperLevelManagerInstaller.h"
#include "game/scenes/PlayerPrefabs.h"
#include "game/shooter/FollowTarget.h"
#include "game/shooter/SniperCameraController.h"
#include "game/ui/GUIView.h"
#include "game/ui/hud/CrosshairTransition.h"

namespace {

using engine::GameObject;

// The body is left as the component has it, so a caller that needs third-person follow sets it on
// the returned reference.
engine::VirtualCamera& VirtualCamera(engine::Scene& scene, const char* name, int priority) {
    auto& go = scene.CreateGameObject(name);
    auto& camera = go.AddComponent<engine::VirtualCamera>();
    camera.SetPriority(priority);
    return camera;
}

// The view and everything it references; the installer comes after, so it wakes with the view set.
LevelView& BuildLevelView(engine::Scene& scene, const std::shared_ptr<engine::di::Container>& projectContainer) {
    auto& viewObject = scene.CreateGameObject("LevelView");
    auto& view = viewObject.AddComponent<LevelView>();

    // A null container, a missing registry and an unknown template name all end in the same logged
    // error. The build goes on, so the cameras and the other references are still set.
    auto registry = projectContainer ? projectContainer->TryResolve<engine::PrefabRegistry>() : nullptr;
    if (const engine::Prefab* player = registry ? registry->Find(player_prefabs::kPlayer) : nullptr)
        view.playerPrefab = *player;
    else
        engine::Log::Error("[GameplayScene] no player template is registered: the level cannot build its player");

    // At rest the priorities are 10, 9 and 8, so this camera leads; a camera raised to 11 passes
    // it by one and gives the lead back when it drops.
    auto& main = VirtualCamera(scene, "MainVirtualCamera", gameplay_scene::kMainCameraPriority);
    main.body = engine::VirtualCameraBody::ThirdPersonFollow;
    auto& sub = VirtualCamera(scene, "SubVirtualCamera", gameplay_scene::kSubCameraPriority);
    sub.body = engine::VirtualCameraBody::ThirdPersonFollow;
    auto& bullet = VirtualCamera(scene, "BulletCamera", gameplay_scene::kBulletCameraPriority);
    view.mainVirtualCamera = &main;
    view.subVirtualCamera = &sub;
    view.bulletCamera = &bullet;

    auto& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    // The camera, its brain, the look control and the kill-camera controller share one object. The
    // view and the crosshair get this same camera, so they agree on what the player sees.
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    cameraObject.AddComponent<engine::CameraBrain>();
    auto& follow = cameraObject.AddComponent<FollowTarget>();
    auto& killCamera = cameraObject.AddComponent<SniperCameraController>();
    killCamera._followTarget = &follow;
    view.mainCamera = &camera;
    view.followTarget = &follow;

    // The aim point the crosshair moves on a shot, and the camera pivot whose first child the look
    // control turns.
    auto& controller = scene.CreateGameObject("GameController");
    auto& transition = controller.AddComponent<CrosshairTransition>();
    transition.mainCamera = &camera;
    // One bit per layer: layer 0 gives 1, and the enemy layer adds its own bit. Add a bit here for
    // a new layer the crosshair should be able to hit.
    transition.raycastLayer = (1 << 0) | (1 << GameLayers::Enemy);
    auto& target = scene.CreateGameObject("AimPoint", &controller.transform());
    transition.targetPoint = &target.transform();
    auto& pivot = scene.CreateGameObject("CameraPivot", &controller.transform());
    // Must stay the first child of the pivot, because the look control turns the child at index 0.
    // It is created before the pivot is handed over below.
    scene.CreateGameObject("RightFollowTarget", &pivot.transform());
    transition.SetFollowPoint(&pivot.transform());
    view.gameController = &controller;

    auto& shake = scene.CreateGameObject("DamageImpulseSource");
    view.damageImpulseSource = &shake.AddComponent<engine::ImpulseSource>();

    // The interface root comes from the container, not from this scene. Without it the ray caster
    // keeps its default and the view is still returned.
    if (auto gui = projectContainer ? projectContainer->TryResolve<GUIView>() : engine::Ref<GUIView>{})
        view.raycaster = gui->gameObject().GetComponentInChildren<engine::EventSystem>(true);
    return view;
}

// The installer types name their view fields differently, so this template sets only the
// container. The object is returned inactive: the caller must store the view and then activate it,
// or the installer does not wake.
template <class Installer>
Installer& AddInstaller(engine::Scene& scene, const std::shared_ptr<engine::di::Container>& projectContainer) {
    auto& go = scene.CreateGameObject("LevelInstaller");
    go.SetActive(false);  // wakes once its container is set
    auto& installer = go.AddComponent<Installer>();
    installer.projectContainer = projectContainer;
    return installer;
}

}  // namespace

void BuildGameplayScene(engine::Scene& scene, const std::shared_ptr<engine::di::Container>& projectContainer) {
    LevelView& view = BuildLevelView(scene, projectContainer);
    auto& installer = AddInstaller<LevelManagerInstaller>(scene, projectContainer);
    installer._levelView = &view;
    // Keep this last: activation wakes the installer, which must already hold the view.
    installer.gameObject().SetActive(true);
}

void BuildSniperScene(engine::Scene& scene, const std::shared_ptr<engine::di::Container>& projectContainer) {
    LevelView& view = BuildLevelView(scene, projectContainer);
    auto& installer = AddInstaller<SniperLevelManagerInstaller>(scene, projectContainer);
    // The sniper level uses the same view type and the same objects as the campaign; only the
    // installer and its field differ.
    installer._sniperLevelView = &view;
    installer.gameObject().SetActive(true);
}

void BuildBossScene(engine::Scene& scene, const std::shared_ptr<engine::di::Container>& projectContainer) {
    LevelView& view = BuildLevelView(scene, projectContainer);
    auto& installer = AddInstaller<BossLevelManagerInstaller>(scene, projectContainer);
    installer._flyBossLevelView = &view;
    // The same order holds here: view, container, view field, then activation.
    installer.gameObject().SetActive(true);
}
