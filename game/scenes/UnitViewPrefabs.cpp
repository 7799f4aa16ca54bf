/*
 * Turns a view name into a template whose builder fills an empty root object when the template is
 * used. The name loses its prefix, the remaining model name picks a kind, and the kind picks the
 * player or the enemy builder. The builders add colliders, damage observables and child objects,
 * then store pointers to them in the view component, so the view finds its parts without
 * searching. The parts belong to the same object tree as the view that points at them. The pooled
 * hit effects are built separately, by one small builder that differs only in colour and duration.
 */
#include "game/scenes/UnitViewPrefabs.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Shape.h"
#include "engine/core/Transform.h"
#include "engine/particles/LineRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/core/GameLayers.h"
#include "game/gameplay/BillboardSpriteRenderer.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/EnemyHealthView.h"
#include "game/gameplay/HealthInfo.h"
#include "game/gameplay/UnitView.h"
#include "game/presets/TemplateNames.h"
#include "game/scenes/PrefabParts.h"
#include "game/shooter/RigComponent.h"
#include "game/units/EnemyRigController.h"
#include "game/units/Helmet.h"
#include "game/units/PointBarController.h"
#include "game/units/UnitAnimator.h"

namespace {

using prefab_parts::Child;

using engine::GameObject;
using engine::Vector3;

constexpr std::string_view kPrefix = "UnitView_";

enum class ViewKind { Player, Enemy, Sniper, FlyBoss };

// A model that matches no special name becomes an ordinary enemy, so a new enemy model needs no
// entry here, while a new sniper or flying boss does.
ViewKind KindOf(std::string_view model) {
    if (model == "Player") return ViewKind::Player;
    if (model == "TerroristSniper") return ViewKind::Sniper;
    if (model == "FlyBoss" || model == "FlyBoss2") return ViewKind::FlyBoss;
    return ViewKind::Enemy;
}

// The body hit box: on the root, so that shots and explosions find the view from the collider.
template <class Observable>
Observable& AddBody(GameObject& root) {
    // The box spans y 0.2 to 1.6 (0.9 plus or minus 0.7). The collider goes on before the
    // observable, and callers fetch it afterwards with GetComponent.
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.SetSize({0.5f, 1.4f, 0.3f});
    box.SetCenter({0.0f, 0.9f, 0.0f});
    return root.AddComponent<Observable>();
}

// The holder is a direct child of the root, so its offset is measured from the feet.
GameObject& AddGunHolder(GameObject& root, int layer) {
    // The shooting pose is static: the gun (and its muzzle, a ray origin) stays at chest height in front.
    return Child(root, "GunHolder", {0.22f, 1.35f, 0.35f}, layer);
}

// The order matters: the view component comes first because each later step stores a pointer in
// it, and the extras for snipers and flying bosses come last because they extend a finished enemy.
void BuildEnemy(GameObject& root, ViewKind kind, const std::string& model) {
    const int layer = GameLayers::Enemy;
    root.SetLayer(layer);
    const bool boss = kind == ViewKind::FlyBoss;
    root.shape = engine::Shape{engine::Shape::Kind::Capsule, {0.5f, 1.8f, 0.3f},
                           boss ? engine::Color(0.5f, 0.1f, 0.6f) : engine::Color(0.7f, 0.2f, 0.15f), model};
    root.shape->center = {0.0f, 0.9f, 0.0f};  // the root is at the feet

    // Held through the base type so that the shared wiring below is written once; the
    // kind-specific fields are reached by a cast at the end.
    EnemyUnitView* view = nullptr;
    if (kind == ViewKind::FlyBoss) view = &root.AddComponent<FlyBossUnitView>();
    else if (kind == ViewKind::Sniper) view = &root.AddComponent<SniperUnitView>();
    else view = &root.AddComponent<EnemyUnitView>();

    view->_bodyDamageObservable = &AddBody<BodyDamageObservable>(root);
    // Finds the box that AddBody has just put on the root; before that call there would be nothing
    // to find.
    view->_collider = root.GetComponent<engine::BoxCollider>();
    view->_animator = &root.AddComponent<engine::Animator>();
    view->_animator->SetController(UnitAnimatorController());
    view->_healthInfo = &root.AddComponent<HealthInfo>();
    view->_gunHolder = &AddGunHolder(root, layer).transform();

    // The head is a child with its own collider and observable, so a hit on it can be told from a
    // body hit. It spans y 1.52 to 1.78 and so overlaps the top of the body box, which ends at
    // 1.6.
    GameObject& head = Child(root, "Head", {0.0f, unit_view_prefabs::kHeadHeight, 0.0f}, layer);
    head.AddComponent<engine::SphereCollider>().SetRadius(unit_view_prefabs::kHeadRadius);
    view->_headDamageObservable = &head.AddComponent<HeadDamageObservable>();
    // Shape sizes are full extents, hence twice the radius, so the drawn head matches its hit
    // sphere.
    head.shape = engine::Shape{engine::Shape::Kind::Sphere, Vector3::one * (2 * unit_view_prefabs::kHeadRadius),
                           engine::Color(0.9f, 0.75f, 0.6f)};

    // Slightly larger than the head all round, so a head shot meets it first.
    GameObject& helmetObject = Child(root, "Helmet", {0.0f, unit_view_prefabs::kHeadHeight + 0.02f, 0.0f}, layer);
    // Radius 0.16 and height 0.36 around y 1.67 give a span of 1.49 to 1.85, which covers the
    // head's 1.52 to 1.78. If the head grows, these margins keep pace because they are added to
    // its constants.
    auto& capsule = helmetObject.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(unit_view_prefabs::kHeadRadius + 0.03f);
    capsule.SetHeight(2 * unit_view_prefabs::kHeadRadius + 0.1f);
    // While the capsule is off, shots reach the head sphere behind it. The model below is hidden
    // to match, so the helmet's look and its hit box start in the same state.
    capsule.SetEnabled(false);
    auto& helmetHitBox = helmetObject.AddComponent<HelmetDamageObservable>();
    GameObject& helmetModel = Child(helmetObject, "HelmetModel", Vector3::zero, layer);
    helmetModel.shape =
        engine::Shape{engine::Shape::Kind::Sphere, {0.34f, 0.3f, 0.34f}, engine::Color(0.25f, 0.3f, 0.2f)};
    // Only the model child is deactivated; the helmet object itself stays active, and with it the
    // Helmet component that holds both parts.
    helmetModel.SetActive(false);
    auto& helmet = helmetObject.AddComponent<Helmet>();
    helmet._helmetObservable = &helmetHitBox;
    helmet._healthHelmet = unit_view_prefabs::kHelmetStrength;
    helmet._coliderHelmet = &capsule;
    helmet._viewHelmet = &helmetModel.transform();

    // Markers above the head sit on Ignore Raycast: nothing aims at them.
    GameObject& billboard = Child(root, "Billboard", {0.0f, 2.05f, 0.0f}, engine::Layers::IgnoreRaycast);
    billboard.shape = engine::Shape{engine::Shape::Kind::Box, {0.15f, 0.15f, 0.01f}, engine::Color::red};
    view->_billboard = &billboard.AddComponent<BillboardSpriteRenderer>();
    // Starts hidden, but the view keeps the component pointer and can reach it while the object is
    // inactive.
    billboard.SetActive(false);

    GameObject& healthView = Child(root, "HealthView", {0.0f, 2.25f, 0.0f}, engine::Layers::IgnoreRaycast);
    healthView.shape = engine::Shape{engine::Shape::Kind::Box, {0.6f, 0.06f, 0.01f}, engine::Color::green};
    view->_healthView = &healthView.AddComponent<EnemyHealthView>();
    healthView.AddComponent<PointBarController>();  // the unit model fills it from its health

    // The rig and arm objects sit at zero offset, so the target and hint positions below read as
    // offsets from the unit's feet, like the gun holder's.
    GameObject& rigObject = Child(root, "Rig", Vector3::zero, layer);
    auto& rig = rigObject.AddComponent<engine::Rig>();
    auto& rigController = rigObject.AddComponent<EnemyRigController>();
    rigController.rig = &rig;
    GameObject& armIK = Child(rigObject, "RightArmIK", Vector3::zero, layer);
    armIK.AddComponent<engine::TwoBoneIKConstraint>();
    auto& rigComponent = armIK.AddComponent<RigComponent>();
    // The hand target shares the gun holder's x and y and lies 0.05 behind it; the hint, lower and
    // further back, shows which way the elbow bends.
    rigComponent.target = &Child(armIK, "Target", {0.22f, 1.35f, 0.3f}, layer).transform();
    rigComponent.hint = &Child(armIK, "Hint", {0.3f, 1.2f, -0.1f}, layer).transform();
    rigController.rigComponent = &rigComponent;

    // The line has two points, a start and an end, and stays disabled until something switches it
    // on. It begins 0.15 in front of the gun holder.
    if (kind == ViewKind::Sniper) {
        GameObject& laser = Child(root, "Laser",
                                  {0.22f, 1.35f, 0.5f}, engine::Layers::IgnoreRaycast);
        auto& line = laser.AddComponent<engine::LineRenderer>();
        line.SetPositionCount(2);
        line.SetEnabled(false);
        // The cast is valid because this same kind made the view a SniperUnitView above; the two
        // conditions must stay in step. The boss branch relies on the same pairing.
        static_cast<SniperUnitView*>(view)->_laser = &line;
    }
    if (kind == ViewKind::FlyBoss) {
        auto* bossView = static_cast<FlyBossUnitView*>(view);
        bossView->_rocketLauncher = &Child(root, "RocketLauncher", {0.0f, 1.9f, 0.3f}, layer).transform();
        // A second health view, apart from the common one wired above, and 0.15 higher so that the
        // two do not overlap.
        GameObject& bossHealth = Child(root, "BossHealth", {0.0f, 2.4f, 0.0f}, engine::Layers::IgnoreRaycast);
        bossView->_enemyHealth = &bossHealth.AddComponent<EnemyHealthView>();
        GameObject& death = Child(root, "DeathParticles", {0.0f, 1.0f, 0.0f}, engine::Layers::IgnoreRaycast);
        auto& ps = death.AddComponent<engine::ParticleSystem>();
        ps.SetLoop(false);
        ps.SetDuration(1.0f);
        ps.SetStartLifetime(1.0f);
        death.shape = engine::Shape{engine::Shape::Kind::Sphere, Vector3::one, engine::Color(1.0f, 0.5f, 0.0f)};
        // The whole object is inactive, not just the particles, so neither the sphere nor the
        // effect shows until the view activates it.
        death.SetActive(false);
        bossView->_deathParticles = &death;
    }
}

}  // namespace

// Unlike an enemy, the player gets a single body box with no separate head or helmet, and the
// animator is left without a controller here.
void unit_view_prefabs::BuildPlayerView(GameObject& root) {
    const int layer = GameLayers::Player;
    root.SetLayer(layer);
    root.shape =
        engine::Shape{engine::Shape::Kind::Capsule, {0.5f, 1.8f, 0.3f}, engine::Color(0.2f, 0.4f, 0.8f), "Player"};
    root.shape->center = {0.0f, 0.9f, 0.0f};  // the root is at the feet
    auto& view = root.AddComponent<PlayerUnitView>();
    view._bodyDamageObservable = &AddBody<PlayerDamageObservable>(root);
    view._collider = root.GetComponent<engine::BoxCollider>();
    view._animator = &root.AddComponent<engine::Animator>();
    view._audioSource = &root.AddComponent<engine::AudioSource>();
    view._gunHolder = &AddGunHolder(root, layer).transform();
}

namespace {

void BuildEffect(GameObject& root, const engine::Color& color, float duration) {
    root.SetLayer(engine::Layers::IgnoreRaycast);
    root.shape = engine::Shape{engine::Shape::Kind::Sphere, Vector3::one * 0.2f, color};
    auto& ps = root.AddComponent<engine::ParticleSystem>();
    engine::ParticleSystem::MainModule main;
    main.duration = duration;
    main.loop = false;
    main.startLifetime = duration;
    main.playOnAwake = false;  // the pool starts it
    ps.SetMain(main);
}

}  // namespace

engine::Prefab unit_view_prefabs::MakeUnitViewPrefab(std::string_view name) {
    // "UnitView_FlyBoss" becomes "FlyBoss"; a name without the prefix is taken whole as the model.
    // It is copied into a string because the builder runs later, when the caller's view may no
    // longer be valid.
    std::string model(name.starts_with(kPrefix) ? name.substr(kPrefix.size()) : name);
    const ViewKind kind = KindOf(model);
    // Kind and model are captured by value, so the builder depends on nothing from this call and
    // can run any number of times.
    return engine::Prefab{std::string(name), [kind, model](GameObject& root) {
                              if (kind == ViewKind::Player) BuildPlayerView(root);
                              else BuildEnemy(root, kind, model);
                          }};
}

void RegisterUnitViewPrefabs(engine::PrefabRegistry& registry) {
    for (const TemplateName& t : template_names::kUnitViews)
        registry.Register(unit_view_prefabs::MakeUnitViewPrefab(t.name));
}

void RegisterPooledEffectPrefabs(engine::PrefabRegistry& registry) {
    registry.Register("Effect_Damage", [](GameObject& root) { BuildEffect(root, engine::Color::red, 0.3f); });
    registry.Register("Effect_HeadShot",
                      [](GameObject& root) { BuildEffect(root, engine::Color(1.0f, 0.3f, 0.0f), 0.5f); });
}
