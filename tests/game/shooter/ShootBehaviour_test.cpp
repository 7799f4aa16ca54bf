/*
 * Fires a player's weapons in a small staged scene and checks the outcome: which hit box takes the
 * damage, how magazine and reserve change, which effects appear and which weapon slot is active.
 * Most shooting tests place a target, equip a gun with Arm, call AimByHand to aim with automatic
 * fire off, and call ShootOnce, which lets the fire-rate gate open and then shoots. Results come
 * back through HitLog subscriptions, scene signals and counts of named objects. The kill-camera
 * tests add InitKillCamera and then notify sniperMod, after which a lethal hit launches a bullet
 * that delivers the damage about a second later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/HealthInfo.h"
#include "game/gameplay/UnitView.h"
#include "game/shooter/SniperBullet.h"
#include "game/shooter/SniperCameraController.h"
#include "game/units/Helmet.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ShootingScene.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Seconds per frame, so 50 frames make one second. The fixture sets the physics step to the same
// value, and the frame counts in the tests are worked out from it.
constexpr double kStep = 0.02;
constexpr const char* kEnemy = ShootingScene::kEnemy;
constexpr Vector3 kHeadOnCrosshair = ShootingScene::kHeadOnCrosshair;

// Every damage record a hit box publishes.
struct HitLog {
    // A null box is accepted: nothing is subscribed and hits stays empty. The callback captures
    // this, so the log must keep its address for as long as the subscription lives.
    explicit HitLog(DamageObservable* box) {
        if (box) handle = box->OnDamageTaken().Subscribe([this](const DamageContext& c) { hits.push_back(c); });
    }
    // Ends the subscription before hits is destroyed; a record published later would otherwise be
    // written into a dead log.
    ~HitLog() {
        if (handle) handle->Dispose();
    }
    std::vector<DamageContext> hits;
    engine::DisposablePtr handle;
};

class ShootTest : public EngineTest {
protected:
    // The engine comes from the base class and scene_ has its own initializer, so both exist
    // before this body runs.
    ShootTest() { Engine().time().SetFixedDeltaTime(static_cast<float>(kStep)); }
    // Takes the engine down while scene_ is still alive. Left to the base destructor, this would
    // happen after scene_ had been freed, because derived members are destroyed first.
    ~ShootTest() override { engine_.reset(); }

    // Aiming established and automatic fire off, so each shot is the test's own.
    void AimByHand() {
        // This signal alone starts automatic fire, as the magazine test uses it. The switch-off
        // therefore has to follow before any frame runs, or the gun could fire by itself.
        scene_->onReadyShoot->Notify(true);
        scene_->shoot->ToogleisShootReady(false);
        // Gives the behaviour two updates to act on the signal, so that isAiming is already set
        // when the first manual shot comes.
        Frames(2, kStep);
        ASSERT_TRUE(scene_->shoot->isAiming);
    }
    // One shot, past the fire-rate gate of any weapon used here.
    void ShootOnce() {
        // 30 frames are 0.6 s. The slowest gun fired here shoots twice a second, one round per 0.5
        // s, so the gate is open again. The wait comes before the shot, which leaves its tracer
        // and flash still present when the test looks for them.
        Frames(30, kStep);
        scene_->shoot->ShootWeapon(scene_->shoot->activeWeapon, true);
    }
    // Matches the exact name, so callers looking for spawned copies append "(Clone)". Null and
    // destroyed entries in the scene's list are skipped.
    int Count(const std::string& objectName) const {
        int n = 0;
        for (const auto& go : Engine().scenes().GetActiveScene().objects())
            if (go && !go->IsDestroyed() && go->name() == objectName) n++;
        return n;
    }
    engine::Engine& Engine() const { return *engine_; }

    // The shooting behaviour in kill-camera mode's wiring, with the signals the test drives.
    struct KillCamera {
        // Parent given to the bullets that kill shots create.
        engine::Transform* holder;
        std::shared_ptr<ShootBehaviour::BulletEvent> fired, destroyed;
        std::shared_ptr<ReactiveEvent<bool>> sniperMod;
        std::shared_ptr<engine::ReactiveProperty<float>> headShots;
    };
    // Hands the behaviour the same shared signals that it returns, so a test can listen to fired
    // or raise sniperMod from outside. This is wiring only; the tests that want bullets notify
    // sniperMod with true afterwards.
    KillCamera InitKillCamera() {
        KillCamera k{&GameObject::Create("Bullets").transform(), std::make_shared<ShootBehaviour::BulletEvent>(),
                     std::make_shared<ShootBehaviour::BulletEvent>(), std::make_shared<ReactiveEvent<bool>>(),
                     std::make_shared<engine::ReactiveProperty<float>>(0.0f)};
        scene_->shoot->InitSniperMod(k.fired, k.destroyed, k.holder, k.sniperMod, k.headShots);
        return k;
    }

    std::unique_ptr<ShootingScene> scene_ = std::make_unique<ShootingScene>();
};

TEST_F(ShootTest, HeadShotsMeetTheHelmetUntilItBreaksThenTheHeadTakesTheCritical) {
    GameObject& enemy = scene_->Spawn(kEnemy, kHeadOnCrosshair);
    auto* view = enemy.GetComponent<EnemyUnitView>();
    // The true argument includes inactive children, which is needed because a spawned enemy's
    // helmet is off until ActiveHelmet is called.
    auto* helmet = enemy.GetComponentInChildren<Helmet>(true);
    ASSERT_NE(helmet, nullptr);
    helmet->ActiveHelmet();  // strength 50
    // All three boxes are logged from before the first shot, so a hit on the wrong one shows up as
    // well as a missing one.
    HitLog head(view->HeadDamageObservable()), body(view->BodyDamageObservable()),
        helmetHits(helmet->_helmetObservable.get());

    scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, 30, 1, 1.0f, 3.0f));
    AimByHand();
    // Each shot takes 20 from the strength of 50: 30 is left, then 10, and the third uses up the
    // rest. That third shot still counts as a helmet hit and none of its surplus reaches the head.
    for (int shot = 0; shot < 3; ++shot) ShootOnce();
    ASSERT_EQ(helmetHits.hits.size(), 3u);
    EXPECT_FLOAT_EQ(helmetHits.hits[0].Damage, 20.0f);
    EXPECT_TRUE(head.hits.empty());
    EXPECT_LE(helmet->RemainingStrength(), 0.0f);

    ShootOnce();  // the helmet is gone: the head itself
    ASSERT_EQ(head.hits.size(), 1u);
    // The critical factor of 3 applies to the bare head and is already multiplied into Damage: 20
    // * 3 = 60. The helmet hits above carried the plain 20.
    EXPECT_FLOAT_EQ(head.hits[0].CriticalDamageMultiplier, 3.0f);
    EXPECT_FLOAT_EQ(head.hits[0].Damage, 60.0f);
    EXPECT_EQ(helmetHits.hits.size(), 3u);
    EXPECT_TRUE(body.hits.empty());
}

TEST_F(ShootTest, ABodyShotDealsTheWeaponsDamageTimesTheDifficultyWithoutCritical) {
    GameObject& enemy = scene_->Spawn(kEnemy, kHeadOnCrosshair + Vector3{0, 0.6f, 0});  // chest on the crosshair
    auto* view = enemy.GetComponent<EnemyUnitView>();
    HitLog head(view->HeadDamageObservable()), body(view->BodyDamageObservable());
    scene_->shoot->_damageDealtCoef = 0.5f;
    scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, 30, 1, 1.0f, 3.0f));
    AimByHand();
    ShootOnce();
    ASSERT_EQ(body.hits.size(), 1u);
    // 20 * 0.5 = 10. The gun's critical factor of 3 plays no part in a body hit.
    EXPECT_EQ(body.hits[0], DamageContext(10.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(head.hits.empty());
}

TEST_F(ShootTest, ThePlayersOwnCollidersHiddenPartsAndSleepingViewsAreNeverHit) {
    // The camera straight behind the player: its ray crosses the player's model and hit box.
    scene_->camera->transform().SetPosition({0.0f, 1.2f, -3.0f});
    GameObject& hidden = scene_->Spawn(kEnemy, {0.0f, -0.45f, 6.0f});  // head on the crosshair, helmet off
    // Two metres nearer than the other enemy on the same line, so it would stop the shot first if
    // inactive objects still took part in the raycast.
    GameObject& sleeping = scene_->Spawn(kEnemy, {0.0f, -0.45f, 4.0f});
    sleeping.SetActive(false);  // as a pooled view waits
    auto* view = hidden.GetComponent<EnemyUnitView>();
    // The helmet is inactive, so its hit box is found only with the true argument. Without it the
    // log would get null and stay empty whatever the shot did.
    HitLog head(view->HeadDamageObservable()), helmet(hidden.GetComponentInChildren<HelmetDamageObservable>(true)),
        player(scene_->player->GetComponent<PlayerUnitView>()->BodyDamageObservable()),
        asleep(sleeping.GetComponent<EnemyUnitView>()->HeadDamageObservable());

    scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, 30, 1, 1.0f, 3.0f));
    AimByHand();
    ShootOnce();
    // One hit at z = 6 shows that the ray went on past the player, the sleeping enemy and the
    // hidden helmet instead of ending at one of them.
    EXPECT_EQ(head.hits.size(), 1u);
    EXPECT_TRUE(helmet.hits.empty());
    EXPECT_TRUE(player.hits.empty());
    EXPECT_TRUE(asleep.hits.empty());
}

TEST_F(ShootTest, AMissHitsNothingAndStillDrawsItsTracer) {
    // Five metres to the side, well off the line of fire.
    GameObject& aside = scene_->Spawn(kEnemy, {5.0f, 0.0f, 10.0f});
    auto* view = aside.GetComponent<EnemyUnitView>();
    HitLog head(view->HeadDamageObservable()), body(view->BodyDamageObservable());
    scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, 30));
    AimByHand();
    ShootOnce();
    EXPECT_TRUE(head.hits.empty());
    EXPECT_TRUE(body.hits.empty());
    EXPECT_EQ(Count(std::string(player_prefabs::kShotTrace) + "(Clone)"), 1);
    // Tracers and flashes expire: 0.2 s and 0.5 s.
    Frames(30, kStep);
    EXPECT_EQ(Count(std::string(player_prefabs::kShotTrace) + "(Clone)"), 0);
    EXPECT_EQ(Count(std::string(player_prefabs::kMuzzleFlash) + "(Clone)"), 0);
}

TEST_F(ShootTest, LaterShotsReuseTheTracerAndFlashOfEarlierOnes) {
    scene_->Spawn(kEnemy, {5.0f, 0.0f, 10.0f});  // off the line: every shot misses and draws a tracer
    scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, 30));
    AimByHand();
    // Finds an active copy by prefab name, the last one if there are several, or an empty Ref if
    // there is none. Unlike Count it checks activeSelf, so a copy waiting for reuse is not
    // returned.
    auto live = [this](const std::string& name) {
        engine::Ref<GameObject> found;
        for (const auto& go : Engine().scenes().GetActiveScene().objects())
            if (go && !go->IsDestroyed() && go->activeSelf() && go->name() == name + "(Clone)") found = go.get();
        return found;
    };
    ShootOnce();
    const engine::Ref<GameObject> tracer = live(player_prefabs::kShotTrace);
    const engine::Ref<GameObject> flash = live(player_prefabs::kMuzzleFlash);
    ASSERT_TRUE(tracer);
    ASSERT_TRUE(flash);
    // The 0.6 s wait inside ShootOnce outlasts both lifetimes, 0.2 s for the tracer and 0.5 s for
    // the flash, so the second shot finds them free.
    ShootOnce();  // 30 steps later: both have gone back and come out again
    // Equal Refs mean the very same object came back, not a fresh copy with the same name.
    EXPECT_EQ(live(player_prefabs::kShotTrace), tracer);
    EXPECT_EQ(live(player_prefabs::kMuzzleFlash), flash);
    EXPECT_EQ(Count(std::string(player_prefabs::kShotTrace) + "(Clone)"), 1);
}

TEST_F(ShootTest, ShotgunPelletsDriftApartAndEachDealsTheWeaponsDamage) {
    // A wide wall with a body hit box, so every pellet lands.
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({ShootingScene::kCameraX, ShootingScene::kEyeHeight, 10.0f});
    // The wall reaches 10 m to each side. Even if eight spread steps of about 0.05 rad all went
    // the same way, 0.4 rad at 10 m is roughly 4.2 m, so no pellet can miss.
    wall.AddComponent<engine::BoxCollider>().SetSize({20, 20, 0.2f});
    HitLog hits(&wall.AddComponent<BodyDamageObservable>());
    std::vector<Vector3> points;
    auto& w = scene_->Arm("Gun_ShotGun_D", ShootingScene::Stats(11, 2, 8, 8));
    ASSERT_EQ(w.type, InteractiveWeaponType::SHOTGUN);
    AimByHand();
    scene_->shoot->_shotgunSpreadRadius = 0.05f;
    ShootOnce();
    ASSERT_EQ(hits.hits.size(), 8u);
    // The damage is not shared out among the pellets: each deals the full 11, which makes 88 for
    // the whole shot.
    for (const DamageContext& c : hits.hits) EXPECT_EQ(c, DamageContext(11.0f, 1.0f, 0.0f, 0.0f));
    // Only pellets 0 and 5 draw tracers when they hit; sparks with them (the wall is not flesh).
    EXPECT_EQ(Count(std::string(player_prefabs::kShotTrace) + "(Clone)"), 2);
    EXPECT_EQ(Count(std::string(player_prefabs::kSparks) + "(Clone)"), 2);
    EXPECT_EQ(w.mag, 7);  // one round for all eight pellets
}

TEST_F(ShootTest, ShotgunSpreadAccumulatesFromPelletToPellet) {
    // A fixed seed makes the walk the same on every run, so the thresholds below cannot fail by
    // chance.
    Engine().random().Seed(7);
    Vector3 d{0, 0, 1};
    float previous = 0.0f;
    int growing = 0;
    for (int i = 0; i < 40; ++i) {
        // The result is fed back in as the next direction, so each deviation starts from the last
        // one and not from the centre line. The direction has to stay at unit length, or the error
        // would grow over the 40 rounds.
        d = scene_->shoot->CalculateShotgunSpreadDirection(d, 0.05f);
        EXPECT_NEAR(d.magnitude(), 1.0f, 1e-5f);
        // Angle gives degrees, while the spread radius passed above acts as radians.
        const float off = engine::Vector3::Angle(d, Vector3{0, 0, 1});
        if (off > previous) growing++;
        previous = off;
    }
    // A random walk: after 40 steps of about 0.05 rad it has wandered well past one step.
    EXPECT_GT(previous, 2.9f);
    // A walk also turns back towards the centre, so only a modest share of outward steps is
    // required.
    EXPECT_GT(growing, 10);
}

TEST_F(ShootTest, TheMagazineEmptiesReloadsFromTheReserveAndFireResumesHalfASecondLater) {
    scene_->Spawn(kEnemy, kHeadOnCrosshair);
    auto& w = scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, 3, 1, 1.0f));
    // With three rounds loaded, a reserve of 4 allows one full reload and then one of a single
    // round: 3 + 3 + 1 = 7 shots in all.
    w.totalBullets = 4;
    std::vector<float> shots, reloading;
    auto shotHandle = scene_->onShot->SubscribeWithSkip([&] { shots.push_back(Engine().time().time()); });
    auto reloadingHandle =
        scene_->onReloading->SubscribeWithSkip([&](const bool& on) { reloading.push_back(on ? 1.0f : 0.0f); });
    engine::Animator* anim = scene_->player->GetComponent<engine::Animator>();

    scene_->onReadyShoot->Notify(true);  // automatic fire from here on
    Frames(25, kStep);                   // 0.5 s: three rounds at 10 a second, then empty
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(w.mag, 0);
    // Shots happen on frame boundaries, so the gap may be off by one 0.02 s frame; the extra 0.001
    // absorbs rounding.
    EXPECT_NEAR(shots[1] - shots[0], 0.1f, 0.021f);

    Frames(30, kStep);  // the reload notice comes 0.8 s after the last round
    ASSERT_EQ(reloading, std::vector<float>{1.0f});
    // The rounds move from reserve to magazine when the notice goes out, not when the reload ends:
    // 4 - 3 leaves 1 while the animation is still running.
    EXPECT_EQ(w.mag, 3);
    EXPECT_EQ(w.totalBullets, 1);
    EXPECT_TRUE(anim->GetBool("Reload"));
    // The clip is played at its length divided by the reload time, so it fills exactly the
    // weapon's 1 s.
    EXPECT_FLOAT_EQ(anim->GetFloat("ReloadSpeed"), player_prefabs::kReloadRifleLength / 1.0f);
    // The magazine is full again and the last shot was long ago, so neither an empty gun nor the
    // fire rate explains why this call does nothing.
    scene_->shoot->ShootWeapon(scene_->shoot->activeWeapon, true);  // the "Reload" gate
    EXPECT_EQ(shots.size(), 3u);

    Frames(55, kStep);  // past the reload's 1 s: done, but automatic fire waits another 0.5 s
    EXPECT_EQ(reloading, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_FALSE(anim->GetBool("Reload"));
    EXPECT_EQ(shots.size(), 3u);
    // By now 2.8 s have passed. The reload ended near 2.0 s and fire resumed near 2.5 s, which
    // leaves time for all three rounds at 0.1 s intervals.
    Frames(30, kStep);
    EXPECT_EQ(shots.size(), 6u);  // the new magazine
    EXPECT_EQ(w.mag, 0);

    Frames(50, kStep);  // the second reload takes the last round of the reserve
    // Only one round was left, so the magazine is filled partly and the reserve stops at zero
    // rather than going below it.
    EXPECT_EQ(w.mag, 1);
    EXPECT_EQ(w.totalBullets, 0);
    Frames(120, kStep);
    EXPECT_EQ(shots.size(), 7u);
    Frames(120, kStep);  // empty reserve: no reload, no shot
    EXPECT_EQ(w.mag, 0);
    EXPECT_EQ(shots.size(), 7u);
    // Both callbacks hold references to local variables, so they are disconnected before those go
    // out of scope.
    shotHandle->Dispose();
    reloadingHandle->Dispose();
}

TEST_F(ShootTest, ReloadIsIgnoredWithoutAWeaponWithAFullMagazineOrAnEmptyReserve) {
    std::vector<bool> reloading;
    auto handle = scene_->onReloading->SubscribeWithSkip([&](const bool& on) { reloading.push_back(on); });
    // Has to come before Arm, while no slot is filled yet.
    scene_->shoot->Reload();  // no weapon
    auto& w = scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, 3));
    // A filled reserve leaves the full magazine as the reason for the refusal.
    w.totalBullets = 5;
    scene_->shoot->Reload();  // full
    // Now the magazine has room, so the empty reserve is what blocks the reload.
    w.mag = 1;
    w.totalBullets = 0;
    scene_->shoot->Reload();  // nothing in reserve
    EXPECT_TRUE(reloading.empty());
    EXPECT_EQ(w.mag, 1);
    handle->Dispose();
}

TEST_F(ShootTest, ChangeWeaponWalksOnToTheNextFilledSlotOrToNone) {
    engine::Animator* anim = scene_->player->GetComponent<engine::Animator>();
    auto& rifle = scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, 30));
    ASSERT_EQ(scene_->shoot->activeWeapon, 1);
    EXPECT_EQ(anim->GetInteger("Weapon"), 2);  // an automatic rifle
    auto& pistol = scene_->Arm("Gun_Pistol_H", ShootingScene::Stats(15, 2, 10));
    ASSERT_EQ(scene_->shoot->activeWeapon, 3);
    EXPECT_EQ(anim->GetInteger("Weapon"), 1);
    EXPECT_FALSE(rifle.gameObject().activeSelf());

    scene_->shoot->ChangeWeapon(3, 2);  // slot 2 is empty: on to 3
    EXPECT_EQ(scene_->shoot->activeWeapon, 3);
    EXPECT_TRUE(pistol.gameObject().activeSelf());
    EXPECT_EQ(scene_->shoot->gunMuzzle.get(), pistol.transform().Find("muzzle"));
    // The damage follows the weapon in hand: 15 is the pistol's value, not the rifle's 20.
    EXPECT_EQ(scene_->shoot->damageContext(), DamageContext(15.0f, 1.0f, 0.0f, 0.0f));

    scene_->shoot->ChangeWeapon(3, 1);
    EXPECT_EQ(scene_->shoot->activeWeapon, 1);
    const float decay = scene_->shoot->shotDecay;
    // Half a second divided by the rifle's rate of 10 gives 0.05. The value is kept to compare
    // after the walk that ends with no weapon.
    EXPECT_FLOAT_EQ(decay, 0.5f / 10.0f);

    // Slots 2 to 4 empty: the walk ends at none, and the last weapon's rate and damage stay.
    engine::Destroy(pistol.gameObject());
    // The destroyed pistol needs a frame to go, so that slot 3 counts as empty in the next walk.
    Frames(1, kStep);
    int changes = 0;
    // Subscribed only now, so the earlier weapon changes are not counted and the walk over several
    // slots must give a single notice.
    auto handle = scene_->onChangeWeapon->SubscribeWithSkip([&] { changes++; });
    scene_->shoot->ChangeWeapon(1, 2);
    EXPECT_EQ(scene_->shoot->activeWeapon, 0);
    EXPECT_EQ(scene_->shoot->gunMuzzle.get(), nullptr);
    EXPECT_FALSE(rifle.gameObject().activeSelf());
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(scene_->shoot->shotDecay, decay);
    EXPECT_EQ(scene_->shoot->damageContext(), DamageContext(20.0f, 1.0f, 0.0f, 0.0f));
    // Slot 0 means no weapon. Nothing is checked afterwards; the call just has to return without
    // touching a missing gun.
    scene_->shoot->ShootWeapon(0, true);  // nothing to fire
    handle->Dispose();
}

TEST_F(ShootTest, AddWeaponReplacesTheWeaponOfTheSameSlotAndRefusesAClassWithoutOne) {
    // Held as a Ref because the next Arm destroys this gun. A plain reference would dangle, while
    // the Ref turns false.
    const engine::Ref<InteractiveWeapon> first = &scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, 30));
    auto& second = scene_->Arm("Gun_SMG_J", ShootingScene::Stats(16, 11, 35));
    // The rifle and the SMG share slot 1, so the newcomer takes the place of the old gun instead
    // of standing beside it.
    EXPECT_EQ(scene_->shoot->WeaponInSlot(1), &second);
    EXPECT_EQ(second.transform().parent(), scene_->player->GetComponent<PlayerUnitView>()->GunHolder());
    Frames(1, kStep);
    EXPECT_FALSE(first);

    auto& rocket = scene_->Arm("Gun_RocketLauncher", ShootingScene::Stats(40, 1, 1));
    // A refusal is logged and changes nothing else: the SMG stays active and the launcher appears
    // in none of the slots.
    EXPECT_TRUE(log_.ContainsPrefix("[ShootBehaviour] "));
    EXPECT_EQ(scene_->shoot->activeWeapon, 1);
    for (int slot = 0; slot < ShootBehaviour::kSlotCount; ++slot) EXPECT_NE(scene_->shoot->WeaponInSlot(slot), &rocket);
}

TEST_F(ShootTest, InKillCameraModeALethalHitBecomesABulletAndAPlainHitStaysAHit) {
    const KillCamera k = InitKillCamera();
    // Compares the pointers, not the values: the behaviour must use the very property it was
    // given.
    EXPECT_EQ(scene_->shoot->_headShotCounter, k.headShots);
    std::vector<engine::Ref<SniperBullet>> bullets;
    auto handle = k.fired->SubscribeWithSkip([&](const engine::Ref<SniperBullet>& b) { bullets.push_back(b); });

    GameObject& enemy = scene_->Spawn(kEnemy, kHeadOnCrosshair + Vector3{0, 0.6f, 0});
    auto* view = enemy.GetComponent<EnemyUnitView>();
    HitLog body(view->BodyDamageObservable());
    scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, 30));
    AimByHand();
    k.sniperMod->Notify(true);
    struct Case {
        const char* name;
        float health;
        bool bullet;
    };
    // Each shot deals 20. Against 25 health, 5 would remain, so it is an ordinary hit; 20 and 5
    // are both used up, so a bullet is fired. The middle case pins the limit as inclusive.
    for (const Case& c : {Case{"not lethal", 25.0f, false}, Case{"exactly lethal", 20.0f, true},
                          Case{"lethal", 5.0f, true}}) {
        SCOPED_TRACE(c.name);
        body.hits.clear();
        bullets.clear();
        // Set anew for each case, so no case depends on damage left by the one before.
        view->HealthInfo()->Health = c.health;
        ShootOnce();
        EXPECT_EQ(bullets.size(), c.bullet ? 1u : 0u);
        // A kill shot does not damage the box at once; the bullet carries the damage instead. The
        // first bullet has flown only 30 frames when the second is fired, so it has not landed
        // during the last case either.
        EXPECT_EQ(body.hits.size(), c.bullet ? 0u : 1u);
        if (c.bullet) {
            ASSERT_TRUE(bullets[0]);
            EXPECT_EQ(bullets[0]->transform().parent(), k.holder);
            EXPECT_FLOAT_EQ(bullets[0]->_damageCtx.Damage, ShootBehaviour::kKillShotDamage);
            EXPECT_EQ(bullets[0]->_enemy.get(), view->BodyDamageObservable());
        }
    }
    // Each bullet lands its shot a second of real time later, through the same hit box.
    body.hits.clear();
    // Flights take about 50 frames. The earlier bullet reaches 90 and the later one 60, so both
    // have landed.
    Frames(60, kStep);
    ASSERT_EQ(body.hits.size(), 2u);
    for (const DamageContext& hit : body.hits) EXPECT_FLOAT_EQ(hit.Damage, ShootBehaviour::kKillShotDamage);
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_FALSE(bullets[0]) << "and is gone";
    k.sniperMod->Notify(false);
    // Still a lethal shot for 20 damage; with the mode off it has to hit directly.
    view->HealthInfo()->Health = 5.0f;
    body.hits.clear();
    ShootOnce();
    EXPECT_EQ(body.hits.size(), 1u);
    handle->Dispose();
}

TEST_F(ShootTest, AKillCameraShotRunsInSlowMotionUntilItsHitLandsThenNormalSpeedReturns) {
    const KillCamera k = InitKillCamera();
    auto& controller = scene_->camera->gameObject().AddComponent<SniperCameraController>();
    auto& bulletCam = GameObject::Create("BulletCam").AddComponent<engine::VirtualCamera>();
    // The controller listens to the same two signals the behaviour publishes on, which is how a
    // fired bullet slows time and its end restores it.
    controller.Init(k.fired, k.destroyed, nullptr);
    controller.InitCameras(nullptr, &bulletCam);

    GameObject& enemy = scene_->Spawn(kEnemy, kHeadOnCrosshair + Vector3{0, 0.6f, 0});
    auto* view = enemy.GetComponent<EnemyUnitView>();
    HitLog body(view->BodyDamageObservable());
    scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, 30));
    AimByHand();
    k.sniperMod->Notify(true);
    view->HealthInfo()->Health = 5.0f;
    ShootOnce();
    EXPECT_FLOAT_EQ(Engine().time().timeScale(), 0.1f);
    int frames = 0;
    // The limit of 100 frames, twice the expected flight, keeps a bullet that never lands from
    // hanging the test.
    while (body.hits.empty() && frames < 100) {
        EXPECT_FLOAT_EQ(Engine().time().timeScale(), 0.1f) << "frame " << frames;
        Frames(1, kStep);
        ++frames;
    }
    // The flight is timed in real seconds: 50 frames of 0.02 s. Counted in game time at a scale of
    // 0.1 it would take about 500.
    EXPECT_NEAR(frames, 50, 1);
    ASSERT_EQ(body.hits.size(), 1u);
    EXPECT_FLOAT_EQ(body.hits[0].Damage, ShootBehaviour::kKillShotDamage);
    // Normal speed is back in the same frame in which the hit lands, with no frame run in between.
    EXPECT_FLOAT_EQ(Engine().time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Engine().time().fixedDeltaTime(), 0.02f);
}

TEST_F(ShootTest, TheShotStartsAtTheGunsMuzzleHeldInThePlayersGunHolder) {
    auto& w = scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, 30));
    engine::Transform* muzzle = w.transform().Find("muzzle");
    ASSERT_NE(muzzle, nullptr);
    EXPECT_EQ(scene_->shoot->gunMuzzle.get(), muzzle);
    // The gun is held close to the line of fire; this layer keeps its own colliders out of the way
    // of raycasts.
    EXPECT_EQ(w.gameObject().layer(), engine::Layers::IgnoreRaycast);
    EXPECT_GT(muzzle->position().z, 0.5f);  // in front of the player
    // A refused weapon logs a line with this prefix, so its absence shows that the gun was
    // accepted.
    EXPECT_FALSE(log_.ContainsPrefix("[ShootBehaviour]"));
}

}  // namespace
