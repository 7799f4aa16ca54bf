// The sounds and effects of the player's shots: what plays, how loud, and when sparks fly.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/gameplay/DamageObservable.h"
#include "tests/game/sound/SoundFixture.h"
#include "tests/support/ShootingScene.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr double kStep = 0.02;
constexpr const char* kEnemy = ShootingScene::kEnemy;
constexpr Vector3 kHeadOnCrosshair = ShootingScene::kHeadOnCrosshair;

// The shooting range with the audio system and a sound manager in place before the guns and the
// player are built, so the templates find their clips.
class ShootingSoundsTest : public sound_test::SoundTest {
protected:
    ShootingSoundsTest() {
        Engine().time().SetFixedDeltaTime(static_cast<float>(kStep));
        MakeManager();
        scene_ = std::make_unique<ShootingScene>();
    }

    // A wide wall on the default layer: scenery, not flesh. Every pellet lands on it.
    void Wall() {
        GameObject& wall = GameObject::Create("Wall");
        wall.transform().SetPosition({ShootingScene::kCameraX, ShootingScene::kEyeHeight, 10.0f});
        wall.AddComponent<engine::BoxCollider>().SetSize({20, 20, 0.2f});
        wall.AddComponent<BodyDamageObservable>();
    }
    void AimByHand() {
        scene_->onReadyShoot->Notify(true);
        scene_->shoot->ToogleisShootReady(false);
        Frames(2, kStep);
        ASSERT_TRUE(scene_->shoot->isAiming);
    }
    void ShootOnce() {
        Frames(30, kStep);
        Audio().ClearRecords();
        scene_->shoot->ShootWeapon(scene_->shoot->activeWeapon, true);
    }
    // The one-shot sounds the sound manager started, by clip name.
    std::vector<engine::AudioRecord> Played(const std::string& clip) {
        std::vector<engine::AudioRecord> out;
        for (const auto& r : Audio().plays())
            if (r.event == engine::AudioEvent::Play && r.source == SoundManager::kTempAudioName && r.clip == clip)
                out.push_back(r);
        return out;
    }
    int Sparks() {
        int n = 0;
        for (const auto& go : Engine().scenes().GetActiveScene().objects())
            if (go && !go->IsDestroyed() && go->name() == std::string(player_prefabs::kSparks) + "(Clone)") n++;
        return n;
    }

    std::unique_ptr<ShootingScene> scene_;
};

struct HitCase {
    const char* name;
    bool onWall;  // else the chest of an enemy (flesh)
    bool effects;
    int pellets;
    int impacts;  // impact sounds
    int sparks;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class ShotHits : public ShootingSoundsTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ShotHits, SoundTheImpactOncePerShotAndSparkOnlyOnSceneryWithEffectsOn) {
    const HitCase& c = GetParam();
    if (c.onWall) Wall();
    else scene_->Spawn(kEnemy, kHeadOnCrosshair + Vector3{0, 0.6f, 0});
    scene_->effects->SetValue(c.effects);
    scene_->Arm(c.pellets > 1 ? "Gun_ShotGun_D" : "Gun_AK47", ShootingScene::Stats(11, 2, 8, c.pellets));
    scene_->shoot->_shotgunSpreadRadius = 0.01f;
    AimByHand();
    ShootOnce();
    const auto impacts = Played("Impact_Ground");
    ASSERT_EQ(static_cast<int>(impacts.size()), c.impacts);
    for (const auto& r : impacts) EXPECT_FLOAT_EQ(r.volume, 0.01f);
    EXPECT_EQ(Sparks(), c.sparks);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ShotHits,
    ::testing::Values(HitCase{"EightPelletsOnAWall", true, true, 8, 1, 2},  // tracers, and sparks, on pellets 0 and 5
                      HitCase{"EightPelletsOnAWallWithEffectsOff", true, false, 8, 1, 0},
                      HitCase{"OneRoundOnAWall", true, true, 1, 1, 1},
                      HitCase{"OneRoundOnFlesh", false, true, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShootingSoundsTest, ShotAndReloadSoundAtTheShootingVolume) {
    Wall();
    auto& w = scene_->Arm("Gun_AK47", ShootingScene::Stats(11, 2, 8));
    ASSERT_TRUE(w.shotSound && w.reloadSound);
    w.totalBullets = 10;
    AimByHand();
    ShootOnce();
    const auto shots = Played(w.shotSound->name());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0].volume, 0.3f);
    EXPECT_EQ(shots[0].group, "SFX");

    Audio().ClearRecords();
    scene_->shoot->Reload();
    const auto reloads = Played(w.reloadSound->name());
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_FLOAT_EQ(reloads[0].volume, 0.3f);
}

}  // namespace
