// Unit views and their companions, on the shipped view templates.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/GameLayers.h"
#include "game/gameplay/BillboardSpriteRenderer.h"
#include "game/gameplay/UnitView.h"
#include "game/presets/TemplateNames.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "game/units/EnemyRigController.h"
#include "game/units/Helmet.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Instantiates the view templates by name and exercises the parts hanging on them without a
// running unit: helmet, health info, billboard, rig and hit boxes. Most cases go through a reuse
// cycle, because a pooled view serves one unit after another: state is spent or bound, the view or
// part is hidden or reactivated, and the next use must start clean. The helpers reach into the
// helmet's own members to tell what is drawn from what can be hit. The last cases check that each
// listed template carries the right view class and layer.
class UnitViewTest : public EngineTest {
protected:
    // T must be the view class the named template really carries, as the result is dereferenced.
    template <class T = EnemyUnitView>
    T& Spawn(std::string_view name = "UnitView_TerroristAK47") {
        GameObject& go = engine::Instantiate(unit_view_prefabs::MakeUnitViewPrefab(name));
        T* view = go.GetComponent<T>();
        EXPECT_NE(view, nullptr) << name;
        return *view;
    }
    static Helmet& HelmetOf(UnitView& view) { return *view.gameObject().GetComponentInChildren<Helmet>(true); }
    // Visibility and solidity are separate switches: one is the active flag of the helmet's
    // visible object, the other the enabled flag of its collider. Breaking or restoring a helmet
    // has to change both, so the tests check them as a pair.
    static bool HelmetShown(Helmet& helmet) { return helmet._viewHelmet->gameObject().activeSelf(); }
    static bool HelmetSolid(Helmet& helmet) { return helmet._coliderHelmet->enabled(); }
    // Delivers the damage straight to the helmet's hit box without a ray, so it arrives even when
    // the collider is off. The case that hits an already broken helmet depends on this.
    static void Hit(Helmet& helmet, float damage) { helmet._helmetObservable->Hit(DamageContext(damage, 2, 0, 0)); }
};

TEST_F(UnitViewTest, AHelmetNeverActivatedKeepsTheTemplateStateHiddenAndSoft) {
    Helmet& helmet = HelmetOf(Spawn());
    EXPECT_FALSE(HelmetShown(helmet));
    EXPECT_FALSE(HelmetSolid(helmet));
    EXPECT_FLOAT_EQ(helmet.Strength(), 50.0f);
}

// The remaining strength may be negative, since the breaking hit is subtracted in full and not cut
// off at zero.
struct HelmetCase {
    const char* name;
    std::vector<float> hits;
    bool broken;
    float remaining;
};

void PrintTo(const HelmetCase& c, std::ostream* os) { *os << c.name; }

class HelmetHits : public UnitViewTest, public ::testing::WithParamInterface<HelmetCase> {};

// The helmet breaks when the remaining strength reaches zero or less. With 50 to start, hits of 30
// and 30 leave 20 and then -10, which breaks it; 20, 20 and 9.5 leave 0.5, which does not.
TEST_P(HelmetHits, AbsorbsUntilItsStrengthIsSpentThenDisappears) {
    const HelmetCase& c = GetParam();
    Helmet& helmet = HelmetOf(Spawn());
    helmet.ActiveHelmet();
    for (float hit : c.hits) Hit(helmet, hit);
    EXPECT_EQ(HelmetShown(helmet), !c.broken);
    EXPECT_EQ(HelmetSolid(helmet), !c.broken);
    EXPECT_FLOAT_EQ(helmet.RemainingStrength(), c.remaining);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Strength50, HelmetHits,
    ::testing::Values(HelmetCase{"JustShort", {49}, false, 1}, HelmetCase{"Exactly", {50}, true, 0},
                      HelmetCase{"TwoHits", {30, 30}, true, -10}, HelmetCase{"ThreeSmall", {20, 20, 9.5f}, false, 0.5f},
                      // A spent helmet takes no more off (a hit racing the collider switch-off).
                      HelmetCase{"AfterBreaking", {50, 40}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitViewTest, ActiveHelmetRestoresAFullHelmetOnAReusedView) {
    Helmet& helmet = HelmetOf(Spawn());
    helmet.ActiveHelmet();
    // Takes 50 down to -30, so the restore below has to set the strength anew and not just add to
    // what was left.
    Hit(helmet, 80);
    ASSERT_FALSE(HelmetShown(helmet));
    helmet.ActiveHelmet();
    EXPECT_TRUE(HelmetShown(helmet));
    EXPECT_TRUE(HelmetSolid(helmet));
    EXPECT_FLOAT_EQ(helmet.RemainingStrength(), 50.0f);
    // One short of the full 50: the helmet survives only if the strength was really restored along
    // with its looks.
    Hit(helmet, 49);
    EXPECT_TRUE(HelmetShown(helmet));
}

TEST_F(UnitViewTest, AHeadShotMeetsTheHelmetUntilItBreaksThenTheHead) {
    EnemyUnitView& view = Spawn();
    view.transform().SetPosition({0, 0, 5});
    Helmet& helmet = HelmetOf(view);
    helmet.ActiveHelmet();
    // The ray starts at head height and runs level along z, so it crosses the helmet and the head
    // of the view standing at z = 5.
    const Vector3 eye{0, unit_view_prefabs::kHeadHeight, 0};
    const int shotMask = -3589;

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(eye, Vector3::forward, hit, 500, shotMask));
    EXPECT_EQ(hit.collider->GetComponent<DamageObservable>(), helmet._helmetObservable.get());

    // Spends the full strength and so switches the helmet's collider off. The same ray then passes
    // to the head behind it, with nothing else moved.
    Hit(helmet, 50);
    ASSERT_TRUE(engine::Physics::Raycast(eye, Vector3::forward, hit, 500, shotMask));
    EXPECT_EQ(hit.collider->GetComponent<DamageObservable>(), view.HeadDamageObservable());

    ASSERT_TRUE(engine::Physics::Raycast({0, 1.0f, 0}, Vector3::forward, hit, 500, shotMask));
    EXPECT_EQ(hit.collider->GetComponent<DamageObservable>(), view.BodyDamageObservable());
}

TEST_F(UnitViewTest, HealthInfoHoldsTheHealthFromInitAndStopsFollowingWhenDisabled) {
    EnemyUnitView& view = Spawn();
    auto health = std::make_shared<engine::ReactiveProperty<float>>(80.0f);
    view.HealthInfo()->Init(health);
    EXPECT_FLOAT_EQ(view.HealthInfo()->Health, 80.0f);
    // A change after Init must arrive by itself, which shows that the component subscribes and
    // does not just copy the value once.
    health->SetValue(35.0f);
    EXPECT_FLOAT_EQ(view.HealthInfo()->Health, 35.0f);

    view.gameObject().SetActive(false);
    health->SetValue(10.0f);
    EXPECT_FLOAT_EQ(view.HealthInfo()->Health, 35.0f);
    // The unchanged 35 could also come from ignoring updates; the zero count proves the
    // subscription is gone, so the old unit's health no longer refers to this view.
    EXPECT_EQ(health->SubscriberCount(), 0u);

    // The next unit on the reused view binds its own health.
    view.gameObject().SetActive(true);
    auto next = std::make_shared<engine::ReactiveProperty<float>>(120.0f);
    view.HealthInfo()->Init(next);
    EXPECT_FLOAT_EQ(view.HealthInfo()->Health, 120.0f);
}

TEST_F(UnitViewTest, TheBillboardReturnsToItsFirstPlaceWhenHiddenAndFacesTheCamera) {
    GameObject& camGo = GameObject::Create("Main Camera");
    camGo.SetTag(engine::Camera::kMainCameraTag);
    camGo.transform().SetRotation(engine::Quaternion::Euler(30, 90, 0));  // looking down along +x
    camGo.AddComponent<engine::Camera>();

    EnemyUnitView& view = Spawn();
    BillboardSpriteRenderer& billboard = *view.Billboard();
    billboard.gameObject().SetActive(true);
    const Vector3 first = billboard.transform().localPosition();
    Frames(1);
    // The camera looks down by 30 degrees, but the billboard takes over only its heading: the
    // forward vector loses its downward part and becomes (1, 0, 0), so the sprite stays upright.
    EXPECT_NEAR(billboard.transform().forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(billboard.transform().forward().y, 0.0f, 1e-4f);

    // Any place other than the first will do. Hiding the object must undo the move, so that a
    // reused view does not start with a displaced billboard.
    billboard.transform().SetLocalPosition({3, 4, 5});
    billboard.gameObject().SetActive(false);
    EXPECT_EQ(billboard.transform().localPosition(), first);
}

TEST_F(UnitViewTest, BillboardsShareTheCamerasFacingAndFollowItWhenItTurns) {
    GameObject& camGo = GameObject::Create("Main Camera");
    camGo.SetTag(engine::Camera::kMainCameraTag);
    camGo.AddComponent<engine::Camera>();
    BillboardSpriteRenderer& a = *Spawn().Billboard();
    BillboardSpriteRenderer& b = *Spawn().Billboard();
    a.gameObject().SetActive(true);
    b.gameObject().SetActive(true);
    struct Turn {
        Vector3 euler;
        Vector3 facing;  // where both billboards then look
    };
    // The third looks straight down: the billboards keep the facing before it.
    for (const Turn& turn : {Turn{{30, 90, 0}, {1, 0, 0}}, Turn{{10, -90, 0}, {-1, 0, 0}}, Turn{{90, 0, 0}, {-1, 0, 0}},
                             Turn{{0, 180, 0}, {0, 0, -1}}}) {
        camGo.transform().SetRotation(engine::Quaternion::Euler(turn.euler));
        Frames(1);
        // Both are checked after the same frame, so neither may lag behind the camera or the
        // other.
        for (BillboardSpriteRenderer* billboard : {&a, &b})
            EXPECT_LT(Vector3::Distance(billboard->transform().forward(), turn.facing), 1e-4f)
                << "camera at " << turn.euler.x << ", " << turn.euler.y;
    }
}

TEST_F(UnitViewTest, RigPresetsPlaceHandAndElbowLocallyInDegrees) {
    EnemyUnitView& view = Spawn();
    auto* rigController = view.gameObject().GetComponentInChildren<EnemyRigController>();
    ASSERT_NE(rigController, nullptr);
    RigComponent& rig = *rigController->RigComponent();
    // The values are position and rotation of the target, then position and rotation of the hint.
    // Each angle is 90 about a single axis, so a mix-up of radians and degrees, or of the two
    // transforms, shows at once.
    rig.SetTransform({{0.1f, 0.2f, 0.3f}, {0, 90, 0}, {0.4f, 0.5f, 0.6f}, {90, 0, 0}});
    EXPECT_EQ(rig.target->localPosition(), Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_NEAR(rig.target->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(rig.hint->localPosition(), Vector3(0.4f, 0.5f, 0.6f));
    EXPECT_NEAR(rig.hint->localEulerAngles().x, 90.0f, 1e-3f);

    rigController->SetWeightRig(0);
    EXPECT_FLOAT_EQ(rigController->rig->weight(), 0.0f);
}

TEST_F(UnitViewTest, EveryListedViewTemplateCarriesTheViewOfItsModelOnItsLayer) {
    engine::PrefabRegistry registry;
    RegisterUnitViewPrefabs(registry);
    // Walks the shared name list, so a name added there without a registered template fails here.
    for (const TemplateName& t : template_names::kUnitViews) {
        const engine::Prefab* prefab = registry.Find(t.name);
        ASSERT_NE(prefab, nullptr) << t.name;
        GameObject& go = engine::Instantiate(*prefab);
        auto* view = go.GetComponent<UnitView>();
        ASSERT_NE(view, nullptr) << t.name;
        EXPECT_NE(view->Collider(), nullptr) << t.name;
        EXPECT_NE(view->GunHolder(), nullptr) << t.name;
        EXPECT_NE(view->Animator(), nullptr) << t.name;
        if (t.name == "UnitView_Player") {
            auto* player = dynamic_cast<PlayerUnitView*>(view);
            ASSERT_NE(player, nullptr);
            EXPECT_NE(player->PlayerDamageObservable(), nullptr);
            EXPECT_EQ(go.layer(), GameLayers::Player);
            // The player's view is not an enemy view, so the enemy checks below would fail on it.
            continue;
        }
        auto* enemy = dynamic_cast<EnemyUnitView*>(view);
        ASSERT_NE(enemy, nullptr) << t.name;
        EXPECT_EQ(go.layer(), GameLayers::Enemy) << t.name;
        // The accessor returns the general hit box type; the cast checks that the enemy's body
        // carries the specific kind.
        EXPECT_NE(dynamic_cast<BodyDamageObservable*>(enemy->BodyDamageObservable()), nullptr) << t.name;
        EXPECT_NE(enemy->HeadDamageObservable(), nullptr) << t.name;
        EXPECT_EQ(enemy->HeadDamageObservable()->gameObject().layer(), GameLayers::Enemy) << t.name;
        EXPECT_NE(enemy->HealthInfo(), nullptr) << t.name;
        EXPECT_NE(enemy->HealthView(), nullptr) << t.name;
        // Comparing the two truth values tests both directions: the sniper template must have the
        // sniper view, and no other template may have it. The fly boss check below works the same
        // way with two names.
        EXPECT_EQ(dynamic_cast<SniperUnitView*>(view) != nullptr, t.name == "UnitView_TerroristSniper") << t.name;
        EXPECT_EQ(dynamic_cast<FlyBossUnitView*>(view) != nullptr,
                  t.name == "UnitView_FlyBoss" || t.name == "UnitView_FlyBoss2")
            << t.name;
    }
}

TEST_F(UnitViewTest, APlayerViewWhoseBodyIsNotThePlayersKindAnswersNoPlayerHitBox) {
    engine::Prefab prefab{"OddPlayer", [](GameObject& root) {
                              auto& view = root.AddComponent<PlayerUnitView>();
                              // The body gets a valid hit box of the enemies' kind. The
                              // player-specific accessor must then answer null, while the general
                              // one still returns the object.
                              view._bodyDamageObservable = &root.AddComponent<BodyDamageObservable>();
                          }};
    auto* view = engine::Instantiate(prefab).GetComponent<PlayerUnitView>();
    EXPECT_EQ(view->PlayerDamageObservable(), nullptr);
    EXPECT_NE(view->BodyDamageObservable(), nullptr);
}

}  // namespace
