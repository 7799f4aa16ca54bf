/*
 * Builds the whole range in the constructor, in the order the parts need each other: prefabs,
 * camera, crosshair, aim, then the player, whose behaviours are given the earlier ones. The parts
 * talk through shared events kept as public members, so a test can raise onTouch or listen to
 * onShot just as the game objects do. An engine must be current before a range is made, because
 * the constructor asks for it at once. Guns and enemies are added afterwards with Arm and Spawn.
 */
#pragma once
// A shooting range: the player template at the origin facing +Z with its camera over the right
// shoulder, the crosshair at the centre of the screen, and the guns, views and effects registered.
// Shared by the shooting tests and benchmarks.
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/device/Device.h"
#include "engine/physics/Layers.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ReactiveEvent.h"
#include "game/scenes/PlayerPrefabs.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "game/scenes/WeaponPrefabs.h"
#include "game/shooter/AimBehaviour.h"
#include "game/shooter/AimController.h"
#include "game/shooter/BasicBehaviour.h"
#include "game/shooter/InteractiveWeapon.h"
#include "game/shooter/ShootBehaviour.h"
#include "game/weapon/WeaponPresetSO.h"

class ShootingScene {
public:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 900;
    static constexpr float kEyeHeight = 1.65f;  // the camera's height: a view's head centre
    static constexpr float kCameraX = 0.5f;     // over the right shoulder
    static constexpr float kCameraZ = -1.5f;
    // The enemy view the range's tests shoot at, and where it stands with its head's centre on the
    // crosshair.
    static constexpr const char* kEnemy = "UnitView_TerroristAK47";
    // Same x as the camera, so the view stands straight ahead of it, 11.5 units away (from z -1.5
    // to 10). Its feet are at height 0, which puts the head's centre at kEyeHeight, on the
    // camera's axis.
    static constexpr engine::Vector3 kHeadOnCrosshair{kCameraX, 0.0f, 10.0f};

    ShootingScene() {
        // Set before anything is built, so the canvas below, sized with the same constants,
        // matches the screen.
        engine::Engine::Current().screen().SetResolution(kWidth, kHeight);
        RegisterPlayerPrefabs(registry);
        RegisterWeaponPrefabs(registry);
        RegisterUnitViewPrefabs(registry);

        auto& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        cam.transform().SetPosition({kCameraX, kEyeHeight, kCameraZ});
        camera = &cam.AddComponent<engine::Camera>();

        auto& canvas = engine::GameObject::Create("Canvas");
        auto& canvasRect = canvas.AddComponent<engine::RectTransform>();
        canvasRect.SetSize({kWidth, kHeight});
        // Puts the canvas's centre at (800, 450), the middle of the screen. The crosshair is its
        // child and gets no offset of its own, so it sits there too.
        canvasRect.SetAnchoredPosition({kWidth / 2.0f, kHeight / 2.0f});
        auto& cross = engine::GameObject::Create("Crosshair", &canvas.transform());
        crosshair = &cross.AddComponent<engine::RectTransform>();
        crosshair->SetSize({40, 40});

        auto& aimObject = engine::GameObject::Create("Aim");
        // Kept inactive while the fields are filled in, so that the controller does not go live
        // with its crosshair and mask unset.
        aimObject.SetActive(false);
        aim = &aimObject.AddComponent<AimController>();
        aim->_aimRectTransform = crosshair;
        aim->_layerMask = ShootBehaviour::kDefaultShotMask;
        aim->_screenFactor = 0.001f;
        aimObject.SetActive(true);
        aim->Init(onTouch, nullptr, nullptr, nullptr, nullptr, camera);

        // Find's result is used unchecked here, in Arm and in Spawn, so the names must be among
        // the prefabs registered above.
        player = &engine::Instantiate(*registry.Find(player_prefabs::kPlayer));
        player->GetComponent<BasicBehaviour>()->Init(nullptr, camera);
        aimBehaviour = player->GetComponent<AimBehaviour>();
        // Aiming and shooting are given the same onReadyShoot, and onTouch also goes to the aim
        // controller. Passing a different event to one of them would cut it off from the others.
        aimBehaviour->Init(onReadyShoot, onTouch, aim);
        shoot = player->GetComponent<ShootBehaviour>();
        shoot->Init(onTouch, onReload, onReadyShoot, aim, onReloading, onChangeWeapon, onShot, effects, 1.0f, nullptr);
    }

    // A gun from its template, armed as a level arms the player.
    InteractiveWeapon& Arm(const std::string& gun, const WeaponStats& stats) {
        const engine::Prefab* prefab = registry.Find(gun);
        auto& w = *engine::Instantiate(*prefab).GetComponent<InteractiveWeapon>();
        w.InitPreset(nullptr, stats);
        w.Init(onReload, onAmmo, player);
        w.PickUp(false);
        // Added last, once the gun has its stats, events and owner, so the shooting behaviour
        // receives a finished weapon.
        shoot->AddWeapon(&w);
        return w;
    }

    static WeaponStats Stats(float damage, float fireRate, int magazine, int pellets = 1, float reloadTime = 1.0f,
                             float crit = 3.0f) {
        // The braces value-initialise the struct, so fields not set below do not hold leftover
        // memory. Stats(10, 5, 30) gives one pellet a shot, a reload time of 1 and a critical
        // multiplier of 3.
        WeaponStats s{};
        s.damage = damage;
        s.fireRate = fireRate;
        s.magazineCapacity = magazine;
        s.bulletCountPerShot = pellets;
        s.reloadTime = reloadTime;
        s.recoilPower = 1.0f;
        s.criticalMultiplier = crit;
        return s;
    }

    engine::GameObject& Spawn(const std::string& view, const engine::Vector3& at) {
        // Turned half round, because the player looks along +Z and the view has to face back
        // towards it.
        return engine::Instantiate(*registry.Find(view), at, engine::Quaternion::Euler(0, 180, 0));
    }

    engine::PrefabRegistry registry;
    // The plain pointers refer to objects in the engine's scene, so they must not be used once
    // that scene or the engine is gone.
    engine::Camera* camera = nullptr;
    engine::RectTransform* crosshair = nullptr;
    AimController* aim = nullptr;
    engine::GameObject* player = nullptr;
    AimBehaviour* aimBehaviour = nullptr;
    ShootBehaviour* shoot = nullptr;
    // Member initialisers run before the constructor's body, so these events already exist when
    // the Init calls there hand them out.
    std::shared_ptr<ReactiveEvent<bool>> onTouch = std::make_shared<ReactiveEvent<bool>>();
    std::shared_ptr<ReactiveEvent<bool>> onReadyShoot = std::make_shared<ReactiveEvent<bool>>();
    std::shared_ptr<ReactiveEvent<>> onReload = std::make_shared<ReactiveEvent<>>();
    std::shared_ptr<ReactiveEvent<bool>> onReloading = std::make_shared<ReactiveEvent<bool>>();
    std::shared_ptr<ReactiveEvent<>> onChangeWeapon = std::make_shared<ReactiveEvent<>>();
    std::shared_ptr<ReactiveEvent<>> onShot = std::make_shared<ReactiveEvent<>>();
    std::shared_ptr<ReactiveEvent<int>> onAmmo = std::make_shared<ReactiveEvent<int>>();
    std::shared_ptr<engine::ReactiveProperty<bool>> effects = std::make_shared<engine::ReactiveProperty<bool>>(true);
};
