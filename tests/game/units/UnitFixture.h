/*
 * Builds a small world in which unit tests can spawn enemies and observe what they do to a player.
 * The constructor registers prefab builders by name, sets up pools over that registry, and
 * publishes the player's transform and body damage observable through aimTarget_ and target_. A
 * test then shapes a preset with MakePreset, passes it to Spawn, and advances frames with
 * StepUntil. Spawned units share the fixture's events, properties and pools, so a value raised on
 * one of those members can reach them all. Hits on the player collect in playerDamage_, and
 * teardown runs from units to pools to engine.
 */
#pragma once
// Units on the shipped view templates (real-size hit boxes), with the units' animator controller, a
// health bar on each view, a test gun, bomb and rocket, the two pooled hit effects, a sound manager,
// and the player's view standing 10 units ahead as the aim target.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/core/GameLayers.h"
#include "game/enums/EnumNames.h"
#include "game/gameplay/DamageObservable.h"
#include "game/pool/ObjectPoolSystem.h"
#include "game/pool/ParticlePoolSystem.h"
#include "game/presets/TemplateNames.h"
#include "game/presets/UnitPresetCollection.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "game/shooter/InteractiveWeapon.h"
#include "game/units/BaseUnitPm.h"
#include "game/units/ExplodingBarrel.h"
#include "game/units/GrenadeFlyBoss.h"
#include "game/units/PointBarController.h"
#include "game/units/RiflemenUnitPm.h"
#include "game/units/UnitAnimator.h"
#include "tests/game/sound/SoundFixture.h"

namespace unit_test {

// These names are registry keys: the constructor registers builders under them, and presets refer
// to the guns and effects by the same strings.
inline constexpr const char* kRifle = "Gun_TestRifle";
inline constexpr const char* kPistol = "Gun_TestPistol";
inline constexpr const char* kBomb = "Bomb_Test";
inline constexpr const char* kRocket = "Rocket_Test";
inline constexpr const char* kFlash = "Effect_MuzzleFlash";
inline constexpr const char* kTrace = "Effect_ShotTrace";
inline const engine::Vector3 kPlayerPosition{0.0f, 0.0f, 10.0f};

// Fields other than type and duration keep the defaults of UnitStrategy, so a test that needs them
// sets them on the returned row.
inline UnitStrategy Row(StrategyType type, float duration = 1.0f) {
    UnitStrategy row;
    row.type = type;
    row.duration = duration;
    return row;
}

class UnitTest : public sound_test::SoundTest {
protected:
    UnitTest() {
        MakeManager();
        RegisterUnitViewPrefabs(*registry_);
        RegisterPooledEffectPrefabs(*registry_);
        RegisterGun(kRifle, InteractiveWeaponType::RIFLE);
        RegisterGun(kPistol, InteractiveWeaponType::PISTOL);
        // The builders for the flash and trace add nothing; they exist so that the names
        // MakePreset writes into each preset have a registry entry.
        registry_->Register(kFlash, [](engine::GameObject&) {});
        registry_->Register(kTrace, [](engine::GameObject&) {});
        RegisterBomb();
        RegisterRocket();

        pools_ = std::make_shared<ObjectPoolSystem>(registry_);
        particles_ = std::make_shared<ParticlePoolSystem>(nullptr);
        // Find runs immediately, so the effect prefabs must be registered before these entries are
        // added.
        particles_->AddEntry(ParticlePoolSystem::ParticleType::DamageEffect, registry_->Find("Effect_Damage"), 2, 10, 50);
        particles_->AddEntry(ParticlePoolSystem::ParticleType::HeadShotEffect, registry_->Find("Effect_HeadShot"), 2,
                             10, 50);

        engine::GameObject& player = engine::Instantiate(unit_view_prefabs::MakeUnitViewPrefab("UnitView_Player"));
        player.transform().SetPosition(kPlayerPosition);
        // Half a turn about the y axis gives the player the opposite heading to an unrotated
        // object.
        player.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        playerView_ = player.GetComponent<PlayerUnitView>();
        aimTarget_->SetValue(engine::Ref<engine::Transform>(&player.transform()));
        target_->SetValue(engine::Ref<DamageObservable>(playerView_->BodyDamageObservable()));
        // The callback captures this and appends to playerDamage_, so the subscription has to end
        // before the fixture's members go away.
        playerHits_ = playerView_->BodyDamageObservable()->OnDamageTaken().Subscribe(
            [this](const DamageContext& d) { playerDamage_.push_back({d, Engine().time().time()}); });
    }

    ~UnitTest() override {
        // Order matters: recording stops first, units are disposed while their pools still exist,
        // and the shared references are then dropped. engine_ is inherited, so without the
        // explicit reset it would outlive this class's own members, such as registry_ and the
        // reactive properties.
        playerHits_->Dispose();
        for (auto& unit : units_) unit->Dispose();
        pools_->Dispose();
        particles_->Dispose();
        units_.clear();
        pools_.reset();
        particles_.reset();
        engine_.reset();
    }

    template <class P = EnemyUnitPreset>
    std::shared_ptr<P> MakePreset(TypeUnit type, UniqueTypeUnit unique, std::vector<std::vector<UnitStrategy>> queues,
                                  const char* gun = kRifle,
                                  InteractiveWeaponType weaponType = InteractiveWeaponType::RIFLE) {
        auto preset = std::make_shared<P>();
        preset->_typeUnit = type;
        preset->_uniqueTypeUnit = unique;
        preset->_health = 100.0f;
        // The view name comes from the unique type, not from the type argument, so a view prefab
        // must be registered under "UnitView_" plus that enum name.
        preset->_viewPrefab = "UnitView_" + std::string(EnumName(unique));
        preset->muzzleFlash = kFlash;
        preset->shot = kTrace;
        // Passing a null gun leaves _weaponPreset untouched, and weaponType is then ignored.
        if (gun) {
            auto weapon = std::make_shared<WeaponPresetSO>();
            weapon->gunPrefab = gun;
            weapon->weaponType = weaponType;
            preset->_weaponPreset = weapon;
        }
        // Ids start at 1 and follow the order of the queues: two queues give strategies 1 and 2,
        // and an empty list leaves the preset without strategies.
        int id = 0;
        for (auto& rows : queues) {
            auto strategy = std::make_shared<StrategyPresetSO>();
            strategy->id = ++id;
            strategy->Strategies = std::move(rows);
            preset->_strategyPreset.push_back(strategy);
        }
        return preset;
    }

    // spawn_ is copied at this point, so a test must change it before calling Spawn. The id is the
    // same for each context unless the edit callback replaces it.
    BaseUnitPm::Ctx MakeCtx(std::shared_ptr<const UnitPreset> preset) {
        BaseUnitPm::Ctx ctx;
        ctx.preset = std::move(preset);
        ctx.spawnPosition = spawn_;
        ctx.OnDead = onDead_;
        ctx.onChangeRangeType = onChangeRangeType_;
        ctx.objectPoolSystem = pools_;
        ctx.particlePoolSystem = particles_;
        ctx.id = "s:1 u:1";
        ctx.aimTarget = aimTarget_;
        ctx.toggleAI = toggleAI_;
        ctx.onTriggerEnemy = onTriggerEnemy_;
        ctx.targetDamageObservable = target_;
        ctx.particleEffect = particleEffect_;
        ctx.prefabs = registry_;
        return ctx;
    }

    template <class T = RiflemenUnitPm>
    std::shared_ptr<T> Spawn(std::shared_ptr<UnitPreset> preset,
                             const std::function<void(BaseUnitPm::Ctx&)>& edit = {}) {
        // The pools are constructed again on every spawn from a collection holding only this
        // preset, before the unit is created with them.
        UnitPresetCollection collection;
        collection._unitPresets = {preset};
        pools_->Construct(collection);
        BaseUnitPm::Ctx ctx = MakeCtx(preset);
        // The edit callback runs after the defaults are filled in and before creation, so it can
        // override any context field.
        if (edit) edit(ctx);
        auto unit = BaseUnitPm::Create<T>(std::move(ctx));
        // Keeping a reference here lets the destructor dispose the unit even if the test drops its
        // own pointer.
        units_.push_back(unit);
        return unit;
    }

    // Both the view and its animator are dereferenced unchecked, so call this only while the unit
    // has them.
    static engine::Animator& AnimatorOf(const BaseUnitPm& unit) { return *unit.view()->Animator(); }
    static int Triggers(const BaseUnitPm& unit, const char* name) { return AnimatorOf(unit).TriggerSetCount(name); }

    // Runs frames until `done` holds; false when it never did within `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, double dt = kFrame) {
        // The condition is tested before each step and once more after the last. With maxFrames 3
        // that is at most three steps and four checks; with 0 it is one check and no step, and a
        // condition that already holds costs no frame.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine_->Step(dt);
        }
        return done();
    }

    // A Default-layer box between the unit and the player, as scenery cover.
    engine::GameObject& AddCover(const engine::Vector3& center, const engine::Vector3& size) {
        engine::GameObject& cover = engine::GameObject::Create("Cover");
        cover.SetLayer(engine::Layers::Default);
        cover.transform().SetPosition(center);
        cover.AddComponent<engine::BoxCollider>().SetSize(size);
        return cover;
    }

    // Records are kept in arrival order, and time is the engine clock at the moment of the hit, so
    // tests can measure the gaps between hits.
    struct PlayerHit {
        DamageContext damage;
        float time;
    };

    std::shared_ptr<engine::PrefabRegistry> registry_ = std::make_shared<engine::PrefabRegistry>();
    std::shared_ptr<ObjectPoolSystem> pools_;
    std::shared_ptr<ParticlePoolSystem> particles_;
    std::shared_ptr<BaseUnitPm::UnitEvent> onDead_ = std::make_shared<BaseUnitPm::UnitEvent>();
    std::shared_ptr<BaseUnitPm::UnitEvent> onChangeRangeType_ = std::make_shared<BaseUnitPm::UnitEvent>();
    std::shared_ptr<BaseUnitPm::TransformProperty> aimTarget_ = std::make_shared<BaseUnitPm::TransformProperty>();
    std::shared_ptr<BaseUnitPm::DamageObservableProperty> target_ =
        std::make_shared<BaseUnitPm::DamageObservableProperty>();
    std::shared_ptr<ReactiveEvent<bool>> toggleAI_ = std::make_shared<ReactiveEvent<bool>>(false);
    std::shared_ptr<ReactiveEvent<bool>> onTriggerEnemy_ = std::make_shared<ReactiveEvent<bool>>(false);
    std::shared_ptr<engine::ReactiveProperty<bool>> particleEffect_ = std::make_shared<engine::ReactiveProperty<bool>>(true);
    // Member initializers run after the base class is built and before this constructor's body, so
    // the clip is ready when RegisterGun copies it.
    engine::AudioClipPtr shotClip_ = Audio().RegisterClip("EnemyShot", 0.2f);
    engine::Vector3 spawn_{0.0f, 0.0f, 0.0f};
    // A non-owning pointer to a component of the player object, not to be used once the engine is
    // reset.
    PlayerUnitView* playerView_ = nullptr;
    engine::DisposablePtr playerHits_;
    std::vector<PlayerHit> playerDamage_;
    std::vector<std::shared_ptr<BaseUnitPm>> units_;

private:
    void RegisterGun(const char* name, InteractiveWeaponType type) {
        // Copying the clip to a local lets the builder hold its own reference instead of capturing
        // the fixture.
        engine::AudioClipPtr clip = shotClip_;
        registry_->Register(name, [type, clip](engine::GameObject& root) {
            auto& weapon = root.AddComponent<InteractiveWeapon>();
            weapon.type = type;
            weapon.rightHandPosition = {0.01f, 0.02f, 0.03f};
            weapon.shotSound = clip;
            engine::GameObject& model = engine::GameObject::Create("Model", &root.transform());
            (void)model;
            engine::GameObject& muzzle = engine::GameObject::Create("muzzle", &root.transform());
            // The muzzle sits 0.3 along the gun's local z axis, so its world position follows the
            // gun's position and rotation.
            muzzle.transform().SetLocalPosition({0.0f, 0.0f, 0.3f});
            weapon.gunMuzzle = &muzzle.transform();
        });
    }

    void RegisterBomb() {
        registry_->Register(kBomb, [](engine::GameObject& root) {
            auto& barrel = root.AddComponent<ExplodingBarrel>();
            engine::GameObject& model = engine::GameObject::Create("Model", &root.transform());
            barrel._model = &model;
            engine::GameObject& hitBox = engine::GameObject::Create("HitBox", &root.transform());
            // The layer goes on the child that carries the collider and the damage observable, not
            // on the bomb's root.
            hitBox.SetLayer(GameLayers::Enemy);
            hitBox.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
            barrel._damageObservable = &hitBox.AddComponent<BodyDamageObservable>();
            barrel._health = 10.0f;
            barrel._damagePlayer = 25.0f;
            // Created inside the builder, so each bomb instance gets a blast preset of its own.
            auto blast = std::make_shared<MolotovPreset>();
            blast->_power = 5.0f;
            blast->_range = 1.0f;
            barrel._preset = blast;
            // The shift turns a layer index into a mask bit: an index of 3 would give 8. This
            // selects the same layer the hit box is on.
            barrel._layerMask = 1 << GameLayers::Enemy;
            barrel._delay = 0.5f;
        });
    }

    void RegisterRocket() {
        registry_->Register(kRocket, [](engine::GameObject& root) {
            auto& rocket = root.AddComponent<GrenadeFlyBoss>();
            rocket._timeTrevel = 1.0f;
            rocket._useCurveOnX = false;
            engine::GameObject& model = engine::GameObject::Create("Model", &root.transform());
            rocket._viewModel = &model.transform();
            // Unlike the bomb, the rocket has its collider and damage observable on the root, and
            // the builder leaves the root's layer unchanged.
            root.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
            rocket._bodyDamageObservable = &root.AddComponent<BodyDamageObservable>();
        });
    }
};

}  // namespace unit_test
