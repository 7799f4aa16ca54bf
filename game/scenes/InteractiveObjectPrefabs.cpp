/*
 * Holds the recipes for the explosive barrel and for the explosion effect it spawns. Registration
 * stores the barrel's recipe under its name; the recipe fills an empty root with the shape,
 * collider, hit box, shake source and blast settings. The effect is not registered, as the barrel
 * carries its template directly.
 */
#include "game/scenes/InteractiveObjectPrefabs.h"

#include <memory>

#include "engine/camera/Impulse.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Shape.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/core/GameLayers.h"
#include "game/gameplay/DamageObservable.h"
#include "game/presets/MolotovPreset.h"
#include "game/units/ExplodingBarrel.h"

namespace {

using engine::GameObject;
using engine::Vector3;

void BuildBarrel(GameObject& root) {
    namespace p = interactive_object_prefabs;
    // Scenery: it blocks shots and the player can shoot it. Its hit box is a body hit box, but
    // its blast searches the enemy layer only, so barrels never set each other off.
    root.SetLayer(engine::Layers::Default);

    GameObject& model = GameObject::Create("Model", &root.transform());
    // The root stands on the floor, so the model and the capsule are both raised by half the
    // height: 1.0 * 0.5 = 0.5, which makes them span 0 to 1. Change the two together, or shots
    // will miss what is drawn.
    model.transform().SetLocalPosition({0.0f, p::kBarrelHeight * 0.5f, 0.0f});
    model.shape = engine::Shape{engine::Shape::Kind::Cylinder,
                                {2 * p::kBarrelRadius, p::kBarrelHeight, 2 * p::kBarrelRadius},
                                engine::Color(0.75f, 0.1f, 0.05f)};

    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(p::kBarrelRadius);
    capsule.SetHeight(p::kBarrelHeight);
    capsule.SetCenter({0.0f, p::kBarrelHeight * 0.5f, 0.0f});
    auto& hitBox = root.AddComponent<BodyDamageObservable>();
    auto& shake = root.AddComponent<engine::ImpulseSource>();

    // Each barrel gets a preset of its own, so changing one barrel's power or range leaves the
    // others alone.
    auto preset = std::make_shared<MolotovPreset>();
    preset->_power = p::kBarrelPower;
    preset->_range = p::kBarrelRange;

    auto& barrel = root.AddComponent<ExplodingBarrel>();
    barrel._model = &model;
    // The range is a radius and the effect size a diameter: a range of 4 gives a sphere 8 across,
    // as wide as the blast.
    barrel._partEffect = p::MakeExplosionEffectPrefab(2 * p::kBarrelRange);
    barrel._damageObservable = &hitBox;
    barrel._health = p::kBarrelHealth;
    barrel._damagePlayer = 0.0f;
    barrel._isOneShot = true;
    barrel._impulseSource = &shake;
    barrel._preset = std::move(preset);
    barrel._layerMask = 1 << GameLayers::Enemy;
    // The clip is looked up while a barrel is being built, so an engine must be current by then;
    // registering the template does not need one.
    barrel._explosionClip = engine::Engine::Current().audio().GetClip("Explosion");
    barrel._delay = 0.0f;
}

}  // namespace

engine::Prefab interactive_object_prefabs::MakeExplosionEffectPrefab(float size) {
    // The size is captured by value because the recipe runs after this function has returned.
    return engine::Prefab{"Effect_Explosion", [size](GameObject& root) {
                              root.SetLayer(engine::Layers::IgnoreRaycast);
                              root.shape = engine::Shape{engine::Shape::Kind::Sphere, Vector3::one * size,
                                                     engine::Color(1.0f, 0.55f, 0.1f)};
                              auto& ps = root.AddComponent<engine::ParticleSystem>();
                              engine::ParticleSystem::MainModule main;
                              // One burst without a loop: a particle born at the end of the 1.0 s
                              // can live until 2.5 s, so removing the effect earlier would cut it
                              // short.
                              main.duration = 1.0f;
                              main.loop = false;
                              main.startLifetime = 1.5f;
                              ps.SetMain(main);
                          }};
}

engine::Prefab interactive_object_prefabs::MakeExplosiveBarrelPrefab() {
    return engine::Prefab{kExplosiveBarrel, BuildBarrel};
}

void RegisterInteractiveObjectPrefabs(engine::PrefabRegistry& registry) {
    registry.Register(interactive_object_prefabs::MakeExplosiveBarrelPrefab());
}
