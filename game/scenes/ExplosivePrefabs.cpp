/*
 * Assembles the exploding objects in code: each builder takes an empty root, sets its layer, adds
 * a visible model and the components, and hands the main component pointers to the others along
 * with its tuning values. The Make functions pair a builder with a name, and the registration at
 * the end enters all four templates. The clips and blast presets are obtained while a builder
 * runs, not at registration.
 */
#include "game/scenes/ExplosivePrefabs.h"

#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Impulse.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Shape.h"
#include "engine/core/Transform.h"
#include "engine/particles/LineRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/core/GameLayers.h"
#include "game/gameplay/DamageObservable.h"
#include "game/presets/MolotovPreset.h"
#include "game/scenes/InteractiveObjectPrefabs.h"
#include "game/units/ExplodingBarrel.h"
#include "game/units/GrenadeFlyBoss.h"
#include "game/units/GrenadeProjectile.h"

namespace {

using engine::GameObject;
using engine::Vector3;
namespace p = explosive_prefabs;

// Copies the root's layer as it is at the call, so a builder must set that layer first. The model
// is a child of its own, which lets the main component address the visible part apart from the
// root.
GameObject& Model(GameObject& root, engine::Shape shape) {
    GameObject& model = GameObject::Create("Model", &root.transform());
    model.SetLayer(root.layer());
    model.shape = std::move(shape);
    return model;
}

// Makes a new preset on every call, so objects built from one template don't share it. Fields not
// set here keep the preset's defaults.
std::shared_ptr<MolotovPreset> Blast(float power, float range, float duration) {
    auto preset = std::make_shared<MolotovPreset>();
    preset->_power = power;
    preset->_range = range;
    preset->_duration = duration;
    return preset;
}

// Needs a current engine at the time the builder runs.
engine::AudioClipPtr Clip(const char* name) { return engine::Engine::Current().audio().GetClip(name); }

// Carried in the kamikaze's hands, on the unit's layer so the player can shoot it. Its blast searches
// the enemy layer: the carrier and its neighbours take it, a bomb close by is set off by it.
void BuildBomb(GameObject& root) {
    root.SetLayer(GameLayers::Enemy);
    GameObject& model =
        Model(root, engine::Shape{engine::Shape::Kind::Cylinder, {0.3f, 0.4f, 0.3f}, engine::Color(0.3f, 0.3f, 0.1f)});
    root.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    auto& hitBox = root.AddComponent<BodyDamageObservable>();
    auto& bomb = root.AddComponent<ExplodingBarrel>();
    bomb._model = &model;
    // Sized from the range, here 2 * 3 = 6, so that the effect follows when the range is changed.
    bomb._partEffect = interactive_object_prefabs::MakeExplosionEffectPrefab(2 * p::kBombRange);
    bomb._damageObservable = &hitBox;
    bomb._health = p::kBombHealth;
    bomb._damagePlayer = p::kBombDirectDamage;
    bomb._isOneShot = true;
    bomb._impulseSource = &root.AddComponent<engine::ImpulseSource>();
    bomb._preset = Blast(p::kBombPower, p::kBombRange, 0.0f);
    // A mask has one bit per layer, hence the shift: layer 8 would give 256, while the bare index
    // 8 would select layer 3.
    bomb._layerMask = 1 << GameLayers::Enemy;
    bomb._explosionClip = Clip("Explosion");
    bomb._delay = p::kBombDelay;
}

// Shared by both rockets, which differ in name and bend. The bend is the curve's value at half
// time: 3 for the terrorist's rocket, 5 for the boss's.
void BuildRocket(GameObject& root, float bend) {
    root.SetLayer(GameLayers::Enemy);
    GameObject& model =
        Model(root, engine::Shape{engine::Shape::Kind::Capsule, {0.15f, 0.15f, 0.6f}, engine::Color(0.4f, 0.4f, 0.4f)});
    root.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
    auto& rocket = root.AddComponent<GrenadeFlyBoss>();
    // Out at the middle of the flight, straight in at both ends.
    rocket._animationCurve = engine::AnimationCurve{{0.0f, 0.0f}, {0.5f, bend}, {1.0f, 0.0f}};
    rocket._explosionPart = interactive_object_prefabs::MakeExplosionEffectPrefab(2.0f);
    rocket._viewModel = &model.transform();
    rocket._impulseSource = &root.AddComponent<engine::ImpulseSource>();
    rocket._bodyDamageObservable = &root.AddComponent<BodyDamageObservable>();
    rocket._explosionClip = Clip("Explosion");
    // The flight sound sits on its own source, set to play as the object wakes; the explosion clip
    // is given to the rocket separately.
    auto& flight = root.AddComponent<engine::AudioSource>();
    flight.SetClip(Clip("Shot_Rocket"));
    flight.SetPlayOnAwake(true);
    rocket._audioSource = &flight;
}

// Not a shot target: Ignore Raycast for the grenade and its blast.
void BuildGrenade(GameObject& root) {
    root.SetLayer(engine::Layers::IgnoreRaycast);
    GameObject& model = Model(
        root, engine::Shape{engine::Shape::Kind::Sphere, Vector3::one * 0.12f, engine::Color(0.2f, 0.35f, 0.15f)});
    GameObject& blast = GameObject::Create("Blast", &root.transform());
    blast.SetLayer(engine::Layers::IgnoreRaycast);
    blast.shape = engine::Shape{engine::Shape::Kind::Sphere, Vector3::one, engine::Color(1.0f, 0.5f, 0.1f, 0.6f)};
    auto& particles = blast.AddComponent<engine::ParticleSystem>();
    // One burst without a loop: a particle emitted at the end of the one-second cycle can live
    // until 2.5 seconds.
    engine::ParticleSystem::MainModule main;
    main.duration = 1.0f;
    main.loop = false;
    main.startLifetime = 1.5f;
    particles.SetMain(main);
    // Hides the sphere and holds back the particles until the child is activated.
    blast.SetActive(false);

    auto& line = root.AddComponent<engine::LineRenderer>();
    line.SetStartColor(engine::Color(1.0f, 1.0f, 1.0f, 0.8f));
    line.SetEndColor(engine::Color(1.0f, 0.3f, 0.1f, 0.8f));
    // Only the component is switched off: it sits on the root, and deactivating that object would
    // take the whole grenade with it.
    line.SetEnabled(false);

    auto& grenade = root.AddComponent<GrenadeProjectile>();
    grenade._particleSystem = &particles;
    grenade._projectileModel = &model;
    grenade._preset = Blast(p::kGrenadePower, p::kGrenadeRange, p::kGrenadeDuration);
    // The curve is 0 at both ends and 3 at the middle.
    grenade._animationCurve = engine::AnimationCurve{{0.0f, 0.0f}, {0.5f, p::kGrenadeArc}, {1.0f, 0.0f}};
    grenade._lineRenderer = &line;
    // Selects the enemy layer alone, which leaves out the grenade's own layer.
    grenade._layerMask = 1 << GameLayers::Enemy;
    grenade._audioClip = Clip("Explosion");
    grenade._impulseSource = &root.AddComponent<engine::ImpulseSource>();
}

}  // namespace

engine::Prefab explosive_prefabs::MakeBombPrefab() { return engine::Prefab{kBomb, BuildBomb}; }

// The bend is captured by value, since the builder runs after this function has returned.
engine::Prefab explosive_prefabs::MakeRocketPrefab(const char* name, float bend) {
    return engine::Prefab{name, [bend](GameObject& root) { BuildRocket(root, bend); }};
}

engine::Prefab explosive_prefabs::MakeGrenadePrefab() { return engine::Prefab{kGrenade, BuildGrenade}; }

void RegisterExplosivePrefabs(engine::PrefabRegistry& registry) {
    registry.Register(explosive_prefabs::MakeBombPrefab());
    registry.Register(
        explosive_prefabs::MakeRocketPrefab(explosive_prefabs::kTerroristRocket, explosive_prefabs::kRocketBend));
    registry.Register(
        explosive_prefabs::MakeRocketPrefab(explosive_prefabs::kBossRocket, explosive_prefabs::kBossRocketBend));
    registry.Register(explosive_prefabs::MakeGrenadePrefab());
}
