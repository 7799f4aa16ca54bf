// Interactive objects placed from level files, the shipped barrel template, and the authoring markers'
// range-class upkeep.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/UnitView.h"
#include "game/level/BaseLevelBuilder.h"
#include "game/level/InteractiveObjectsSpawner.h"
#include "game/level/SceneMarkers.h"
#include "game/presets/InteractiveObjectCollection.h"
#include "game/presets/UnitPreset.h"
#include "game/scenes/InteractiveObjectPrefabs.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "game/units/ExplodingBarrel.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Two valid barrels and one object of type 7, which has no entry in the collection. The bad one
// stands before a good one in the second waypoint, so a spawner that stopped at the first failure
// would place one object instead of two. Turns are written as Euler angles in degrees.
constexpr const char* kTwoStepsThreeObjects = R"({
  "waypoints": [
    {"interactiveObjects": [{"interactiveType": 0, "rot": {"x": 0, "y": 90, "z": 0}, "pos": {"x": -2, "y": 0, "z": 32}}]},
    {"interactiveObjects": [
      {"interactiveType": 7, "rot": {"x": 0, "y": 0, "z": 0}, "pos": {"x": 9, "y": 0, "z": 9}},
      {"interactiveType": 0, "rot": {"x": 0, "y": 0, "z": 0}, "pos": {"x": 3, "y": 0, "z": 40}}
    ]}
  ]
})";

// Builds a collection with a single barrel entry. The template name is a parameter so that a test
// can point the entry at a name the registry does not hold.
std::shared_ptr<InteractiveObjectCollection> Collection(const std::string& prefab) {
    auto collection = std::make_shared<InteractiveObjectCollection>();
    auto barrel = std::make_shared<InteractiveObject>();
    barrel->_type = InteractiveObject::InteractiveType::ExplosiveBarrel;
    barrel->_prefab = prefab;
    collection->interactiveObjects.push_back(barrel);
    return collection;
}

class InteractiveObjectsTest : public EngineTest {
protected:
    InteractiveObjectsTest() {
        RegisterInteractiveObjectPrefabs(*registry_);
        spawner_ = std::make_shared<InteractiveObjectsSpawner>(
            registry_, Collection(interactive_object_prefabs::kExplosiveBarrel));
    }
    // The engine is shut down here, in the derived destructor, because registry_ and spawner_ are
    // destroyed before the base class. Left to the base, the engine would outlive them while its
    // objects were still around.
    ~InteractiveObjectsTest() override { engine_.reset(); }

    // Delivers the hit straight to the barrel's damage observable, without aiming or collision.
    // The object must carry an ExplodingBarrel, since the component pointer is used unchecked.
    static void Shoot(GameObject& object, float damage) {
        object.GetComponent<ExplodingBarrel>()->_damageObservable->Hit(DamageContext(damage, 2.0f, 0.0f, 0.0f));
    }

    // Initialised before the constructor body runs, which fills it and then shares it with the
    // spawner.
    std::shared_ptr<engine::PrefabRegistry> registry_ = std::make_shared<engine::PrefabRegistry>();
    std::shared_ptr<InteractiveObjectsSpawner> spawner_;
};

TEST_F(InteractiveObjectsTest, EachObjectOfTheLevelFileStandsArmedAtItsPoint) {
    const BaseLevelHolder level = ParseLevel(kTwoStepsThreeObjects, "test level");
    // The return value counts placed objects, not entries read: three are in the file and the one
    // of type 7 is left out.
    EXPECT_EQ(spawner_->SpawnLevelObjects(level), 2);

    const auto& placed = spawner_->interactiveObjectsList();
    // The expected arrays below hold two entries each, so a different count must stop the test
    // before the loop indexes them.
    ASSERT_EQ(placed.size(), 2u);
    const Vector3 points[] = {{-2, 0, 32}, {3, 0, 40}};
    const engine::Quaternion turns[] = {engine::Quaternion::Euler({0, 90, 0}), engine::Quaternion::identity};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        GameObject& object = *placed[i];
        // Without a parent the position is the world position, so it can be compared directly with
        // the one in the file.
        EXPECT_EQ(object.transform().parent(), nullptr);
        EXPECT_EQ(object.transform().position(), points[i]);
        // Rotations are compared by the angle between them, with a small tolerance, because the
        // Euler conversion is not exact in floating point.
        EXPECT_LT(engine::Quaternion::Angle(object.transform().rotation(), turns[i]), 0.01f);
        // Armed as a level barrel: a shot of its health sets it off.
        Shoot(object, interactive_object_prefabs::kBarrelHealth);
        EXPECT_TRUE(object.GetComponent<ExplodingBarrel>()->isExploded()) << i;
    }
}

TEST_F(InteractiveObjectsTest, AnUnknownKindInTheFileIsReportedAndTheRestIsPlaced) {
    const BaseLevelHolder level = ParseLevel(kTwoStepsThreeObjects, "test level");
    EXPECT_EQ(spawner_->SpawnLevelObjects(level), 2);
    EXPECT_TRUE(log_.Contains("No interactive object found for type: 7"));
}

TEST_F(InteractiveObjectsTest, AMissingTemplateOrCollectionIsReportedAndPlacesNothing) {
    // The collection knows the barrel but its template name is not registered, so the lookup fails
    // at the second step. The spawner below has no collection at all and fails at the first.
    InteractiveObjectsSpawner unregistered(registry_, Collection("InteractiveObject_Nowhere"));
    EXPECT_EQ(unregistered.SpawnInteractiveObjects({1, 0, 1}, {}, InteractiveObjectType::ExplosiveBarrel), nullptr);
    EXPECT_TRUE(log_.ContainsPrefix("[InteractiveObjectsSpawner] no template named \"InteractiveObject_Nowhere\""));

    InteractiveObjectsSpawner empty(registry_);
    EXPECT_EQ(empty.SpawnInteractiveObjects({1, 0, 1}, {}, InteractiveObjectType::ExplosiveBarrel), nullptr);
    // A spawner made without a collection becomes usable once Init supplies one. The same call
    // that returned null before now returns an object.
    empty.Init(Collection(interactive_object_prefabs::kExplosiveBarrel));
    EXPECT_NE(empty.SpawnInteractiveObjects({1, 0, 1}, {}, InteractiveObjectType::ExplosiveBarrel), nullptr);
    // A failed spawn must leave no null entry in the list, since callers dereference the entries.
    EXPECT_TRUE(unregistered.interactiveObjectsList().empty());
    empty.Dispose();
}

TEST_F(InteractiveObjectsTest, DisposalRemovesWhatIsLeftAndASecondDisposalNothing) {
    // Held through Ref, not a plain pointer, so that the test can still ask whether the object
    // exists after it has been destroyed.
    engine::Ref<GameObject> first(spawner_->SpawnInteractiveObjects({0, 0, 0}, {}, InteractiveObjectType::ExplosiveBarrel));
    engine::Ref<GameObject> second(spawner_->SpawnInteractiveObjects({5, 0, 0}, {}, InteractiveObjectType::ExplosiveBarrel));
    engine::Destroy(first);  // gone before the level ends
    // Lets a frame pass so that the first barrel is really gone while the spawner has not yet been
    // disposed of. Disposal then has to cope with an object that somebody else removed.
    Frames(1);

    spawner_->Dispose();
    // The list is emptied by the call itself, while the object's removal is checked only after a
    // further frame.
    EXPECT_TRUE(spawner_->interactiveObjectsList().empty());
    Frames(1);
    EXPECT_FALSE(second.exists());
    spawner_->Dispose();
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(InteractiveObjectsTest, AShotBarrelHurtsNearbyEnemiesButNotTheirHeadsNorOtherBarrels) {
    GameObject& enemy = engine::Instantiate(unit_view_prefabs::MakeUnitViewPrefab("UnitView_TerroristAK47"));
    // The enemy stands 2 units from the barrel that is shot and the second barrel only 1 unit. The
    // second barrel staying whole therefore cannot be put down to distance.
    enemy.transform().SetPosition({2, 0, 0});
    auto& view = *enemy.GetComponent<EnemyUnitView>();
    std::vector<DamageContext> body, head;
    // The handlers write to local vectors by reference, so both subscriptions are dropped at the
    // end of the test, before the vectors go out of scope.
    auto s1 = view.BodyDamageObservable()->OnDamageTaken().Subscribe([&](const DamageContext& c) { body.push_back(c); });
    auto s2 = view.HeadDamageObservable()->OnDamageTaken().Subscribe([&](const DamageContext& c) { head.push_back(c); });

    GameObject* shot = spawner_->SpawnInteractiveObjects({0, 0, 0}, {}, InteractiveObjectType::ExplosiveBarrel);
    GameObject* nextToIt = spawner_->SpawnInteractiveObjects({1, 0, 0}, {}, InteractiveObjectType::ExplosiveBarrel);
    Shoot(*shot, interactive_object_prefabs::kBarrelHealth);

    // Exactly one hit is required, so an explosion that counted the same body twice would fail
    // here. At this distance the damage is the barrel's full power.
    ASSERT_EQ(body.size(), 1u);
    EXPECT_FLOAT_EQ(body[0].Damage, interactive_object_prefabs::kBarrelPower);
    EXPECT_TRUE(head.empty());
    EXPECT_FALSE(nextToIt->GetComponent<ExplodingBarrel>()->isExploded());
    s1->Dispose();
    s2->Dispose();
}

// ---- markers ----

class MarkersTest : public EngineTest {
protected:
    // waypoint > { stand point at (0,0,5), positions > point }
    EnemyPoint& Point(const Vector3& at, bool withStand = true) {
        GameObject& waypoint = GameObject::Create("Waypoint");
        // The stand point has to exist before the enemy point is added, because the tests expect
        // the link to it straight after creation, before a frame has run.
        if (withStand) {
            GameObject& standObject = GameObject::Create("StandPoint", &waypoint.transform());
            standObject.transform().SetPosition(standAt_);
            stand_ = &standObject.AddComponent<StandPoint>();
            // Increasing radii split the distance into classes: up to 5 is Close, up to 10 Mid, up
            // to 20 Far, and beyond that None.
            stand_->closeRangeRadius = 5;
            stand_->midRangeRadius = 10;
            stand_->farRangeRadius = 20;
        }
        GameObject& positions = GameObject::Create("EnemyPositions", &waypoint.transform());
        positions.AddComponent<EnemyPositions>();
        GameObject& pointObject = GameObject::Create("EnemyPoint", &positions.transform());
        // Placed before the component is added, so the point is already at its final position when
        // the component starts.
        pointObject.transform().SetPosition(at);
        return pointObject.AddComponent<EnemyPoint>();
    }

    const Vector3 standAt_{0, 0, 5};
    // Refers to the stand point of the latest Point call that made one. A second such call
    // replaces it, so a test that needs the earlier one must keep its own pointer.
    StandPoint* stand_ = nullptr;
};

struct RangeCase {
    const char* name;
    float distance;
    EnemyPoint::RangeType expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RangeCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RangeClass : public MarkersTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeClass, FollowsTheDistanceToTheStandPoint) {
    // The offset runs along one axis, so the distance equals the parameter. For 20 the point lies
    // at z = 25, and 25 - 5 gives exactly 20 again, which the boundary cases depend on.
    EnemyPoint& point = Point(standAt_ + Vector3(0, 0, GetParam().distance));
    EXPECT_EQ(point._playerStandPoint.get(), stand_);
    Frames(1);
    EXPECT_EQ(point.rangeType, GetParam().expected);
}

// Each radius is tested on the limit and past it, since the limits are inclusive: 5 is still Close
// and 20 still Far, while 20.01 is None. The case names become part of the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Markers, RangeClass,
                         ::testing::Values(RangeCase{"AtTheStandPoint", 0.0f, EnemyPoint::RangeType::Close},
                                           RangeCase{"ExactlyClose", 5.0f, EnemyPoint::RangeType::Close},
                                           RangeCase{"BeyondClose", 7.0f, EnemyPoint::RangeType::Mid},
                                           RangeCase{"ExactlyMid", 10.0f, EnemyPoint::RangeType::Mid},
                                           RangeCase{"BeyondMid", 15.0f, EnemyPoint::RangeType::Far},
                                           RangeCase{"ExactlyFar", 20.0f, EnemyPoint::RangeType::Far},
                                           RangeCase{"JustBeyondFar", 20.01f, EnemyPoint::RangeType::None}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MarkersTest, AMovedPointIsReclassifiedAndAPointWithoutStandPointKeepsItsClass) {
    EnemyPoint& point = Point(standAt_ + Vector3(3, 0, 0));
    Frames(1);
    EXPECT_EQ(point.rangeType, EnemyPoint::RangeType::Close);
    // The distance changes from 3 to 12, past the Mid radius of 10 and within the Far radius of
    // 20.
    point.transform().SetPosition(standAt_ + Vector3(0, 0, 12));
    Frames(1);
    EXPECT_EQ(point.rangeType, EnemyPoint::RangeType::Far);

    // This point gets a waypoint of its own without a stand point. It lies 25 from the first
    // waypoint's stand point, so linking to that one by mistake would turn its class to None.
    EnemyPoint& lone = Point({0, 0, 30}, false);
    lone.rangeType = EnemyPoint::RangeType::Mid;
    Frames(2);
    EXPECT_EQ(lone._playerStandPoint.get(), nullptr);
    EXPECT_EQ(lone.rangeType, EnemyPoint::RangeType::Mid);
}

TEST_F(MarkersTest, TheStandPointsValidationReclassifiesThePointsBelowItsParent) {
    EnemyPoint& point = Point(standAt_ + Vector3(0, 0, 15));
    Frames(1);
    ASSERT_EQ(point.rangeType, EnemyPoint::RangeType::Far);
    stand_->farRangeRadius = 12;
    // No frame runs between this call and the check, so the validation itself must update the
    // points. The distance of 15 now exceeds the reduced Far radius of 12.
    stand_->OnValidate();
    EXPECT_EQ(point.rangeType, EnemyPoint::RangeType::None);
}

TEST_F(MarkersTest, AWaveExpandsItsPresetCountsInOrder) {
    auto a = std::make_shared<UnitPreset>();
    auto b = std::make_shared<UnitPreset>();
    Wave& wave = GameObject::Create("Wave").AddComponent<Wave>();
    wave.unitPresets = {b};  // stale
    // Expands to a, a, b: the count of 0 adds nothing, and the old content of unitPresets is
    // replaced, not extended.
    wave.enemyPresets = {{a, 2}, {b, 1}, {a, 0}};
    wave.OnValidate();
    EXPECT_EQ(wave.unitPresets, (std::vector<std::shared_ptr<const UnitPreset>>{a, a, b}));
}

TEST_F(MarkersTest, ASpawnTakesTheClassOfItsFirstCoverPoint) {
    Enemy& spawn = GameObject::Create("Enemy").AddComponent<Enemy>();
    // Starts from a class other than None, so the check below shows that an empty point list
    // resets the value and does not just leave it alone.
    spawn.spawnPointType = EnemyPoint::RangeType::Mid;
    spawn.UpdateTypeFromFirstPoint();
    EXPECT_EQ(spawn.spawnPointType, EnemyPoint::RangeType::None);

    EnemyPoint& far = Point(standAt_ + Vector3(0, 0, 15));
    EnemyPoint& close = Point(standAt_);
    // The points receive their class during a frame. Without this one the spawn would copy a class
    // that has not been worked out yet.
    Frames(1);
    spawn.points = {&far, &close};
    spawn.UpdateTypeFromFirstPoint();
    EXPECT_EQ(spawn.spawnPointType, EnemyPoint::RangeType::Far);

    // A null first entry gives None. The valid Close point behind it is not used as a substitute.
    spawn.points = {nullptr, &close};
    spawn.UpdateTypeFromFirstPoint();
    EXPECT_EQ(spawn.spawnPointType, EnemyPoint::RangeType::None);
}

TEST_F(MarkersTest, TheCameraPointDrawsItsLookLimitsInItsOwnFrame) {
    GameObject& go = GameObject::Create("CameraPoint");
    const Vector3 at{1, 2, 3};
    go.transform().SetPosition(at);
    // A turned marker shows that the limits are added to its own yaw: 90 - 50 gives 40 and 90 + 50
    // gives 140. The test sets no limits, so 50, -40 and 70 are tied to the defaults of
    // CameraPoint.
    go.transform().SetEulerAngles({0, 90, 0});
    CameraPoint& point = go.AddComponent<CameraPoint>();
    const auto lines = point.GizmoLines();
    ASSERT_EQ(lines.size(), 4u);
    // Side limits turn the yaw, vertical limits the pitch, of the marker's own pose.
    const Vector3 expected[] = {engine::Quaternion::Euler({0, 90 - 50, 0}) * Vector3::forward,
                                engine::Quaternion::Euler({0, 90 + 50, 0}) * Vector3::forward,
                                engine::Quaternion::Euler({-40, 90, 0}) * Vector3::forward,
                                engine::Quaternion::Euler({70, 90, 0}) * Vector3::forward};
    // The order of the lines matters: the first two are the side limits in red and the last two
    // the vertical limits in blue. All start at the marker and have the length kGizmoLength.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].from, at);
        EXPECT_LT(Vector3::Distance(lines[i].to, at + expected[i] * CameraPoint::kGizmoLength), 1e-4f) << i;
        EXPECT_EQ(lines[i].color, i < 2 ? engine::Color::red : engine::Color::blue) << i;
    }
}

}  // namespace
