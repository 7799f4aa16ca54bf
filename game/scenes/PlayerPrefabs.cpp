/*
 * Builds the player's template and the small effects its weapons use. The player's recipe works
 * from the inside out: model, unit view, aim points, body, behaviours, shooting, rigs and grenade,
 * and last the player controller, which collects references to the rest. That order matters, since
 * later steps look up components that earlier ones added. The animator controller is built once
 * and shared, and its clip names and lengths match the reload clips given to the shooting
 * behaviour.
 */
#include "game/scenes/PlayerPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Impulse.h"
#include "engine/core/GameObject.h"
#include "engine/core/Shape.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameLayers.h"
#include "game/gameplay/UnitView.h"
#include "game/player/AimTargetForAnimation.h"
#include "game/player/PlayerController.h"
#include "game/scenes/ExplosivePrefabs.h"
#include "game/scenes/PrefabParts.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "game/shooter/AimBehaviour.h"
#include "game/shooter/BasicBehaviour.h"
#include "game/shooter/MoveBehaviour.h"
#include "game/shooter/RigComponent.h"
#include "game/shooter/RigController.h"
#include "game/shooter/ShootBehaviour.h"
#include "game/shooter/SniperBullet.h"
#include "game/shooter/WeaponRig.h"
#include "game/units/GrenadeSkill.h"

namespace {

using prefab_parts::Child;

using engine::GameObject;
using engine::Vector3;

// Like the other effects here, it sits on the layer that ray casts ignore, so a flash in front of
// the muzzle cannot stop a shot.
void BuildMuzzleFlash(GameObject& root) {
    root.SetLayer(engine::Layers::IgnoreRaycast);
    root.shape = engine::Shape{engine::Shape::Kind::Sphere, Vector3::one * 0.12f, engine::Color(1.0f, 0.85f, 0.3f)};
}

// A thin streak along its forward axis, from the muzzle outward.
void BuildShotTrace(GameObject& root) {
    root.SetLayer(engine::Layers::IgnoreRaycast);
    // The streak is 2 long and centred 1 ahead, so it spans 0 to 2 from the root. Place the root
    // at the muzzle and turn its z axis along the shot.
    GameObject& streak = Child(root, "Streak", {0.0f, 0.0f, 1.0f}, engine::Layers::IgnoreRaycast);
    streak.shape = engine::Shape{engine::Shape::Kind::Box, {0.02f, 0.02f, 2.0f}, engine::Color(1.0f, 0.95f, 0.6f)};
}

void BuildSparks(GameObject& root) {
    root.SetLayer(engine::Layers::IgnoreRaycast);
    root.shape = engine::Shape{engine::Shape::Kind::Sphere, Vector3::one * 0.08f, engine::Color(1.0f, 0.7f, 0.2f)};
    // A single burst: particles are born within 0.3 s and live 0.3 s, so the sparks are over after
    // 0.6 s at the latest.
    auto& ps = root.AddComponent<engine::ParticleSystem>();
    engine::ParticleSystem::MainModule main;
    main.duration = 0.3f;
    main.loop = false;
    main.startLifetime = 0.3f;
    ps.SetMain(main);
}

void BuildBulletHole(GameObject& root) {
    root.SetLayer(engine::Layers::IgnoreRaycast);
    // The box is only 0.005 deep along z, so it lies flat on a surface when its z axis follows the
    // surface normal.
    root.shape = engine::Shape{engine::Shape::Kind::Box, {0.05f, 0.05f, 0.005f}, engine::Color::black};
}

void BuildSniperBullet(GameObject& root) {
    root.SetLayer(engine::Layers::IgnoreRaycast);
    root.shape = engine::Shape{engine::Shape::Kind::Capsule, {0.02f, 0.02f, 0.06f}, engine::Color(0.8f, 0.6f, 0.2f)};
    auto& bullet = root.AddComponent<SniperBullet>();
    // A point slightly above and 0.25 behind the bullet. It is a child, so it moves and turns with
    // the bullet and is destroyed along with it.
    bullet.followPoint = &Child(root, "FollowPoint", {0.0f, 0.05f, -0.25f}, engine::Layers::IgnoreRaycast).transform();
}

std::shared_ptr<const engine::AnimationClipInfo> ReloadClip(const char* name, float length) {
    return std::make_shared<const engine::AnimationClipInfo>(engine::AnimationClipInfo{name, length, false});
}

// The arm rigs: the four rig sets the controller blends (all off until it chooses one), one hand and
// elbow pair per set for the weapon's poses, and the chest aims the weapon class offsets.
RigController& BuildRigs(GameObject& root, engine::Animator* animator, int layer) {
    GameObject& rigs = Child(root, "Rigs", Vector3::zero, layer);
    auto& controller = root.AddComponent<RigController>();
    controller.animator = animator;
    // The order of the names fixes the index of each set: 0 shooting, 1 cover, 2 running, 3
    // reloading. Both lists below grow by one per pass, so entry i of each belongs to the same
    // set. Reordering the names or skipping one push would shift what an index means.
    for (const char* name : {"ShootingRig", "CoverRig", "RunningRig", "ReloadingRig"}) {
        GameObject& set = Child(rigs, name, Vector3::zero, layer);
        auto& rig = set.AddComponent<engine::Rig>();
        rig.SetWeight(0.0f);
        controller._rigs.emplace_back(&rig);
        auto& arm = set.AddComponent<RigComponent>();
        // The hand target and the elbow hint are separate children of each set, so moving the arm
        // for one pose leaves the other three as they were.
        arm.target = &Child(set, "HandTarget", {0.25f, 1.3f, 0.4f}, layer).transform();
        arm.hint = &Child(set, "ElbowHint", {0.4f, 1.1f, 0.0f}, layer).transform();
        controller._rigsComponents.emplace_back(&arm);
    }
    // The chest aims hang beside the four sets and are not in the lists, so the set weights and
    // indexes do not cover them.
    controller._chest = &Child(rigs, "ChestAim", Vector3::zero, layer).AddComponent<engine::MultiAimConstraint>();
    controller._lowChest = &Child(rigs, "LowChestAim", Vector3::zero, layer).AddComponent<engine::MultiAimConstraint>();
    return controller;
}

// Runs once for each player built from the template. Everything created here hangs under the root,
// so the addresses stored between the parts stay valid as long as the player's hierarchy does.
void BuildPlayer(GameObject& root) {
    const int layer = GameLayers::Player;
    // The model comes first: the player model and the rigs find it as child 0.
    GameObject& model = Child(root, "Model", Vector3::zero, layer);
    auto& capsule = model.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    // The centre is half of the 1.8 height, which puts the bottom of the capsule at the root's own
    // level, y = 0.
    capsule.SetCenter({0.0f, 0.9f, 0.0f});

    // Must run before the lookup below, whose result is used without a null test: this call is
    // what adds the player's unit view and its animator.
    unit_view_prefabs::BuildPlayerView(root);
    auto* view = root.GetComponent<PlayerUnitView>();
    view->Animator()->SetController(player_prefabs::PlayerAnimatorController());

    GameObject& followPoint = Child(root, "FollowPoint", {0.0f, 1.6f, 0.0f}, layer);
    // Starts 5 ahead at chest height. The grenade skill and the aiming component both use this one
    // object, so a throw and the aim pose follow the same point.
    GameObject& aimTarget = Child(root, "AimTarget", {0.0f, 1.4f, 5.0f}, layer);
    // Enemies aim 1.4 above this point (its height plus its scale plus 0.4): at the player's chest.
    GameObject& shootPointForEnemy = Child(root, "ShootPointForEnemy", Vector3::zero, layer);

    // The manager reads the body and its bounds when it wakes: both come before it.
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);  // the player model moves it; it never falls
    body.SetUseGravity(false);
    // These three come before the player controller, which looks two of them up by type at the
    // end; if they were added later it would store null.
    root.AddComponent<BasicBehaviour>();
    root.AddComponent<MoveBehaviour>();
    root.AddComponent<AimBehaviour>();

    auto& impulse = root.AddComponent<engine::ImpulseSource>();
    impulse.defaultVelocity = {0.0f, -0.05f, 0.0f};
    auto& shoot = root.AddComponent<ShootBehaviour>();
    shoot.muzzleFlash = SceneTemplate(engine::Prefab{player_prefabs::kMuzzleFlash, BuildMuzzleFlash});
    shoot.shot = SceneTemplate(engine::Prefab{player_prefabs::kShotTrace, BuildShotTrace});
    shoot.sparks = SceneTemplate(engine::Prefab{player_prefabs::kSparks, BuildSparks});
    // The bullet is stored as a plain prefab, while the three effects above are wrapped as scene
    // templates.
    shoot._bullet = engine::Prefab{player_prefabs::kSniperBullet, BuildSniperBullet};
    shoot._impulseSource = &impulse;
    // Each clip takes its length from the constant that the animator controller also uses, so a
    // changed reload time reaches both. The names must match too.
    shoot.reloadRifleAnimation = ReloadClip("ReloadRifle", player_prefabs::kReloadRifleLength);
    shoot.reloadShotGunAnimation = ReloadClip("ReloadShotGun", player_prefabs::kReloadShotgunLength);
    shoot.reloadPistolAnimation = ReloadClip("ReloadPistol", player_prefabs::kReloadPistolLength);
    // A mask with one bit per layer, so a layer is tested with a bitwise and. Anything outside
    // these two layers does not count as organic.
    shoot.organicMask = (1 << GameLayers::Enemy) | (1 << GameLayers::Player);
    // A player can be built without an audio system; the ground sound then keeps its default and
    // the rest of the setup goes on.
    if (engine::AudioSystem* audio = engine::AudioSystem::TryCurrent())
        shoot.groundSound = audio->GetClip("Impact_Ground");
    shoot.soundVolume = 0.3f;

    root.AddComponent<WeaponRig>();
    // The rigs get the same animator as the unit view and the grenade skill, so all of them drive
    // one state machine.
    RigController& rigs = BuildRigs(root, view->Animator(), layer);
    auto& grenade = root.AddComponent<GrenadeSkill>();
    grenade._grenadePrefab = explosive_prefabs::MakeGrenadePrefab();
    // The throw state of this animator's controller raises the ThrowGrenade event at the release
    // time, which is the cue for the grenade to leave the hand.
    grenade._animator = view->Animator();
    grenade._rightHand = &Child(root, "RightHand", {0.25f, 1.4f, 0.3f}, layer).transform();
    grenade.target = &aimTarget.transform();

    // The index the level managers and the player model read.
    auto& controller = root.AddComponent<PlayerController>();
    controller.followPoint = &followPoint.transform();
    controller.basicBehaviour = root.GetComponent<BasicBehaviour>();
    controller.aimBehaviour = root.GetComponent<AimBehaviour>();
    controller.shotBehaviour = &shoot;
    // The component goes on the aim target itself, not on the root, so it works on the point that
    // the grenade skill already holds.
    controller.aimTarget = &aimTarget.AddComponent<AimTargetForAnimation>();
    controller.aimTarget->_collisionMask = (1 << 0) | (1 << GameLayers::Enemy);  // scenery, cover and enemies
    controller.grenadeSkill = &grenade;
    controller.rigController = &rigs;
    controller.shootPointForEnemy = &shootPointForEnemy.transform();
}

}  // namespace

// A function-local static: the first call builds the controller and later calls return the same
// one, so all players share it. It is const, so the current values belong in each player's
// animator. In the grenade layer, setting Grenade to true leads from Empty to Throw, and the state
// returns to Empty once it is false again; code that starts a throw must therefore clear the flag
// as well. Parameters are found by name, so a renamed one must also change wherever it is set.
std::shared_ptr<const engine::AnimatorController> player_prefabs::PlayerAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> controller =
        engine::AnimatorControllerBuilder("Player")
            .Bool("Aim")
            .Bool("Corner")
            .Bool("Grounded")
            .Bool("Jump")
            .Bool("Cover")
            .Bool("BlockedAim")
            .Bool("Reload")
            .Bool("Death")
            .Bool("Grenade")
            .Bool("CoverNeedSit")
            .Bool("ComeOutCoverL")
            .Bool("ComeOutCover")
            .Bool("ComeOutCoverR")
            .Bool("BackToCoverL")
            .Bool("BackToCover")
            .Bool("BackToCoverR")
            .Bool("ExitCover")
            .Float("Speed")
            .Float("Crouch")
            .Float("H")
            .Float("V")
            .Float("ReloadSpeed", 1.0f)
            .Int("Weapon")
            .Trigger("ChangeWeapon")
            .Trigger("Shooting")
            .Trigger("CrouchDie")
            .Trigger("StandDie")
            .Clip("ReloadRifle", kReloadRifleLength)
            .Clip("ReloadShotGun", kReloadShotgunLength)
            .Clip("ReloadPistol", kReloadPistolLength)
            .Layer("Base Layer")
            .State("Idle", 1.0f, true)
            .Layer("Shooting", 0.0f)
            .Layer("Aim", 0.0f)
            .Layer("Cover", 0.0f)
            .Layer("Grenade", 0.0f)
            .State("Empty", 1.0f, true)
            .Transition("Throw")
            .WhenBool("Grenade", true)
            .State("Throw", kThrowLength)
            .Event(kThrowReleaseTime, "ThrowGrenade")
            .Transition("Empty")
            .WhenBool("Grenade", false)
            .Layer("Reload", 0.0f)
            .Build();
    return controller;
}

engine::Prefab player_prefabs::MakePlayerPrefab() { return engine::Prefab{kPlayer, BuildPlayer}; }

// Registers the same build functions that the shooting behaviour gets directly, so a lookup by
// name gives the same effect. The bullet hole is not set on the player above, so this entry is its
// only way out of here.
void RegisterPlayerPrefabs(engine::PrefabRegistry& registry) {
    registry.Register(player_prefabs::MakePlayerPrefab());
    registry.Register(player_prefabs::kMuzzleFlash, BuildMuzzleFlash);
    registry.Register(player_prefabs::kShotTrace, BuildShotTrace);
    registry.Register(player_prefabs::kSparks, BuildSparks);
    registry.Register(player_prefabs::kBulletHole, BuildBulletHole);
    registry.Register(player_prefabs::kSniperBullet, BuildSniperBullet);
}
