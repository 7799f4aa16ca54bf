/*
 * Wakes the player template in a bare engine and checks what stands there afterwards. Each test
 * fills a registry of its own, instantiates the player from it and then inspects the live object.
 * The first test covers layers, colliders and the references between the shooting components. The
 * second follows a shot from an enemy's gun through the hit box to the view's damage observable.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/core/GameLayers.h"
#include "game/gameplay/UnitView.h"
#include "game/scenes/PlayerPrefabs.h"
#include "game/shooter/BasicBehaviour.h"
#include "game/shooter/ShootBehaviour.h"
#include "game/units/strategy/ShotEffects.h"
#include "tests/support/EngineFixture.h"

namespace {

class PlayerPrefabsTest : public EngineTest {};

TEST_F(PlayerPrefabsTest, ThePlayerTemplateWakesWholeOnThePlayerLayerWithItsShootingTemplates) {
    engine::PrefabRegistry registry;
    RegisterPlayerPrefabs(registry);
    for (const char* name : {player_prefabs::kMuzzleFlash, player_prefabs::kShotTrace, player_prefabs::kSparks,
                             player_prefabs::kBulletHole, player_prefabs::kSniperBullet})
        EXPECT_TRUE(registry.Contains(name)) << name;

    engine::GameObject& player = engine::Instantiate(*registry.Find(player_prefabs::kPlayer));
    ASSERT_EQ(player.transform().GetChild(0)->name(), "Model");
    EXPECT_NE(player.transform().GetChild(0)->gameObject().GetComponent<engine::CapsuleCollider>(), nullptr);
    // The player's own shots and the aim ray must pass through every collider of the player.
    for (engine::Collider* c : player.GetComponentsInChildren<engine::Collider>(true))
        EXPECT_EQ(c->gameObject().layer(), GameLayers::Player) << c->name();
    // The mask has one bit per layer, so a zero here means that a shot cast with the default mask
    // skips the layer the loop above has just required of each collider.
    EXPECT_EQ(ShootBehaviour::kDefaultShotMask & (1 << GameLayers::Player), 0);

    auto* manager = player.GetComponent<BasicBehaviour>();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->GetRigidBody(), nullptr);
    EXPECT_NE(manager->GetAnim(), nullptr);
    EXPECT_TRUE(manager->GetRigidBody()->isKinematic());
    auto* shoot = player.GetComponent<ShootBehaviour>();
    ASSERT_NE(shoot, nullptr);
    EXPECT_TRUE(shoot->shot && shoot->sparks && shoot->muzzleFlash);
    // The sniper has to reload with the same animation as the shotgun, not with one of its own.
    EXPECT_EQ(shoot->reloadAnimations.at(InteractiveWeaponType::SNIPER), shoot->reloadShotGunAnimation);
    EXPECT_EQ(shoot->weapons.size(), static_cast<std::size_t>(ShootBehaviour::kSlotCount));
    EXPECT_NE(player.GetComponent<PlayerUnitView>()->GunHolder(), nullptr);
    // Read last, so that the counts take in registration, waking and the lookups above.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0);
}

TEST_F(PlayerPrefabsTest, EnemiesAimingAtTheShootPointHitThePlayersHitBox) {
    engine::PrefabRegistry registry;
    RegisterPlayerPrefabs(registry);
    engine::GameObject& player = engine::Instantiate(*registry.Find(player_prefabs::kPlayer));
    auto* view = player.GetComponent<PlayerUnitView>();
    int hits = 0;
    auto handle = view->BodyDamageObservable()->OnDamageTaken().Subscribe([&](const DamageContext&) { ++hits; });
    const engine::Transform* point = player.transform().Find("ShootPointForEnemy");
    ASSERT_NE(point, nullptr);
    // From an enemy's gun at several heights and sides, on the enemies' shot mask.
    const int mask = engine::LayerMask::GetMask("Player", "Default");
    using engine::Vector3;
    for (const Vector3& gun : {Vector3{0, 1.35f, 10}, Vector3{4, 1.35f, 8}, Vector3{-3, 3, 12}})
        EXPECT_TRUE(shot_effects::CastShot(gun, shot_effects::AimPoint(*point), mask, DamageContext(5, 1, 0, 0)));
    // CastShot's result alone does not show who was struck, since the mask also takes in Default.
    // Three notifications for three shots show that the damage reached the player's view, once for
    // each shot.
    EXPECT_EQ(hits, 3);
    // The callback writes to the local counter, while the player belongs to the engine and
    // outlives this body, so the subscription has to end here.
    handle->Dispose();
}

}  // namespace
