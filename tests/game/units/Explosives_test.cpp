// Bombs, barrels, rockets and thrown grenades: who their blasts reach, when, and how often.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/camera/Impulse.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/particles/LineRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/core/GameLayers.h"
#include "game/core/ReactiveEvent.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/UnitView.h"
#include "game/presets/MolotovPreset.h"
#include "game/presets/TemplateNames.h"
#include "game/scenes/ExplosivePrefabs.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "game/units/ExplodingBarrel.h"
#include "game/units/GrenadeFlyBoss.h"
#include "game/units/GrenadeProjectile.h"
#include "tests/game/sound/SoundFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Sets off barrels, rockets and grenades in a live engine scene and compares the damage that hit
// boxes publish with what is expected. HitBox and Watch attach a log to a box; a shot, a countdown
// or a flight then causes the blast, and the test reads the logs next to counts of effects, camera
// impulses and clip plays. Area damage is searched for around the blast, while a direct hit goes
// to the box handed over in Init or InitializeTrajectory. Component fields are filled in before
// those calls. The last group runs the same course with the registered templates.
enum class BoxKind { Body, Head, Helmet, Player };

// What a hit box published.
struct HitLog {
    // In order of arrival, so a vector with one expected entry also proves that no second hit
    // came.
    std::vector<DamageContext> hits;
    engine::DisposablePtr subscription;
};

// The area damage, its radius and its length in seconds. The barrels use the default length of 0,
// the grenades pass 1.
std::shared_ptr<MolotovPreset> Blast(float power, float range, float duration = 0.0f) {
    auto preset = std::make_shared<MolotovPreset>();
    preset->_power = power;
    preset->_range = range;
    preset->_duration = duration;
    return preset;
}

// With the audio system and a sound manager, which the blasts play their sound through.
class ExplosivesTest : public sound_test::SoundTest {
protected:
    // Power is the area damage and direct the damage to the chosen target. They differ, so a
    // logged hit shows which of the two it was.
    static constexpr float kPower = 30.0f;
    static constexpr float kRange = 3.0f;
    static constexpr float kDirect = 25.0f;
    // One second, which is 60 frames at the default step of 1/60 s.
    static constexpr float kDelay = 1.0f;

    ExplosivesTest() { MakeManager(); }
    // The engine goes in the destructor body, while the logs and the effect counter still exist.
    // Members are destroyed after the body, and scene callbacks hold plain pointers to them.
    ~ExplosivesTest() override { engine_.reset(); }

    // Blasts are loud, but not at full volume: each plays its clip once at half.
    void ExpectOneBlastSound() {
        int plays = 0;
        for (const auto& r : Audio().plays()) {
            // Skips other events and other clips, so the count is about the blast alone.
            if (r.event != engine::AudioEvent::Play || r.clip != blastClip_->name()) continue;
            ++plays;
            EXPECT_EQ(r.source, SoundManager::kTempAudioName);
            EXPECT_FLOAT_EQ(r.volume, 0.5f);
        }
        EXPECT_EQ(plays, 1);
    }

    // A hit box of that kind with a collider of its own, and the log of what it receives.
    DamageObservable& HitBox(BoxKind kind, const Vector3& at, int layer = GameLayers::Enemy) {
        // The kind picks both the collider shape and the component type. The type is what decides
        // whether a blast counts the box, so tests can put different kinds at the same distance.
        // The box is watched from the start.
        GameObject& go = GameObject::Create("HitBox");
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        DamageObservable* box = nullptr;
        switch (kind) {
            case BoxKind::Body:
                go.AddComponent<engine::BoxCollider>().SetSize({0.5f, 1.4f, 0.3f});
                box = &go.AddComponent<BodyDamageObservable>();
                break;
            case BoxKind::Head:
                go.AddComponent<engine::SphereCollider>().SetRadius(0.13f);
                box = &go.AddComponent<HeadDamageObservable>();
                break;
            case BoxKind::Helmet:
                go.AddComponent<engine::CapsuleCollider>().SetRadius(0.16f);
                box = &go.AddComponent<HelmetDamageObservable>();
                break;
            case BoxKind::Player:
                go.AddComponent<engine::BoxCollider>().SetSize({0.5f, 1.8f, 0.3f});
                box = &go.AddComponent<PlayerDamageObservable>();
                break;
        }
        Watch(*box);
        return *box;
    }

    HitLog& Watch(DamageObservable& box) {
        auto log = std::make_shared<HitLog>();
        // The callback takes a plain pointer, as the log owns the subscription and a shared
        // pointer in the callback could keep the log alive through itself. The log stays at its
        // address while logs_ grows, because the vector holds pointers.
        log->subscription =
            box.OnDamageTaken().Subscribe([log = log.get()](const DamageContext& c) { log->hits.push_back(c); });
        logs_.push_back(log);
        // Pushed together with the log, so index i means the same box in both vectors. HitsOf
        // depends on that.
        byBox_.push_back(&box);
        return *log;
    }
    // Finds the log by comparing addresses and does not touch the box. A box that was not watched
    // gives an empty list, which is static so that the returned reference stays valid.
    const std::vector<DamageContext>& HitsOf(const DamageObservable& box) const {
        for (std::size_t i = 0; i < byBox_.size(); ++i)
            if (byBox_[i] == &box) return logs_[i]->hits;
        static const std::vector<DamageContext> none;
        return none;
    }

    engine::Prefab Effect() {
        // The build function runs once per instance, so effects_ counts how often a blast created
        // its effect.
        return engine::Prefab{"Effect_Test", [this](GameObject&) { ++effects_; }};
    }

    // A bomb or barrel with its own body hit box, searching every layer but Pickup.
    ExplodingBarrel& Barrel(const Vector3& at = Vector3::zero) {
        GameObject& go = GameObject::Create("Barrel");
        go.transform().SetPosition(at);
        GameObject& model = GameObject::Create("Model", &go.transform());
        go.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
        // The barrel's own box is a body box as well, which puts it inside its own blast.
        auto& hitBox = go.AddComponent<BodyDamageObservable>();
        auto& barrel = go.AddComponent<ExplodingBarrel>();
        barrel._model = &model;
        barrel._partEffect = Effect();
        barrel._damageObservable = &hitBox;
        barrel._health = 10.0f;
        barrel._damagePlayer = kDirect;
        barrel._impulseSource = &go.AddComponent<engine::ImpulseSource>();
        barrel._preset = Blast(kPower, kRange);
        // All bits set but the one for Pickup; a box on that layer is left out however close it
        // is.
        barrel._layerMask = ~(1 << GameLayers::Pickup);
        barrel._delay = kDelay;
        return barrel;
    }
    // Goes through the hit box, as a real shot does, so the barrel learns of it once it listens.
    // The 2 in second place sets a shot apart from the blasts, which carry a 1 there.
    static void Shoot(ExplodingBarrel& barrel, float damage) {
        barrel._damageObservable->Hit(DamageContext(damage, 2.0f, 0.0f, 0.0f));
    }

    // A total for the whole engine; a value of 1 therefore also rules out a second impulse from
    // elsewhere.
    int64_t Shakes() { return Engine().cameras().impulses().generatedCount(); }

    std::vector<std::shared_ptr<HitLog>> logs_;
    std::vector<const DamageObservable*> byBox_;
    int effects_ = 0;
    engine::AudioClipPtr blastClip_ = Audio().RegisterClip("Blast", 1.0f);
};

// The same numbers as kPower and kDirect in the fixture, written out again because those are
// protected there. Change them together. The third value separates the two hits as well: 0 for the
// area, 100 for the direct one.
const DamageContext kAreaHit(30.0f, 1.0f, 0.0f, 0.0f);
const DamageContext kDirectHit(25.0f, 1.0f, 100.0f, 0.0f);

// ---- area damage ----

struct AreaCase {
    const char* name;
    BoxKind kind;
    Vector3 at;
    int layer;
    int hits;
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class AreaDamage : public ExplosivesTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaDamage, ReachesOnlyBodyHitBoxesInRangeOnTheMask) {
    const AreaCase& c = GetParam();
    DamageObservable& target = HitBox(c.kind, c.at, c.layer);
    ExplodingBarrel& barrel = Barrel();
    barrel.Init();
    // Ten damage spends the whole health in one shot, and the blast follows within the call: no
    // frame is run before the checks.
    Shoot(barrel, 10.0f);
    ASSERT_TRUE(barrel.isExploded());
    const auto& hits = HitsOf(target);
    // Ends the test on a wrong count, so front() is not read from an empty list.
    ASSERT_EQ(static_cast<int>(hits.size()), c.hits);
    if (c.hits > 0) {
        EXPECT_EQ(hits.front(), kAreaHit);
    }
}

// The range is 3. The body at 3.2 is half a metre wide, so its near face lies at 2.95 and the
// blast touches it although its centre is outside. The head, helmet and player boxes stand at 1,
// well inside and on searched layers, so their kind alone spares them.
INSTANTIATE_TEST_SUITE_P(
    Explosives, AreaDamage,
    ::testing::Values(AreaCase{"BodyInRange", BoxKind::Body, {2, 0, 0}, GameLayers::Enemy, 1},
                      AreaCase{"BodyTouchingTheEdge", BoxKind::Body, {3.2f, 0, 0}, GameLayers::Enemy, 1},
                      AreaCase{"HeadInRange", BoxKind::Head, {1, 0, 0}, GameLayers::Enemy, 0},
                      AreaCase{"HelmetInRange", BoxKind::Helmet, {1, 0, 0}, GameLayers::Enemy, 0},
                      AreaCase{"PlayerInRange", BoxKind::Player, {1, 0, 0}, GameLayers::Player, 0},
                      AreaCase{"BodyOutOfRange", BoxKind::Body, {6, 0, 0}, GameLayers::Enemy, 0},
                      AreaCase{"BodyOffTheMask", BoxKind::Body, {1, 0, 0}, GameLayers::Pickup, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(ExplosivesTest, AHitBoxWithTwoCollidersTakesOneHitAndABareColliderUnderABodyNone) {
    DamageObservable& body = HitBox(BoxKind::Body, {1, 0, 0});
    // The search now meets two colliders of one hit box. Hits are counted per box, not per
    // collider, or the body would take double damage.
    body.gameObject().AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    // A collider of its own on a child: the body above it is reached through its own collider only.
    GameObject& limb = GameObject::Create("Limb", &body.transform());
    limb.SetLayer(GameLayers::Enemy);
    limb.AddComponent<engine::SphereCollider>().SetRadius(0.2f);

    // Called without a barrel and with all layers, so neither the mask nor a barrel's own box
    // affects the count. The result is the number of boxes hit.
    EXPECT_EQ(ExplodingBarrel::HitBodiesInRange(Vector3::zero, kRange, engine::Physics::AllLayers, kAreaHit), 1);
    EXPECT_EQ(HitsOf(body).size(), 1u);
}

// ---- the kamikaze's bomb ----

TEST_F(ExplosivesTest, ABombCountsDownThenHitsItsTargetDirectlyAndEverythingAround) {
    // At distance 8 the player is far beyond the range of 3, which shows that the direct hit does
    // not depend on distance.
    DamageObservable& player = HitBox(BoxKind::Player, {0, 0, 8}, GameLayers::Player);
    DamageObservable& carrier = HitBox(BoxKind::Body, {0.5f, 0, 0});
    DamageObservable& neighbour = HitBox(BoxKind::Body, {-2, 0, 0});
    ExplodingBarrel& bomb = Barrel();
    // A Ref can be asked whether its object still exists, which the plain reference to the bomb
    // cannot tell after its removal.
    engine::Ref<GameObject> bombObject(&bomb.gameObject());
    bomb.Init(0.0f, &player, &carrier);
    bomb.StartExplode();

    Frames(50);  // 0.83 s: still counting down
    EXPECT_FALSE(bomb.isExploded());
    EXPECT_TRUE(HitsOf(player).empty());

    // 65 frames make 1.08 s, just past the delay of 1 s.
    Frames(15);
    ASSERT_TRUE(bomb.isExploded());
    EXPECT_EQ(HitsOf(player), std::vector<DamageContext>{kDirectHit});
    // The carrier was passed to Init but takes the same area hit as the neighbour, and takes it
    // once.
    EXPECT_EQ(HitsOf(carrier), std::vector<DamageContext>{kAreaHit});
    EXPECT_EQ(HitsOf(neighbour), std::vector<DamageContext>{kAreaHit});
    EXPECT_EQ(effects_, 1);
    EXPECT_EQ(Shakes(), 1);
    EXPECT_FALSE(bomb._model->activeSelf());

    // Gone the countdown's length plus 2 s after the blast.
    Frames(170);
    // The blast came near frame 60 and removal is due 3 s, or 180 frames, later. Here 235 frames
    // have run, 175 of them since the blast; after the next 20 it is 195.
    EXPECT_TRUE(bombObject.exists());
    Frames(20);
    EXPECT_FALSE(bombObject.exists());
}

TEST_F(ExplosivesTest, ABombShotDuringItsCountdownSparesThePlayerButNotItsSurroundings) {
    // One unit away, so inside the blast, yet the area hit passes over a player box. The direct
    // hit belongs to the end of the countdown, which the shot comes before.
    DamageObservable& player = HitBox(BoxKind::Player, {0, 0, 1}, GameLayers::Player);
    DamageObservable& neighbour = HitBox(BoxKind::Body, {2, 0, 0});
    ExplodingBarrel& bomb = Barrel();
    bomb.Init(0.0f, &player, &neighbour);
    bomb.StartExplode();
    Frames(10);

    // Spends all the health at 0.17 s and sets the bomb off at once, without waiting for the rest
    // of the second.
    Shoot(bomb, 10.0f);
    EXPECT_TRUE(bomb.isExploded());
    EXPECT_EQ(HitsOf(neighbour), std::vector<DamageContext>{kAreaHit});

    Frames(70);  // the countdown's end changes nothing
    EXPECT_TRUE(HitsOf(player).empty());
    EXPECT_EQ(HitsOf(neighbour).size(), 1u);
    EXPECT_EQ(effects_, 1);
    EXPECT_EQ(Shakes(), 1);
}

TEST_F(ExplosivesTest, ABombDestroyedWithItsCarrierNeverGoesOff) {
    DamageObservable& player = HitBox(BoxKind::Player, {0, 0, 1}, GameLayers::Player);
    DamageObservable& neighbour = HitBox(BoxKind::Body, {2, 0, 0});
    ExplodingBarrel& bomb = Barrel();
    bomb.Init(0.0f, &player, &neighbour);
    bomb.StartExplode();
    Frames(10);
    // Takes the running countdown along with the object. The 80 frames after it pass the 1 s mark,
    // where a countdown that had survived would still hit both boxes.
    engine::Destroy(&bomb.gameObject());
    Frames(80);
    EXPECT_TRUE(HitsOf(player).empty());
    EXPECT_TRUE(HitsOf(neighbour).empty());
    EXPECT_EQ(effects_, 0);
}

// ---- level barrels ----

TEST_F(ExplosivesTest, ALevelBarrelExplodesOnceWhenItsHealthIsSpent) {
    DamageObservable& neighbour = HitBox(BoxKind::Body, {2, 0, 0});
    ExplodingBarrel& barrel = Barrel();
    barrel.Init();

    Shoot(barrel, 4.0f);
    EXPECT_FALSE(barrel.isExploded());
    // 10 - 4 = 6. The next shot of 6 brings the health to exactly 0, and that is enough to
    // explode.
    EXPECT_FLOAT_EQ(barrel.health(), 6.0f);

    // Its own body hit box lies inside its blast: that must not set it off a second time.
    Shoot(barrel, 6.0f);
    EXPECT_TRUE(barrel.isExploded());
    Shoot(barrel, 10.0f);
    // A direct call is ignored as well once the barrel has exploded, so the counts below stay at
    // one.
    barrel.Explode();
    Frames(5);
    EXPECT_EQ(HitsOf(neighbour), std::vector<DamageContext>{kAreaHit});
    EXPECT_EQ(effects_, 1);
    EXPECT_EQ(Shakes(), 1);
}

TEST_F(ExplosivesTest, ABarrelsBlastSoundsOnceAtHalfVolume) {
    ExplodingBarrel& barrel = Barrel();
    barrel._explosionClip = blastClip_;
    barrel.Init();
    Shoot(barrel, 10.0f);
    Frames(5);
    ASSERT_TRUE(barrel.isExploded());
    ExpectOneBlastSound();
}

TEST_F(ExplosivesTest, ABarrelNotYetInitialisedIgnoresShotsAndASecondInitDoesNotDoubleThem) {
    ExplodingBarrel& barrel = Barrel();
    Shoot(barrel, 4.0f);
    // Nothing is subtracted yet, because the barrel starts listening to its hit box in Init.
    EXPECT_FLOAT_EQ(barrel.health(), 10.0f);
    barrel.Init();
    barrel.Init();
    Shoot(barrel, 4.0f);
    // A second subscription would subtract the 4 twice and leave 2.
    EXPECT_FLOAT_EQ(barrel.health(), 6.0f);
}

// ---- rockets ----

class RocketTest : public ExplosivesTest {
protected:
    // The largest sideways or upward offset from the straight line, reached halfway through the
    // flight.
    static constexpr float kBend = 2.0f;

    // Builds the rocket without launching it; InitializeTrajectory does that. Health, flight time
    // and damage stay at the component's own values, which the tests below expect to be 10, 2 s
    // and 5.
    GrenadeFlyBoss& Rocket(bool curveOnX = true) {
        GameObject& go = GameObject::Create("Rocket");
        GameObject& model = GameObject::Create("Model", &go.transform());
        go.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
        auto& rocket = go.AddComponent<GrenadeFlyBoss>();
        rocket._bodyDamageObservable = &go.AddComponent<BodyDamageObservable>();
        rocket._viewModel = &model.transform();
        rocket._impulseSource = &go.AddComponent<engine::ImpulseSource>();
        rocket._explosionPart = Effect();
        rocket._useCurveOnX = curveOnX;
        // Zero at both ends, so the bend changes neither the start nor the landing place.
        rocket._animationCurve = engine::AnimationCurve{{0.0f, 0.0f}, {0.5f, kBend}, {1.0f, 0.0f}};
        return rocket;
    }
    static void Shoot(GrenadeFlyBoss& rocket, float damage) {
        rocket._bodyDamageObservable->Hit(DamageContext(damage, 2.0f, 0.0f, 0.0f));
    }

    // Same height and same x as the target, so an offset in x or y during the flight comes from
    // the curve alone.
    const Vector3 start_{0, 1, 0};
    const Vector3 target_{0, 1, 10};
};

TEST_F(RocketTest, LandsOnItsTargetAfterItsFlightTimeWithAFullCoverHit) {
    DamageObservable& player = HitBox(BoxKind::Player, target_, GameLayers::Player);
    GrenadeFlyBoss& rocket = Rocket();
    engine::Ref<GameObject> object(&rocket.gameObject());
    rocket.InitializeTrajectory(start_, target_, &player);

    Frames(7, 0.25);  // 1.75 s of 2
    EXPECT_TRUE(rocket.isMoving());
    EXPECT_TRUE(HitsOf(player).empty());

    Frames(1, 0.25);
    // Exactly one hit, sent to the box given at launch. The eighth frame of 0.25 s completes the 2
    // s.
    EXPECT_EQ(HitsOf(player), std::vector<DamageContext>{DamageContext(5.0f, 1.0f, 100.0f, 0.0f)});
    EXPECT_EQ(effects_, 1);
    EXPECT_EQ(Shakes(), 1);
    // The removal is checked one frame after the landing, to give it time to take effect.
    Frames(1);
    EXPECT_FALSE(object.exists());
}

TEST_F(RocketTest, ItsBlastSoundsOnceAtHalfVolume) {
    DamageObservable& player = HitBox(BoxKind::Player, target_, GameLayers::Player);
    GrenadeFlyBoss& rocket = Rocket();
    rocket._explosionClip = blastClip_;
    rocket.InitializeTrajectory(start_, target_, &player);
    // 2.5 s, so the flight of 2 s is over and the landing plays the clip.
    Frames(10, 0.25);
    ExpectOneBlastSound();
}

TEST_F(RocketTest, OneShotOfItsHealthBringsItDownJustBeforeItWouldLand) {
    DamageObservable& player = HitBox(BoxKind::Player, target_, GameLayers::Player);
    GrenadeFlyBoss& rocket = Rocket();
    engine::Ref<GameObject> object(&rocket.gameObject());
    rocket.InitializeTrajectory(start_, target_, &player);
    Frames(7, 0.25);

    // The whole health in one shot at 1.75 s, a single frame before the landing. The rocket
    // explodes within the call, but its object is still there for the second shot.
    Shoot(rocket, 10.0f);
    EXPECT_TRUE(rocket.isExploded());
    EXPECT_FALSE(rocket.isMoving());
    Shoot(rocket, 10.0f);  // already down
    // The frame that would have landed it runs before the rocket is gone.
    Frames(8, 0.25);
    // A rocket shot down costs the player nothing, even this close to its end.
    EXPECT_TRUE(HitsOf(player).empty());
    EXPECT_EQ(effects_, 1);
    EXPECT_EQ(Shakes(), 1);
    EXPECT_FALSE(object.exists());
}

TEST_F(RocketTest, ASmallerHitLeavesItFlying) {
    GrenadeFlyBoss& rocket = Rocket();
    // A rocket can fly without a target box. The test ends long before it lands.
    rocket.InitializeTrajectory(start_, target_, nullptr);
    Shoot(rocket, 4.0f);
    EXPECT_TRUE(rocket.isMoving());
    EXPECT_FLOAT_EQ(rocket.health(), 6.0f);
}

// Each rocket draws its side at launch. With even odds, 20 rockets all going one way has a chance
// of about 1 in 500,000, so seeing both sides is a fair demand. At 1 s of 2 the curve gives 2,
// hence x is 2 or -2 while z is 5.
TEST_F(RocketTest, BendsToARandomSideOrUpwardAndFacesWhereItGoes) {
    int sides[2] = {0, 0};
    for (int i = 0; i < 20; ++i) {
        GrenadeFlyBoss& rocket = Rocket();
        rocket.InitializeTrajectory(start_, target_, nullptr);
        Frames(4, 0.25);  // half the flight
        const Vector3 p = rocket.transform().position();
        const int side = rocket.curveDirection();
        // Must hold before the side is used, as the comparison below turns 1 into index 1 and
        // everything else into index 0.
        ASSERT_TRUE(side == 1 || side == -1);
        ++sides[side > 0];
        EXPECT_NEAR(p.x, kBend * static_cast<float>(side), 1e-4f);
        EXPECT_NEAR(p.y, 1.0f, 1e-4f);
        EXPECT_NEAR(p.z, 5.0f, 1e-4f);
        // The nose points within 60 degrees of the way to the target, which leaves room for the
        // turn of the bend.
        EXPECT_GT(Vector3::Dot(rocket.transform().forward(), Vector3::forward), 0.5f);
        // Removed halfway, so rockets of earlier rounds do not fly on beside the next one.
        engine::Destroy(&rocket.gameObject());
    }
    EXPECT_GT(sides[0], 0);
    EXPECT_GT(sides[1], 0);

    GrenadeFlyBoss& upward = Rocket(false);
    upward.InitializeTrajectory(start_, target_, nullptr);
    Frames(4, 0.25);
    const Vector3 p = upward.transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    // With the curve off x the same bend goes upward: 1 + 2 = 3.
    EXPECT_NEAR(p.y, 1.0f + kBend, 1e-4f);
}

// ---- thrown grenades ----

class GrenadeTest : public ExplosivesTest {
protected:
    static constexpr float kArc = 2.0f;

    // Both events start out as false and are subscribed with skip, so that first value is not
    // recorded. They write to one vector: two entries mean two raises, without telling which event
    // came first.
    GrenadeTest() {
        onCanGrenadeInput_ = std::make_shared<ReactiveEvent<bool>>(false);
        onCanInput_ = std::make_shared<ReactiveEvent<bool>>(false);
        onCanGrenadeInput_->SubscribeWithSkip([this](const bool& v) { raised_.push_back(v); });
        onCanInput_->SubscribeWithSkip([this](const bool& v) { raised_.push_back(v); });
    }

    // Hangs the grenade in a hand at the start position, initialises it and creates a separate
    // target that the tests can move. Preview and throw are left to the test. The hand matters
    // because the throw has to detach from it.
    GrenadeProjectile& Grenade() {
        hand_ = &GameObject::Create("Hand");
        hand_->transform().SetPosition(start_);
        GameObject& go = GameObject::Create("Grenade", &hand_->transform());
        go.transform().SetLocalPosition(Vector3::zero);
        GameObject& model = GameObject::Create("Model", &go.transform());
        GameObject& blast = GameObject::Create("Blast", &go.transform());
        auto& grenade = go.AddComponent<GrenadeProjectile>();
        grenade._particleSystem = &blast.AddComponent<engine::ParticleSystem>();
        grenade._projectileModel = &model;
        grenade._preset = Blast(40.0f, kRange, 1.0f);
        grenade._animationCurve = engine::AnimationCurve{{0.0f, 0.0f}, {0.5f, kArc}, {1.0f, 0.0f}};
        grenade._lineRenderer = &go.AddComponent<engine::LineRenderer>();
        grenade._layerMask = engine::Physics::AllLayers;
        grenade._impulseSource = &go.AddComponent<engine::ImpulseSource>();
        grenade.Init(onCanGrenadeInput_, onCanInput_);
        target_ = &GameObject::Create("AimTarget").transform();
        target_->SetPosition(aim_);
        return grenade;
    }

    // Steps a frame at a time, so the caller goes on in the very frame of the blast. It gives up
    // after 200 frames, about 3.3 s. The assertion leaves this helper, not the calling test.
    void StepUntilExploded(GrenadeProjectile& grenade) {
        for (int i = 0; i < 200 && !grenade.isExploded(); ++i) Frames(1);
        ASSERT_TRUE(grenade.isExploded());
    }

    const Vector3 start_{0, 1.5f, 0};
    const Vector3 aim_{0, 0, 10};
    GameObject* hand_ = nullptr;
    engine::Transform* target_ = nullptr;
    std::shared_ptr<ReactiveEvent<bool>> onCanGrenadeInput_;
    std::shared_ptr<ReactiveEvent<bool>> onCanInput_;
    std::vector<bool> raised_;
};

TEST_F(GrenadeTest, ThePreviewFollowsTheAimWith21PointsUntilItStops) {
    GrenadeProjectile& grenade = Grenade();
    grenade.Construct(target_, start_);
    Frames(1);
    engine::LineRenderer& line = *grenade._lineRenderer;
    EXPECT_TRUE(line.enabled());
    // 21 points split the arc into 20 equal parts, so index 10 is the middle. There the straight
    // line is at {0, 0.75, 5} and the curve adds 2, giving a height of 2.75.
    ASSERT_EQ(line.positionCount(), 21);
    EXPECT_EQ(line.GetPosition(0), start_);
    EXPECT_EQ(line.GetPosition(20), aim_);
    EXPECT_EQ(line.GetPosition(10), (start_ + aim_) * 0.5f + Vector3(0, kArc, 0));

    const Vector3 moved{4, 0, 12};
    target_->SetPosition(moved);
    Frames(1);
    EXPECT_EQ(line.GetPosition(20), moved);

    grenade.StopUpdateTrajectory();
    // Stopping hides the line and ends the updates. Its points remain as they were, so the last
    // one still shows the moved target after the target has gone back.
    EXPECT_FALSE(line.enabled());
    target_->SetPosition(aim_);
    Frames(1);
    EXPECT_EQ(line.GetPosition(20), moved);
    // The blast object has to stay off until the explosion.
    EXPECT_FALSE(grenade._particleSystem->gameObject().activeSelf());
}

TEST_F(GrenadeTest, TheThrowLandsOnTheTargetAndItsBlastHitsAfterTheNextPhysicsStep) {
    // All three boxes lie well within the range of 3 around the landing place, so the single hit
    // below shows that the grenade also damages body boxes alone.
    DamageObservable& body = HitBox(BoxKind::Body, aim_ + Vector3(1, 0, 0));
    DamageObservable& head = HitBox(BoxKind::Head, aim_ + Vector3(0, 0.5f, 0));
    DamageObservable& player = HitBox(BoxKind::Player, aim_ + Vector3(-1, 0, 0), GameLayers::Player);
    GrenadeProjectile& grenade = Grenade();
    engine::Ref<GameObject> object(&grenade.gameObject());
    grenade.Construct(target_, start_);
    Frames(1);
    // The order the tests keep: end the preview, then throw.
    grenade.StopUpdateTrajectory();
    grenade.StartThrow();
    // The grenade leaves the hand and keeps its place in the world. As a child it would go on
    // following the hand.
    EXPECT_EQ(grenade.transform().parent(), nullptr);
    EXPECT_EQ(grenade.transform().position(), start_);

    StepUntilExploded(grenade);
    EXPECT_EQ(grenade.transform().position(), aim_);
    EXPECT_FALSE(grenade._projectileModel->activeSelf());
    GameObject& blast = grenade._particleSystem->gameObject();
    EXPECT_TRUE(blast.activeSelf());
    // The effect is scaled to the preset's range, so what is seen matches the reach of the damage.
    EXPECT_EQ(blast.transform().localScale(), Vector3(kRange, kRange, kRange));
    // Both input events are raised with true at the blast, which gives the player control again.
    EXPECT_EQ(raised_, (std::vector<bool>{true, true}));
    EXPECT_EQ(Shakes(), 1);

    // Frames of 1/60 s against physics steps of 0.02 s: some frames have none.
    const int64_t stepsAtBlast = Engine().physics().stepCount();
    EXPECT_TRUE(HitsOf(body).empty());
    // Waits for the step counter to move, not for a fixed number of frames. A frame lasts 0.0167
    // s, so one or two may pass before a step of 0.02 s is due.
    while (Engine().physics().stepCount() == stepsAtBlast) {
        EXPECT_TRUE(HitsOf(body).empty());
        Frames(1);
    }
    EXPECT_EQ(HitsOf(body), std::vector<DamageContext>{DamageContext(40.0f, 1.0f, 0.0f, 0.0f)});
    Frames(60);
    // The blast lasts a second, but a body in it is hit once for the whole of that time.
    EXPECT_EQ(HitsOf(body).size(), 1u);
    EXPECT_TRUE(HitsOf(head).empty());
    EXPECT_TRUE(HitsOf(player).empty());

    grenade.StartThrow();  // nothing left to throw
    // 390 frames, or 6.5 s, on top of the second above: the object is still there about 7.5 s
    // after the blast and must be gone by about 8.5 s.
    Frames(60 * 7 - 30);
    EXPECT_TRUE(object.exists());
    Frames(60);
    EXPECT_FALSE(object.exists());
}

TEST_F(GrenadeTest, ItsBlastSoundsOnceAtHalfVolume) {
    GrenadeProjectile& grenade = Grenade();
    grenade._audioClip = blastClip_;
    grenade.Construct(target_, start_);
    Frames(1);
    grenade.StopUpdateTrajectory();
    grenade.StartThrow();
    StepUntilExploded(grenade);
    Frames(10);
    ExpectOneBlastSound();
}

TEST_F(GrenadeTest, ALevelThatEndedDuringTheFlightGetsNoInputBack) {
    GrenadeProjectile& grenade = Grenade();
    bool playing = true;
    grenade.SetLevelPlaying([&playing] { return playing; });
    grenade.Construct(target_, start_);
    grenade.StopUpdateTrajectory();
    grenade.StartThrow();
    Frames(10);
    // Changed in mid-flight. The grenade has to ask again when it explodes; an answer taken at the
    // throw would still be true and would return the input.
    playing = false;
    StepUntilExploded(grenade);
    EXPECT_TRUE(raised_.empty());
}

TEST_F(GrenadeTest, ADisabledGrenadeStopsFlyingAndDealsNoDamage) {
    DamageObservable& body = HitBox(BoxKind::Body, aim_);
    GrenadeProjectile& grenade = Grenade();
    grenade.Construct(target_, start_);
    grenade.StopUpdateTrajectory();
    grenade.StartThrow();
    Frames(10);
    const Vector3 where = grenade.transform().position();
    // The grenade must freeze where it is and must not explode later. The body stands right at the
    // target, so a blast there would show up in its log.
    grenade.gameObject().SetActive(false);
    Frames(120);
    EXPECT_EQ(grenade.transform().position(), where);
    EXPECT_FALSE(grenade.isExploded());
    EXPECT_TRUE(HitsOf(body).empty());
}

// ---- the shipped templates ----

class ExplosiveTemplatesTest : public ExplosivesTest {
protected:
    ExplosiveTemplatesTest() { RegisterExplosivePrefabs(registry_); }

    GameObject& Make(const char* name, engine::Transform* parent = nullptr) {
        const engine::Prefab* prefab = registry_.Find(name);
        EXPECT_NE(prefab, nullptr) << name;
        return engine::Instantiate(*prefab, parent);
    }
    // Builds a unit from its real prefab, so the size and layer of the hit boxes are those used in
    // the game. Its boxes are not watched until the test asks for it.
    UnitView& View(const char* name, const Vector3& at) {
        GameObject& go = engine::Instantiate(unit_view_prefabs::MakeUnitViewPrefab(name));
        go.transform().SetPosition(at);
        return *go.GetComponent<UnitView>();
    }

    engine::PrefabRegistry registry_;
};

TEST_F(ExplosiveTemplatesTest, EveryExplosiveThePresetsNameIsRegistered) {
    const TemplateName names[] = {{TemplateKind::Bomb, explosive_prefabs::kBomb},
                                  {TemplateKind::Rocket, explosive_prefabs::kTerroristRocket},
                                  {TemplateKind::Rocket, explosive_prefabs::kBossRocket},
                                  {TemplateKind::Projectile, explosive_prefabs::kGrenade}};
    for (const TemplateName& t : names) {
        // A name has to pass both checks: presets accept it for that kind, and the registry can
        // build it. Either one alone would leave a preset naming an explosive that cannot be made.
        EXPECT_TRUE(IsTemplateName(t.kind, t.name)) << t.name;
        EXPECT_TRUE(registry_.Contains(t.name)) << t.name;
    }
}

TEST_F(ExplosiveTemplatesTest, AKamikazesBombHurtsThePlayerOnlyThroughItsDirectHit) {
    UnitView& kamikaze = View("UnitView_Kamikaze", {0, 0, 0});
    UnitView& player = View("UnitView_Player", {0, 0, 1.5f});
    HitLog& toPlayer = Watch(*player.BodyDamageObservable());
    HitLog& toCarrier = Watch(*kamikaze.BodyDamageObservable());
    // Hangs from the unit's gun holder, so the blast starts at the carried bomb and not at the
    // unit's origin.
    GameObject& bombObject = Make(explosive_prefabs::kBomb, kamikaze.GunHolder());
    auto& bomb = *bombObject.GetComponent<ExplodingBarrel>();
    bomb.Init(0.0f, player.BodyDamageObservable(), kamikaze.BodyDamageObservable());
    bomb.StartExplode();
    Frames(70);

    ASSERT_TRUE(bomb.isExploded());
    // One entry with the direct damage. A second entry would mean that the area damage had reached
    // the player too.
    EXPECT_EQ(toPlayer.hits, std::vector<DamageContext>{DamageContext(explosive_prefabs::kBombDirectDamage, 1, 100, 0)});
    EXPECT_EQ(toCarrier.hits, std::vector<DamageContext>{DamageContext(explosive_prefabs::kBombPower, 1, 0, 0)});
    // No error may be logged during the run, which also covers references that the template has to
    // fill in itself.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(ExplosiveTemplatesTest, ARocketTemplateFliesToThePlayerAndExplodes) {
    UnitView& player = View("UnitView_Player", {0, 0, 12});
    HitLog& toPlayer = Watch(*player.BodyDamageObservable());
    GameObject& go = engine::Instantiate(*registry_.Find(explosive_prefabs::kTerroristRocket), Vector3(0, 1.4f, 0),
                                         engine::Quaternion::identity);
    engine::Ref<GameObject> rocket(&go);
    // Starts where the object was created and sinks from 1.4 to 1 over 12 units. The 130 frames,
    // about 2.2 s, cover the flight, the hit and the removal.
    go.GetComponent<GrenadeFlyBoss>()->InitializeTrajectory({0, 1.4f, 0}, {0, 1, 12}, player.BodyDamageObservable());
    Frames(130);
    EXPECT_EQ(toPlayer.hits.size(), 1u);
    EXPECT_FALSE(rocket.exists());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(ExplosiveTemplatesTest, TheGrenadeTemplateShowsItsArcThenBlastsTheEnemiesAtTheTarget) {
    UnitView& enemy = View("UnitView_TerroristAK47", {0, 0, 10});
    HitLog& toEnemy = Watch(*enemy.BodyDamageObservable());
    GameObject& hand = GameObject::Create("Hand");
    hand.transform().SetPosition({0, 1.5f, 0});
    auto& grenade = *Make(explosive_prefabs::kGrenade, &hand.transform()).GetComponent<GrenadeProjectile>();
    auto onCanGrenade = std::make_shared<ReactiveEvent<bool>>(false);
    auto onCanInput = std::make_shared<ReactiveEvent<bool>>(false);
    grenade.Init(onCanGrenade, onCanInput);
    // Aims at the unit's own transform, so the landing place is at its origin and its body box is
    // in reach.
    grenade.Construct(&enemy.transform(), hand.transform().position());
    Frames(1);
    EXPECT_EQ(grenade._lineRenderer->positionCount(), 21);
    grenade.StopUpdateTrajectory();
    grenade.StartThrow();
    // 1.5 s, enough for the flight and for the physics step after the blast that deals the damage.
    Frames(90);
    ASSERT_TRUE(grenade.isExploded());
    EXPECT_EQ(toEnemy.hits, std::vector<DamageContext>{DamageContext(explosive_prefabs::kGrenadePower, 1, 0, 0)});
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

}  // namespace
