// The unit model on a pooled view: creation, walking, hits through its real hit boxes, reactions,
// death and giving the view back.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/units/Helmet.h"
#include "game/units/MolotovUnitPm.h"
#include "tests/game/units/UnitFixture.h"

using engine::Vector3;
using unit_test::Row;
using S = StrategyType;

namespace {

// Drives units both by direct calls such as TakeDamage and Kill and by rays that must find the
// view's colliders. Unless a test changes the context, a unit starts with 100 health.
class BaseUnitPmTest : public unit_test::UnitTest {
protected:
    // Builds a preset with a single list of steps. The preset is returned before any unit exists,
    // so a test can still change it, for example to add a helmet, and then spawn from it.
    std::shared_ptr<EnemyUnitPreset> Rifleman(std::vector<UnitStrategy> rows = {Row(S::Hide), Row(S::Rise)},
                                              const char* gun = unit_test::kRifle,
                                              InteractiveWeaponType type = InteractiveWeaponType::RIFLE) {
        return MakePreset(TypeUnit::Rifleman, UniqueTypeUnit::TerroristAK47, {std::move(rows)}, gun, type);
    }

    // A shot from 5 units in front of the unit at the given height, as the player's pellet would fly.
    void ShootAt(float height, float damage = 10.0f, float crit = 2.0f) {
        // The ray runs along x = 0 from z = -5 towards positive z for 20 units, so the target has
        // to stand in that line. A failed ASSERT here leaves only this helper; the calling test
        // goes on.
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast({0.0f, height, -5.0f}, Vector3::forward, hit, 20.0f));
        // The collider that was struck decides which hit box gets the damage. The critical factor
        // is always passed along, and the hit box decides whether it counts: with the defaults a
        // body hit costs 10 and a head hit 20.
        auto* hitBox = hit.collider->gameObject().GetComponentInParent<DamageObservable>();
        ASSERT_NE(hitBox, nullptr);
        hitBox->Hit(DamageContext(damage, crit, 0.0f, 0.0f));
    }

    // Counts every play of the clip logged so far, whether or not it is still sounding.
    int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& r : Audio().plays())
            if (r.clip == clip) ++n;
        return n;
    }

    // Counts the effects currently taken from the pool. The entry is used without a check, so the
    // type has to be one the fixture has set up.
    int ActiveEffects(ParticlePoolSystem::ParticleType type) { return particles_->FindEntry(type)->Pool->CountActive(); }
};

struct CreationCase {
    const char* name;
    const char* gun;
    InteractiveWeaponType type;
    bool helmet;
    // Expected value of the animator's "Weapon" integer: 1 for the pistol, 2 for the rifle. The
    // helmet does not change it.
    int weaponParameter;
};

void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }

class UnitCreation : public BaseUnitPmTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(UnitCreation, TakesNamesPlacesAndArmsItsView) {
    const CreationCase& c = GetParam();
    auto preset = Rifleman({Row(S::Hide)}, c.gun, c.type);
    preset->_hasHelmet = c.helmet;
    // Set before Spawn, which places the unit there. It is away from the origin so that a view
    // left at its default place fails the position check.
    spawn_ = {1.0f, 0.0f, 2.0f};
    auto unit = Spawn(preset);

    EnemyUnitView* view = unit->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject().name(), "Rifleman id: s:1 u:1");
    EXPECT_TRUE(view->gameObject().activeSelf());
    EXPECT_EQ(unit->Position(), spawn_);
    EXPECT_TRUE(view->Billboard()->gameObject().activeSelf());
    EXPECT_TRUE(view->Collider()->enabled());
    EXPECT_TRUE(view->HeadDamageObservable()->GetComponent<engine::Collider>()->enabled());

    // Exactly one gun: it is added when the unit takes the view, and one left from an earlier use
    // would show as a second child.
    ASSERT_EQ(view->GunHolder()->childCount(), 1);
    engine::Transform* gun = view->GunHolder()->GetChild(0);
    EXPECT_EQ(gun, unit->viewGun());
    EXPECT_EQ(gun->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(gun->localPosition(), Vector3(0.01f, 0.02f, 0.03f));
    EXPECT_EQ(unit->currentWeaponType(), c.type);

    // The helmet is found in all cases, with inactive objects included in the search. Only its
    // collider tells whether the unit wears it.
    Helmet* helmet = view->gameObject().GetComponentInChildren<Helmet>(true);
    EXPECT_EQ(helmet->_coliderHelmet->enabled(), c.helmet);
    EXPECT_EQ(AnimatorOf(*unit).GetInteger("Weapon"), c.weaponParameter);
    EXPECT_EQ(Triggers(*unit, "ChangeWeapon"), 1);
}

INSTANTIATE_TEST_SUITE_P(Weapons, UnitCreation,
                         ::testing::Values(CreationCase{"Rifle", unit_test::kRifle, InteractiveWeaponType::RIFLE, false, 2},
                                           CreationCase{"Pistol", unit_test::kPistol, InteractiveWeaponType::PISTOL, false, 1},
                                           CreationCase{"Helmet", unit_test::kRifle, InteractiveWeaponType::RIFLE, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseUnitPmTest, HealthIsThePresetTimesTheCoefficientAndTheBarAndInfoFollowIt) {
    // The callback changes the context before the unit is created from it. The preset's 100 times
    // 1.5 gives 150.
    auto unit = Spawn(Rifleman(), [](BaseUnitPm::Ctx& ctx) { ctx.healthCoef = 1.5f; });
    EXPECT_FLOAT_EQ(unit->health(), 150.0f);
    auto* bar = unit->view()->gameObject().GetComponentInChildren<PointBarController>(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->MaxValue(), 150.0f);
    // The critical factor is 1, so exactly 30 is taken and 120 remains for the bar and the info
    // alike.
    unit->TakeDamage(DamageContext(30.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 120.0f);
    EXPECT_FLOAT_EQ(unit->view()->HealthInfo()->Health, 120.0f);
}

TEST_F(BaseUnitPmTest, AStartSitUnitCrouchesUntilItsFirstMove) {
    auto unit = Spawn(Rifleman(), [](BaseUnitPm::Ctx& ctx) { ctx.startSit = true; });
    EXPECT_TRUE(AnimatorOf(*unit).GetBool("Crouch"));
    // The crouch must end with the call itself, as no frame runs before the next check.
    unit->MoveToPoint({2, 0, 0}, false, false, 3, {2, 0, 0});
    EXPECT_FALSE(AnimatorOf(*unit).GetBool("Crouch"));
}

// --- walking ----------------------------------------------------------------------------------------

TEST_F(BaseUnitPmTest, WalksTheExitPointFirstThenTheLastStandPositionAndStartsItsStepsOnArrival) {
    // The long wait keeps the steps from running out, so the strategy can still be seen running
    // after the arrival.
    auto unit = Spawn(Rifleman({Row(S::Wait, 100.0f)}));
    // The target is {4, 0, 0}, the exit point {2, 0, -2}, the zone 2 and the stand position {4, 0,
    // 1}. The stand position is not visited now; it is remembered for the next walk.
    unit->MoveToPoint({4, 0, 0}, {2, 0, -2}, false, false, 2, {4, 0, 1});
    EXPECT_TRUE(unit->isMoving());
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("Speed"), 5.0f);
    EXPECT_EQ(unit->_tupeCurrentZone->Value(), 2);
    EXPECT_EQ(unit->_hidePosition->Value(), Vector3(4, 0, 0));

    // Starts far above any distance on this walk and is lowered at each step, so it ends as the
    // closest approach to the exit point.
    float nearExit = 100.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            nearExit = std::min(nearExit, Vector3::Distance(unit->Position(), {2, 0, -2}));
            return !unit->isMoving();
        },
        600));
    // A straight walk from the origin to {4, 0, 0} would come no nearer than 2 units to the exit
    // point, so this holds only if the unit made the detour.
    EXPECT_LE(nearExit, 0.5f);
    EXPECT_LE(Vector3::Distance(unit->Position(), {4, 0, 0}), 0.5f);
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("Speed"), 0.0f);
    EXPECT_TRUE(unit->isStrategyRunning());

    // The next walk passes the stand position of the point it leaves; the given exit point is not used.
    unit->MoveToPoint({8, 0, 0}, {0, 0, 9}, false, false, 1, {8, 0, 1});
    EXPECT_FALSE(unit->isStrategyRunning()) << "no steps while walking";
    float nearStand = 100.0f, nearGivenExit = 100.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            nearStand = std::min(nearStand, Vector3::Distance(unit->Position(), {4, 0, 1}));
            nearGivenExit = std::min(nearGivenExit, Vector3::Distance(unit->Position(), {0, 0, 9}));
            return !unit->isMoving();
        },
        600));
    // The second walk starts near {4, 0, 0}, about one unit from the stand position, so the unit
    // has to step over to it before leaving.
    EXPECT_LE(nearStand, 0.5f);
    // By way of {4, 0, 1} the unit stays about 8.9 units from {0, 0, 9}, so the limit of 3 leaves
    // ample room while a visit would fail it.
    EXPECT_GT(nearGivenExit, 3.0f);
    EXPECT_LE(Vector3::Distance(unit->Position(), {8, 0, 0}), 0.5f);
}

TEST_F(BaseUnitPmTest, AFreshUnitWithoutExitPointGoesStraightToItsPoint) {
    auto unit = Spawn(Rifleman());
    unit->MoveToPoint({0, 0, 3}, false, false, 3, {1, 0, 3});
    // The path is read before any frame runs, so no point has been used up yet. With no exit point
    // given and no earlier stand position, only the target is in it.
    ASSERT_EQ(unit->_pathToTarget->size(), 1u);
    EXPECT_EQ(unit->_pathToTarget->front(), Vector3(0, 0, 3));
}

struct LookCase {
    const char* name;
    const char* gun;
    InteractiveWeaponType type;
    float angle;  // between the body's facing and the direction to the target while shooting
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class LookWhileShooting : public BaseUnitPmTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookWhileShooting, APistolFacesTheTargetOtherWeaponsTurnTheBody) {
    const LookCase& c = GetParam();
    // Long enough for the unit to be still shooting when the angle is measured.
    UnitStrategy shoot = Row(S::Shoot, 100.0f);
    shoot.bulletInterval = 1.0f;
    spawn_ = {3.0f, 0.0f, 0.0f};
    auto unit = Spawn(Rifleman({shoot}, c.gun, c.type));
    // The unit is sent to where it already stands, because its steps start on arrival.
    unit->MoveToPoint(spawn_, false, false, 3, spawn_);
    // Four seconds, for the arrival, the start of the shooting step and the turn of the body.
    Frames(240);
    Vector3 toTarget = unit_test::kPlayerPosition - unit->Position();
    // Only the heading counts, so a difference in height between the target and the unit is
    // dropped.
    toTarget.y = 0;
    EXPECT_NEAR(Vector3::Angle(unit->Transform()->forward(), toTarget), c.angle, 1.0f);
}

// The pistol body points straight at the target, while the rifle body stands sideways at 90
// degrees. The test allows one degree either way.
INSTANTIATE_TEST_SUITE_P(Weapons, LookWhileShooting,
                         ::testing::Values(LookCase{"Pistol", unit_test::kPistol, InteractiveWeaponType::PISTOL, 0.0f},
                                           LookCase{"Rifle", unit_test::kRifle, InteractiveWeaponType::RIFLE, 90.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- damage through the hit boxes -------------------------------------------------------------------

struct HitCase {
    const char* name;
    bool helmet;
    float height;  // of the shot at the unit standing at the origin
    int shots;
    float health;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitBoxes : public BaseUnitPmTest, public ::testing::WithParamInterface<HitCase> {};

// A body hit takes 10 and a head hit 10 times 2. If the helmet took doubled hits as well, it would
// break on the third, and six shots would leave 40 instead of 80.
TEST_P(HitBoxes, TheHeadDoublesAndTheHelmetTakesHeadShotsFirst) {
    const HitCase& c = GetParam();
    auto preset = Rifleman();
    preset->_hasHelmet = c.helmet;
    auto unit = Spawn(preset);
    // No frame runs between the shots, so a helmet broken by the fifth has to be out of the way of
    // the sixth at once.
    for (int i = 0; i < c.shots; ++i) ShootAt(c.height);
    EXPECT_FLOAT_EQ(unit->health(), c.health);
}

INSTANTIATE_TEST_SUITE_P(
    Shots, HitBoxes,
    ::testing::Values(HitCase{"Body", false, 1.0f, 1, 90.0f}, HitCase{"HeadCritical", false, 1.72f, 1, 80.0f},
                      HitCase{"HelmetFirst", true, 1.72f, 1, 100.0f},
                      // The helmet (strength 50) takes five hits of 10, then the head is bare.
                      HitCase{"HelmetBreaksThenHead", true, 1.72f, 6, 80.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseUnitPmTest, EveryHitTriggersTheReactionButTheHitSoundHasACooldown) {
    auto unit = Spawn(Rifleman());
    // A single clip leaves nothing to chance in the count. It lasts 0.3 s and is over by the
    // second hit at 0.5 s, so the silence there comes from the cooldown and not from a clip still
    // playing.
    unit->view()->_hitClips = {Audio().RegisterClip("Ouch", 0.3f)};
    unit->TakeDamage(DamageContext(1, 1, 0, 0));
    Frames(30);  // 0.5 s
    unit->TakeDamage(DamageContext(1, 1, 0, 0));
    Frames(90);  // 2 s after the first
    unit->TakeDamage(DamageContext(1, 1, 0, 0));
    Frames(1);
    EXPECT_EQ(Triggers(*unit, "Hit"), 3);
    // The hits at 0 s and 2 s sound and the one at 0.5 s does not, so the cooldown is longer than
    // 0.5 s and no longer than 2 s.
    EXPECT_EQ(Plays("Ouch"), 2);
    EXPECT_FLOAT_EQ(unit->health(), 97.0f);
}

TEST_F(BaseUnitPmTest, HitEffectsFollowTheEffectsSetting) {
    auto unit = Spawn(Rifleman());
    unit->TakeDamage(DamageContext(1, 1, 0, 0));
    EXPECT_EQ(ActiveEffects(ParticlePoolSystem::ParticleType::DamageEffect), 1);
    // The flag is read at each hit. Switching it off stops new effects but leaves the running one
    // to end by itself, so the count stays at 1.
    particleEffect_->SetValue(false);
    unit->TakeDamage(DamageContext(1, 1, 0, 0));
    EXPECT_EQ(ActiveEffects(ParticlePoolSystem::ParticleType::DamageEffect), 1);
    // 130 frames are a little over the 2 s after which the effect returns to its pool.
    Frames(130);  // released after 2 s
    EXPECT_EQ(ActiveEffects(ParticlePoolSystem::ParticleType::DamageEffect), 0);
}

// --- death ------------------------------------------------------------------------------------------

struct DeathCase {
    const char* name;
    S firstStep;
    const char* trigger;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class DeathPose : public BaseUnitPmTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathPose, DependsOnWhetherTheUnitWasHiding) {
    const DeathCase& c = GetParam();
    // The unit is killed straight after spawning, without a walk, so the pose follows from the
    // first row of its steps.
    auto unit = Spawn(Rifleman({Row(c.firstStep), Row(S::Wait)}));
    unit->Kill();
    EXPECT_EQ(Triggers(*unit, c.trigger), 1);
    // Exactly one of the two triggers fires; the other must not be set along with it.
    EXPECT_EQ(Triggers(*unit, "StandDie") + Triggers(*unit, "CrouchDie"), 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, DeathPose,
                         ::testing::Values(DeathCase{"Hide", S::Hide, "CrouchDie"}, DeathCase{"Rise", S::Rise, "StandDie"},
                                           DeathCase{"Wait", S::Wait, "StandDie"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseUnitPmTest, DeathReportsOnceSwitchesTheBodyOffAndLeavesItInPlace) {
    auto unit = Spawn(Rifleman({Row(S::Wait, 100.0f)}));
    // Moving to its own position counts as an arrival, which starts the steps. The death then has
    // a running strategy to stop.
    unit->MoveToPoint(unit->Position(), false, false, 3, unit->Position());
    Frames(3);
    ASSERT_TRUE(unit->isStrategyRunning());
    std::vector<BaseUnitPm::UnitPtr> dead;
    auto handle = onDead_->SubscribeWithSkip([&](const BaseUnitPm::UnitPtr& u) { dead.push_back(u); });

    // Ten body hits of 10 use up the 100 health, so the death comes from the last hit and not from
    // Kill.
    for (int i = 0; i < 10; ++i) ShootAt(1.0f);
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(dead[0], unit);
    EXPECT_TRUE(unit->isDead());
    EXPECT_FALSE(unit->isStrategyRunning());
    EnemyUnitView* view = unit->view();
    EXPECT_FALSE(view->Collider()->enabled());
    EXPECT_FALSE(view->HeadDamageObservable()->GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(view->Billboard()->gameObject().activeSelf());
    EXPECT_FALSE(AnimatorOf(*unit).GetBool("Aim"));
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetLayerWeight(AnimatorOf(*unit).GetLayerIndex("Shooting")), 0.0f);
    EXPECT_TRUE(view->gameObject().activeSelf()) << "the body stays until the unit is disposed";

    // Taken after the death, so the later damage can be shown to add neither a reaction nor a
    // second notice.
    const int hits = Triggers(*unit, "Hit");
    unit->TakeDamage(DamageContext(10, 1, 0, 0));
    unit->Kill();
    EXPECT_EQ(dead.size(), 1u);
    EXPECT_EQ(Triggers(*unit, "Hit"), hits);
    // The subscription writes to a local vector and has to end before that vector does.
    handle->Dispose();
}

TEST_F(BaseUnitPmTest, AHeadShotKillShowsTheHeadShotEffect) {
    auto unit = Spawn(Rifleman());
    // Each head hit takes 20, so the fifth brings the health from 20 to 0 and the killing hit is
    // itself a head shot.
    for (int i = 0; i < 5; ++i) ShootAt(1.72f);
    ASSERT_TRUE(unit->isDead());
    EXPECT_EQ(ActiveEffects(ParticlePoolSystem::ParticleType::HeadShotEffect), 1);
}

TEST_F(BaseUnitPmTest, ABodyKillShowsNoHeadShotEffect) {
    auto unit = Spawn(Rifleman());
    // Kill involves no hit box, so the death has no head shot behind it.
    unit->Kill();
    EXPECT_EQ(ActiveEffects(ParticlePoolSystem::ParticleType::HeadShotEffect), 0);
}

// --- disposal ---------------------------------------------------------------------------------------

TEST_F(BaseUnitPmTest, DisposalGivesTheViewBackWithoutItsGunAndTheNextUnitGetsOneGun) {
    auto first = Spawn(Rifleman());
    // Kept before the disposal, which clears the unit's own pointer. The view lives on in its
    // pool, so this one stays valid.
    EnemyUnitView* view = first->view();
    first->Kill();
    first->Dispose();
    EXPECT_EQ(first->view(), nullptr);
    // Without a view the unit reports the zero vector instead of failing.
    EXPECT_EQ(first->Position(), Vector3::zero);
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_EQ(view->GunHolder()->childCount(), 0) << "the old gun is detached at once";
    // The view has gone back to the pool of its unique type, which is where the next spawn of that
    // type takes it from.
    EXPECT_EQ(pools_->FindPool(UniqueTypeUnit::TerroristAK47)->CountInactive(), 1);

    auto second = Spawn(Rifleman());
    EXPECT_EQ(second->view(), view) << "the pooled view is reused";
    EXPECT_TRUE(view->Collider()->enabled());
    // Checked after a frame, so a gun still waiting for its removal would have been dealt with by
    // then.
    Frames(1);
    EXPECT_EQ(view->GunHolder()->childCount(), 1);
    EXPECT_FALSE(AnimatorOf(*second).GetBool("Aim"));
    // Health belongs to the unit and not to the view, so nothing of the first unit's death carries
    // over.
    EXPECT_FLOAT_EQ(second->health(), 100.0f);
}

TEST_F(BaseUnitPmTest, AnOwnerMayDisposeTheUnitFromItsDeathNotice) {
    // The last death of a wave unloads the wave inside the notice, while the unit is still dying.
    auto unit = Spawn(Rifleman());
    EnemyUnitView* view = unit->view();
    // Disposes the unit from within its own death, while the call that killed it is still on the
    // stack. The rest of that call has to cope with the view being gone.
    auto handle = onDead_->SubscribeWithSkip([](const BaseUnitPm::UnitPtr& dead) { dead->Dispose(); });
    // Five head hits of 20 kill the unit, so the notice is raised from inside the last hit and the
    // head shot effect is part of the same death.
    for (int i = 0; i < 5; ++i) ShootAt(1.72f);
    handle->Dispose();
    ASSERT_TRUE(unit->isDead());
    EXPECT_EQ(unit->view(), nullptr);
    EXPECT_FALSE(view->gameObject().activeSelf());
    // Gives anything the death left pending a chance to touch the pooled view before the next unit
    // takes it.
    Frames(1);

    auto next = Spawn(Rifleman());
    ASSERT_EQ(next->view(), view);
    // Dying switches both colliders off. The next unit must find them on again, even though the
    // view was returned halfway through the death.
    EXPECT_TRUE(view->Collider()->enabled());
    EXPECT_TRUE(view->HeadDamageObservable()->GetComponent<engine::Collider>()->enabled());
    ShootAt(1.0f);
    // One body hit of 10 leaves 90, so the reused hit box reaches the new unit, and reaches it
    // once.
    EXPECT_FLOAT_EQ(next->health(), 90.0f);
}

TEST_F(BaseUnitPmTest, ADisposedUnitIsNoLongerHitNorMoved) {
    auto unit = Spawn(Rifleman());
    unit->MoveToPoint({0, 0, 5}, false, false, 3, {0, 0, 5});
    // Five frames leave the walk unfinished, so the disposal interrupts a moving unit.
    Frames(5);
    EnemyUnitView* view = unit->view();
    unit->Dispose();
    // The hit box is called directly, as the inactive view offers no collider to a ray. 500 is
    // well above the unit's health, so a link left in place would kill it.
    view->BodyDamageObservable()->Hit(DamageContext(500, 1, 0, 0));
    EXPECT_FLOAT_EQ(unit->health(), 100.0f);
    // Further frames would carry on the interrupted walk if the unit were still being updated, now
    // without a view to move.
    Frames(5);
    EXPECT_FALSE(unit->isDead());
}

TEST_F(BaseUnitPmTest, TheKindsNoSpawnerCreatesNameTheirViewWithTheirTypeTwice) {
    auto preset = MakePreset<MolotovUnitPreset>(TypeUnit::Rifleman, UniqueTypeUnit::TerroristAK47, {{Row(S::Hide)}});
    // Set before Spawn so that the unit can take it over; the check below expects the very same
    // object and not a copy.
    preset->_skillPreset = std::make_shared<MolotovPreset>();
    auto molotov = Spawn<MolotovUnitPm>(preset);
    // The type's name comes once in front and once more directly after the ids, with no space
    // between.
    EXPECT_EQ(molotov->view()->gameObject().name(), "Rifleman id: s:1 u:1Rifleman");
    EXPECT_EQ(molotov->skillPreset(), preset->_skillPreset);
    // A plain rifleman preset is enough for this kind. The first unit still holds its view, so
    // this one gets another, named by the same pattern.
    auto range = Spawn<RangeUnitPm>(Rifleman());
    EXPECT_EQ(range->view()->gameObject().name(), "Rifleman id: s:1 u:1Rifleman");
}

}  // namespace
