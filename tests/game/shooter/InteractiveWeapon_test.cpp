/*
 * Drives weapons through setup, firing, reloading, pick-up and destruction in a stepped engine,
 * and checks both their fields and what they announce. The fixture owns two shared events, one for
 * reload notices and one for magazine counts, and collects what arrives in reloads_ and ammo_. A
 * test builds a weapon, acts on it, then calls Frames to let delayed work such as the reload
 * notice or end-of-frame removals happen. Weapons from ArmedWeapon share the events, so counts add
 * up within one test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameLayers.h"
#include "game/gameplay/UnitView.h"
#include "game/shooter/InteractiveWeapon.h"
#include "game/shooter/ShootBehaviour.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

class WeaponTest : public EngineTest {
protected:
    WeaponTest() {
        reloadHandle_ = onReload_->SubscribeWithSkip([this] { reloads_++; });
        // Skipping the value the event already holds keeps ammo_ empty until a weapon reports, so
        // expected lists start with the first real count.
        ammoHandle_ = onAmmo_->SubscribeWithSkip([this](const int& mag) { ammo_.push_back(mag); });
    }
    // Members of this class are destroyed before those of the base, so an engine left to the base
    // would outlive reloads_ and ammo_.
    ~WeaponTest() override {
        engine_.reset();  // the weapons' callbacks write into this fixture
    }

    // A weapon template: a model child with a mesh box, and a "muzzle" child unless told otherwise.
    InteractiveWeapon& MakeWeapon(bool withMuzzle = true, int reserve = 5) {
        auto& go = engine::GameObject::Create("Rifle_7");
        auto& model = engine::GameObject::Create("Model", &go.transform());
        model.shape = engine::Shape{};
        model.shape->size = {0.2f, 0.3f, 1.0f};
        if (withMuzzle) engine::GameObject::Create("muzzle", &go.transform());
        auto& w = go.AddComponent<InteractiveWeapon>();
        w.type = InteractiveWeapon::WeaponType::RIFLE;
        w.totalBullets = reserve;
        w.relativeRotation = {0, 90, 0};
        return w;
    }
    static WeaponStats Stats(int capacity) {
        WeaponStats s;
        s.damage = 25;
        s.fireRate = 4;
        s.magazineCapacity = capacity;
        s.bulletCountPerShot = 8;
        s.reloadTime = 1.5f;
        s.recoilPower = 7;
        s.criticalMultiplier = 3;
        return s;
    }
    // Applies the preset before Init, so the magazine is already filled when Init runs: capacity 6
    // and reserve 18 end as fullMag 6 and maxBullets 18.
    InteractiveWeapon& ArmedWeapon(int capacity, int reserve, engine::GameObject* player = nullptr) {
        auto& w = MakeWeapon(true, reserve);
        w.InitPreset(nullptr, Stats(capacity));
        w.Init(onReload_, onAmmo_, player);
        return w;
    }
    // A player with a kinematic capsule body and a shooting behaviour, at the origin.
    engine::GameObject& MakePlayer() {
        auto& p = engine::GameObject::Create("Player");
        p.SetLayer(GameLayers::Player);
        p.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        p.AddComponent<engine::CapsuleCollider>().SetHeight(2.0f);
        auto& view = p.AddComponent<PlayerUnitView>();
        view._gunHolder = &engine::GameObject::Create("GunHolder", &p.transform()).transform();
        inventory_ = &p.AddComponent<ShootBehaviour>();
        return p;
    }

    std::shared_ptr<ReactiveEvent<>> onReload_ = std::make_shared<ReactiveEvent<>>();
    std::shared_ptr<ReactiveEvent<int>> onAmmo_ = std::make_shared<ReactiveEvent<int>>();
    engine::DisposablePtr reloadHandle_, ammoHandle_;
    int reloads_ = 0;
    std::vector<int> ammo_;
    // Points at the newest player's behaviour; null until MakePlayer runs, and not cleared when
    // that player is destroyed.
    ShootBehaviour* inventory_ = nullptr;
};

TEST_F(WeaponTest, InitPresetCopiesTheStatsButNotTheRecoil) {
    auto& w = MakeWeapon();
    w.recoilAngle = 1.5f;
    w.InitPreset(nullptr, Stats(30));
    EXPECT_FLOAT_EQ(w.bulletDamage, 25);
    EXPECT_FLOAT_EQ(w.fireRate, 4);
    EXPECT_FLOAT_EQ(w.bulletCount, 8.0f);
    EXPECT_EQ(w.mag, 30);
    EXPECT_FLOAT_EQ(w.reloadTime, 1.5f);
    EXPECT_FLOAT_EQ(w.critDamage, 3);
    EXPECT_FLOAT_EQ(w.recoilAngle, 1.5f);
    EXPECT_NEAR(w.transform().localEulerAngles().y, 90, 1e-3);
}

TEST_F(WeaponTest, InitFixesCapacityAndReserveAndBuildsThePhysics) {
    auto& w = ArmedWeapon(6, 18);
    EXPECT_EQ(w.fullMag, 6);
    EXPECT_EQ(w.maxBullets, 18);
    EXPECT_EQ(w.gameObject().layer(), engine::Layers::IgnoreRaycast);
    for (engine::Transform* child : w.transform().children())
        EXPECT_EQ(child->gameObject().layer(), engine::Layers::IgnoreRaycast) << child->gameObject().name();
    ASSERT_TRUE(w.col);
    EXPECT_EQ(&w.col->gameObject(), &w.transform().GetChild(0)->gameObject());
    EXPECT_EQ(w.col->size(), (Vector3{0.2f, 0.3f, 1.0f}));
    ASSERT_TRUE(w.interactiveRadius);
    EXPECT_TRUE(w.interactiveRadius->isTrigger());
    EXPECT_FLOAT_EQ(w.interactiveRadius->radius(), 1);
    ASSERT_TRUE(w.rbody);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning) + log_.Count(engine::LogLevel::Error), 0);

    // Being carried takes the weapon out of the simulation: the body turns kinematic and the solid
    // collider goes off at once.
    w.PickUp(false);
    EXPECT_TRUE(w.rbody->isKinematic());
    EXPECT_FALSE(w.col->enabled());
    Frames(1);  // the pick-up area goes at the end of the frame
    EXPECT_FALSE(w.interactiveRadius);
    EXPECT_EQ(ammo_, std::vector<int>{6});  // Toggle(true) reports the magazine
}

TEST_F(WeaponTest, InitLogsAMissingSlotAndMuzzleAndCarriesOn) {
    auto& w = MakeWeapon(false);
    w.type = InteractiveWeapon::WeaponType::NONE;
    w.InitPreset(nullptr, Stats(5));
    w.Init(onReload_, onAmmo_, nullptr);
    EXPECT_TRUE(log_.Contains("Set correct weapon slot ( 1 - small/ 2- big)"));
    EXPECT_TRUE(log_.Contains(
        "Rifle_7 muzzle is not present. Create a game object named 'muzzle' as a child of this game object"));
    EXPECT_EQ(w.fullMag, 5);
}

TEST_F(WeaponTest, TheLastRoundRaisesExactlyOneReloadNotice0_8sLater) {
    auto& w = ArmedWeapon(2, 5);
    EXPECT_TRUE(w.Shoot());
    EXPECT_TRUE(w.Shoot());
    EXPECT_EQ(ammo_, (std::vector<int>{1, 0}));
    Frames(45, 1.0 / 60);  // 0.75 s
    EXPECT_EQ(reloads_, 0);
    // 45 + 6 = 51 frames at 1/60 s make 0.85 s, so the two checks bracket the 0.8 s delay.
    Frames(6, 1.0 / 60);  // past 0.8 s
    EXPECT_EQ(reloads_, 1);
    Frames(120);
    EXPECT_EQ(reloads_, 1);
    EXPECT_FALSE(w.Shoot());
    EXPECT_EQ(ammo_, (std::vector<int>{1, 0}));  // a dry shot reports nothing
    Frames(60);
    EXPECT_EQ(reloads_, 1);  // nor does it start another notice
}

// _firstShot is the armed state of the click: a dry shot that plays the sound clears it, and the
// delayed reload notice sets it again. The dry shots here are fired before any frame runs, so the
// notice cannot interfere.
TEST_F(WeaponTest, OnlyTheFirstDryShotAfterANoticeClicks) {
    auto& w = ArmedWeapon(1, 5);
    w.noBulletSound = std::make_shared<engine::AudioClip>("click", 0.1f);
    EXPECT_TRUE(w.Shoot());
    EXPECT_FALSE(w.Shoot());
    EXPECT_FALSE(w._firstShot);  // this one clicked
    EXPECT_FALSE(w.Shoot());
    EXPECT_FALSE(w._firstShot);  // silent
    Frames(60);
    EXPECT_EQ(reloads_, 1);
    EXPECT_TRUE(w._firstShot);  // the notice re-arms the click

    auto& silent = ArmedWeapon(1, 5);  // no click sound: the dry shot leaves the click armed
    silent.Shoot();
    EXPECT_FALSE(silent.Shoot());
    EXPECT_TRUE(silent._firstShot);
}

// The amount moved is the smaller of the gap and the reserve. With 2 of 6 loaded and 10 in reserve
// the gap is 4, giving 6 and 6; with 1 loaded and 3 in reserve the gap is 5, so all 3 move and the
// magazine ends at 4. When nothing can move, the call returns false and leaves both counts alone.
TEST_F(WeaponTest, StartReloadMovesWhatTheReserveHas) {
    struct Case {
        const char* name;
        int mag, reserve;  // before, with a magazine of 6
        bool result;
        int magAfter, reserveAfter;
    };
    const Case cases[] = {
        {"full magazine", 6, 10, false, 6, 10},
        {"empty reserve", 2, 0, false, 2, 0},
        {"reserve covers the gap", 2, 10, true, 6, 6},
        {"reserve exactly the gap", 0, 6, true, 6, 0},
        {"reserve smaller than the gap", 1, 3, true, 4, 0},
    };
    for (const Case& c : cases) {
        auto& w = ArmedWeapon(6, c.reserve);
        w.mag = c.mag;
        EXPECT_EQ(w.StartReload(), c.result) << c.name;
        EXPECT_EQ(w.mag, c.magAfter) << c.name;
        EXPECT_EQ(w.totalBullets, c.reserveAfter) << c.name;
    }
}

TEST_F(WeaponTest, AMagazineCycleWithAPartialReserve) {
    auto& w = ArmedWeapon(3, 4);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.Shoot());
    Frames(60);
    ASSERT_EQ(reloads_, 1);
    ASSERT_TRUE(w.StartReload());  // 3 of 4 from the reserve
    w.EndReload();
    EXPECT_EQ(ammo_, (std::vector<int>{2, 1, 0, 3}));
    for (int i = 0; i < 3; ++i) w.Shoot();
    Frames(60);
    ASSERT_EQ(reloads_, 2);
    ASSERT_TRUE(w.StartReload());  // the last round
    EXPECT_EQ(w.mag, 1);
    EXPECT_EQ(w.totalBullets, 0);
    EXPECT_TRUE(w.Shoot());
    Frames(60);
    // The notice depends on the magazine running dry, not on the reserve, so it comes even with
    // nothing left to load.
    EXPECT_EQ(reloads_, 3);
    EXPECT_FALSE(w.StartReload());  // the weapon stays empty
    EXPECT_FALSE(w.Shoot());
    w.ResetBullets();
    EXPECT_EQ(w.mag, 3);
    EXPECT_EQ(w.totalBullets, 4);
}

// Init is not called here, so the weapon holds neither event; the magazine is filled by hand to
// get a shot out of it.
TEST_F(WeaponTest, WithoutSignalsTheHudAndTheNoticeReachNobody) {
    auto& w = MakeWeapon();
    w.mag = 1;
    w.UpdateHud();
    EXPECT_TRUE(w.Shoot());
    Frames(60);
    EXPECT_TRUE(ammo_.empty());
    EXPECT_EQ(reloads_, 0);
    EXPECT_TRUE(w._firstShot);
}

// The last round has started the delayed notice when the weapon goes. If it still fired, it could
// raise reloads_ or log an error from a dead object.
TEST_F(WeaponTest, DestroyingTheWeaponCancelsItsPendingReloadNotice) {
    auto& w = ArmedWeapon(1, 5);
    EXPECT_TRUE(w.Shoot());
    Frames(30);
    engine::Destroy(w.gameObject());
    Frames(120);
    EXPECT_EQ(reloads_, 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(WeaponTest, TriggerContactPicksUpOnlyADroppedWeaponForAnActiveInventory) {
    struct Case {
        const char* name;
        bool dropped;           // else as the level arms the player: Init, then frames before PickUp(false)
        bool inventoryEnabled;
        bool picked;
    };
    const Case cases[] = {
        {"armed by the level", false, true, false},
        {"dropped", true, true, true},
        {"dropped, inventory disabled", true, false, false},
    };
    for (const Case& c : cases) {
        auto& player = MakePlayer();
        inventory_->SetEnabled(c.inventoryEnabled);
        auto& w = ArmedWeapon(6, 12, &player);  // overlapping the player at the origin
        // Confirms the link first, so that the cases expecting no pick-up do not pass merely for
        // want of an inventory.
        ASSERT_EQ(w.playerInventory.get(), inventory_) << c.name;
        if (c.dropped) {
            w.PickUp(false);
            // Gravity could pull the dropped weapon away from the player before the contact is
            // seen.
            w.rbody->SetUseGravity(false);
            Frames(1);
            w.Drop();
        }
        Frames(4);
        // Picked up means slotted and shown by the shooting behaviour.
        EXPECT_EQ(inventory_->WeaponInSlot(1), c.picked ? &w : nullptr) << c.name;
        // This holds in all three cases, even when a disabled inventory took nothing, so the flag
        // alone does not tell a pick-up.
        EXPECT_FALSE(w.pickable) << c.name;
        if (!c.dropped) {
            w.PickUp(false);  // the level's own hand-over adds nothing itself
            EXPECT_EQ(inventory_->WeaponInSlot(1), nullptr) << c.name;
        }
        // Both must be gone before the next case builds at the same origin, or the leftovers would
        // overlap the new pair.
        engine::Destroy(player);
        engine::Destroy(w.gameObject());
        Frames(1);
    }
}

}  // namespace
