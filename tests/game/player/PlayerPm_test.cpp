/*
 * Runs the player model inside a shooting scene and controls it only from outside: signals, hits
 * on the hit box and console commands. Build() creates the engine, scene, signals and model, and
 * subscribes a log to what the model raises; tests step frames, then use Take() to compare the
 * signals since the last call and to empty the log. Timings are checked by stepping to just before
 * a limit, expecting silence, and then stepping just past it. ArriveAtFirstPoint() and
 * ArriveAtSecondPoint() are the usual starting points, and both throw away the log of the way
 * there. The last tests cover the touch look on its own, with a small fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/device/Device.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/UnitView.h"
#include "game/player/AimTargetForAnimation.h"
#include "game/player/Medkit.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLookPm.h"
#include "game/player/PlayerPm.h"
#include "game/scenes/PlayerPrefabs.h"
#include "game/scenes/WeaponPrefabs.h"
#include "game/shooter/BasicBehaviour.h"
#include "game/shooter/InteractiveWeapon.h"
#include "game/shooter/RigController.h"
#include "game/units/GrenadeProjectile.h"
#include "game/units/GrenadeSkill.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ShootingScene.h"

namespace {

using engine::Vector3;
using Signal = std::shared_ptr<ReactiveEvent<bool>>;
using Plain = std::shared_ptr<ReactiveEvent<>>;
using Log = std::vector<std::string>;

// Frames and physics steps of the same power-of-two length: timings land on whole frames exactly.
constexpr double kDt = 1.0 / 64.0;
// Counts frames, so it is a second only while the frame length is kDt. Tests with another frame
// length work out their own count.
constexpr int kSecond = 64;
constexpr float kSpeed = 3.0f;
constexpr float kHealth = 100.0f;
constexpr float kCoverAnimation = 0.5f;

// The hide and stand positions differ, which makes the model travel between them when fire is held
// and released.
BaseWaypoint Slide(Vector3 hide, Vector3 stand, bool leftStand = false, bool lowCover = false) {
    BaseWaypoint w;
    w.hidePos = hide;
    w.standPos = stand;
    w.leftStand = leftStand;
    w.lowCover = lowCover;
    return w;
}

// Both positions are the same, so at such a point the model rises and ducks in place instead of
// sliding.
BaseWaypoint Crouch(Vector3 at, bool lowCover) {
    BaseWaypoint w;
    w.hidePos = at;
    w.standPos = at;
    w.needSit = true;
    w.lowCover = lowCover;
    return w;
}

// A slide whose two positions coincide, marked as having nobody to fight, so the model does not
// stop there.
BaseWaypoint NoEnemy(Vector3 at) {
    BaseWaypoint w = Slide(at, at);
    w.noEnemy = true;
    return w;
}

// The level's path: a slide point and then a crouch point behind low cover, the last one.
const Vector3 kSlideHide{0, 0, 8}, kSlideStand{1.5f, 0, 8}, kCrouchAt{0, 0, 14};
// The first waypoint can be left and the second can't, as it is the last: one path covers leaving,
// running on and the end of the level.
std::vector<BaseWaypoint> TwoPointPath() { return {Slide(kSlideHide, kSlideStand), Crouch(kCrouchAt, true)}; }

// The five signals of leaving a waypoint, in order. The order is part of what is tested, since
// whole logs are compared.
const Log kLeaving{"onTouch(false)", "onCanInput(false)", "onCanGrenadeInput(false)", "onReadyShoot(false)",
                   "onPlayerAtPoint(false)"};
// Raised by the first step of a slide in either direction, out of cover or back into it. Here the
// input closes before the ready state, and the grenade input last.
const Log kSlideStarts{"onCanInput(false)", "onReadyShoot(false)", "onCanGrenadeInput(false)"};

// The shooting range's player driven by a player model through the level's signals alone, every
// signal the model raises written to one log in order.
class PlayerPmTest : public EngineTest {
protected:
    PlayerPmTest() { Build(TwoPointPath()); }
    // The model goes first, while the engine it ran in still exists.
    ~PlayerPmTest() override {
        model_.reset();
        engine_.reset();
    }

    // Can be called again in a loop to start each table row from nothing. The raw pointers and
    // signals of the earlier build are replaced, so a test must not keep them across a call.
    void Build(std::vector<BaseWaypoint> waypoints, double frame = kDt) {
        // On the first call, from the constructor, there is no model yet and the engine the base
        // fixture made is used. Later calls replace that engine, and the old one goes before the
        // new one is created.
        if (model_) {
            model_.reset();
            engine_.reset();
            engine_ = std::make_unique<engine::Engine>(GameEngineOptions());
        }
        frame_ = frame;
        // Physics always steps by kDt, whatever the frame length; only frame_ varies, and it
        // decides how many physics steps fall into a frame.
        Engine().time().SetFixedDeltaTime(static_cast<float>(kDt));
        signals_.entries.clear();
        // The old subscriptions are dropped before their signals are replaced.
        handles_.clear();
        scene_ = std::make_unique<ShootingScene>();
        // New signal objects, not just reset values, so no listener or value from the last row
        // survives.
        for (Signal* s : {&canInput_, &canGrenade_, &atPoint_, &grenade_}) *s = std::make_shared<ReactiveEvent<bool>>();
        for (Plain* s : {&allDead_, &lastPoint_, &lose_}) *s = std::make_shared<ReactiveEvent<>>();
        power_ = std::make_shared<ReactiveEvent<float>>();
        grenades_ = std::make_shared<engine::ReactiveProperty<int>>(0);

        auto preset = std::make_shared<PlayerUnitPreset>();
        preset->_health = kHealth;
        preset->_speed = kSpeed;
        preset->_rotationSpeed = 5.0f;
        preset->_distanceToChangePoint = 0.3f;
        preset->_timeCoverAnimation = kCoverAnimation;

        path_.clear();
        // The path holds the hide positions only. It has to be filled here, because the waypoints
        // are moved away into the context below.
        for (const auto& w : waypoints) path_.push_back(w.hidePos);
        ctx_ = {};
        ctx_.onAllUnitsDeadInStep = allDead_;
        ctx_.preset = preset;
        ctx_.waypoints = std::make_shared<const std::vector<BaseWaypoint>>(std::move(waypoints));
        ctx_.pathToTarget = std::make_shared<const std::vector<Vector3>>(path_);
        // Fire, the ready state and the weapon change are the scene's own signals, so the scene's
        // shooting parts and the model work on the same ones.
        ctx_.onTouch = scene_->onTouch;
        ctx_.onReadyShoot = scene_->onReadyShoot;
        ctx_.onCanInput = canInput_;
        ctx_.onCanGrenadeInput = canGrenade_;
        ctx_.onGrenade = grenade_;
        ctx_.onPlayerAtPoint = atPoint_;
        ctx_.prefabInstance = &scene_->player->transform();
        ctx_.onLastPoint = lastPoint_;
        ctx_.basicBehaviour = scene_->player->GetComponent<BasicBehaviour>();
        ctx_.loseLevel = lose_;
        ctx_.onChangeWeapon = scene_->onChangeWeapon;
        ctx_.grenadeCount = grenades_;
        ctx_.onPowerDamage = power_;

        // The log subscribes before the model is created, so a signal raised by the test is
        // written down ahead of whatever the model raises in answer: "onTouch(true)" always opens
        // the log of a press.
        Watch("onTouch", scene_->onTouch);
        Watch("onReadyShoot", scene_->onReadyShoot);
        Watch("onCanInput", canInput_);
        Watch("onCanGrenadeInput", canGrenade_);
        Watch("onPlayerAtPoint", atPoint_);
        Watch("onLastPoint", lastPoint_);
        Watch("loseLevel", lose_);
        handles_.push_back(power_->SubscribeWithSkip(
            [this](const float& v) { signals_.entries.push_back(fmt::format("onPowerDamage({})", v)); }));

        model_ = std::make_shared<PlayerPm>(ctx_);
        // These point into the current scene and are fetched anew in every build.
        view_ = scene_->player->GetComponent<PlayerUnitView>();
        animator_ = view_->Animator();
        // The capsule sits on the first child, the visible model, and not on the root that moves
        // along the path.
        capsule_ = scene_->player->transform().GetChild(0)->GetComponent<engine::CapsuleCollider>();
    }

    // The callback keeps the pointer to the name and not a copy, so the name has to be a string
    // literal.
    void Watch(const char* name, const Signal& s) {
        handles_.push_back(
            s->SubscribeWithSkip([this, name](const bool& v) { signals_.entries.push_back(fmt::format("{}({})", name, v)); }));
    }
    void Watch(const char* name, const Plain& s) {
        handles_.push_back(s->SubscribeWithSkip([this, name] { signals_.entries.push_back(name); }));
    }

    void Step(int n = 1) { Frames(n, frame_); }
    // Steps until something is logged; fails after maxFrames.
    void StepUntilLogged(int maxFrames = 20 * kSecond) {
        // The frame in which the first signal comes is the last one stepped, so the test sees the
        // state at the moment of that signal.
        for (int i = 0; i < maxFrames && signals_.entries.empty(); ++i) Step();
        ASSERT_FALSE(signals_.entries.empty()) << "nothing was raised";
    }
    // The condition is evaluated once more after the loop, so it must be free of side effects. A
    // failed assertion here returns from this helper only; the calling test goes on unless it
    // checks for the failure.
    template <class Pred>
    void StepUntil(Pred pred, int maxFrames = 10 * kSecond) {
        for (int i = 0; i < maxFrames && !pred(); ++i) Step();
        ASSERT_TRUE(pred()) << "the condition was never reached";
    }
    // The log since the last call.
    Log Take() {
        Log out = std::move(signals_.entries);
        // A moved-from vector has no guaranteed contents, so it is emptied explicitly before it
        // collects again.
        signals_.entries.clear();
        return out;
    }

    // Runs to the first waypoint and lets the arrival's gate pass.
    void ArriveAtFirstPoint() {
        model_->StartMoveUpdate();
        StepUntilLogged();
        // 48 frames are 0.75 s, comfortably past the 0.5 s gate that opens the input after an
        // arrival.
        Step(kSecond * 3 / 4);
        Take();
    }
    // Then the step is cleared and the character runs on to the second (and last) one.
    void ArriveAtSecondPoint() {
        ArriveAtFirstPoint();
        allDead_->Notify();
        // The index is needed as well: isCorving stays true during the wait at the first point, so
        // on its own it would end this loop at once.
        StepUntil([this] { return model_->isCorving() && model_->waypointIndex() == 2; });
        Step(kSecond * 3 / 4);
        Take();
    }

    // With the default cover of 100 percent the damage is taken in full, behind cover or not;
    // tests of the cover pass a smaller value.
    void Hit(float damage, float coverPercent = 100.0f, float power = 0.0f) {
        view_->PlayerDamageObservable()->Hit(DamageContext(damage, 1.0f, coverPercent, power));
    }
    float Health() const { return model_->HealthReactive()->Value(); }
    Vector3 Position() const { return scene_->player->transform().position(); }

    struct {
        Log entries;
    } signals_;
    std::vector<engine::DisposablePtr> handles_;
    std::unique_ptr<ShootingScene> scene_;
    Signal canInput_, canGrenade_, atPoint_, grenade_;
    Plain allDead_, lastPoint_, lose_;
    std::shared_ptr<ReactiveEvent<float>> power_;
    std::shared_ptr<engine::ReactiveProperty<int>> grenades_;
    std::vector<Vector3> path_;
    // Kept after the model is built so that a test can create a second model from the same
    // context.
    BasePlayerPm::Ctx ctx_;
    std::shared_ptr<PlayerPm> model_;
    PlayerUnitView* view_ = nullptr;
    engine::Animator* animator_ = nullptr;
    engine::CapsuleCollider* capsule_ = nullptr;
    double frame_ = kDt;
};

// Arrival, the settling after it and the leaving, for each kind of waypoint as the first one.
TEST_F(PlayerPmTest, EachWaypointKindRaisesItsArrivalSettlingAndLeavingSignalsInOrder) {
    struct Case {
        const char* name;
        BaseWaypoint point;
        Log arrival, settling;
        float crouch, h, capsuleHeight;     // at the point
        float capsuleHeightAfterLeaving;    // the leaving plays the point's back-to-cover step
    };
    const Vector3 hide{0, 0, 8}, stand{1.5f, 0, 8}, leftStand{-1.5f, 0, 8};
    const Case cases[] = {
        {"slide", Slide(hide, stand), {"onPlayerAtPoint(true)"},
         // The first physics step settles at the hide position; 0.5 s later the gate opens input.
         {"onCanGrenadeInput(true)", "onCanInput(true)", "onCanGrenadeInput(true)"}, 0.0f, 1.0f, 1.8f, 1.7f},
        {"slide to the left behind low cover", Slide(hide, leftStand, true, true), {"onPlayerAtPoint(true)"},
         {"onCanGrenadeInput(true)", "onCanInput(true)", "onCanGrenadeInput(true)"}, 0.0f, 0.0f, 1.15f, 1.15f},
        {"crouch", Crouch(hide, false), {"onPlayerAtPoint(true)"}, {"onCanInput(true)", "onCanGrenadeInput(true)"},
         1.0f, 1.0f, 1.8f, 1.7f},
        {"crouch behind low cover", Crouch(hide, true), {"onPlayerAtPoint(true)"},
         {"onCanInput(true)", "onCanGrenadeInput(true)"}, 1.0f, 0.0f, 1.15f, 1.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second waypoint follows in every row, because a last point is never left.
        Build({c.point, Crouch(kCrouchAt, true)});
        model_->StartMoveUpdate();
        ASSERT_NO_FATAL_FAILURE(StepUntilLogged());
        EXPECT_EQ(Take(), c.arrival);
        EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 0.0f);
        EXPECT_TRUE(animator_->GetBool("Cover"));
        EXPECT_FALSE(animator_->GetBool("ExitCover"));
        EXPECT_FLOAT_EQ(animator_->GetFloat("Crouch"), c.crouch);
        EXPECT_FLOAT_EQ(animator_->GetFloat("H"), c.h);
        EXPECT_FLOAT_EQ(capsule_->height(), c.capsuleHeight);
        EXPECT_FALSE(model_->noTakeDamage());

        // 30 frames and then 3 more, one past the 32 frames of half a second. The two takes are
        // joined and compared as one sequence.
        Step(kSecond / 2 - 2);
        Log early = Take();
        Step(3);
        Log late = Take();
        early.insert(early.end(), late.begin(), late.end());
        EXPECT_EQ(early, c.settling);

        allDead_->Notify();
        // The wait is 96 frames: after 94 nothing may have been raised, and after 97 everything
        // must have been.
        Step(kSecond * 3 / 2 - 2);
        EXPECT_TRUE(Take().empty()) << "left before the 1.5 s wait";
        Step(3);
        EXPECT_EQ(Take(), kLeaving);
        EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 1.0f);
        EXPECT_TRUE(animator_->GetBool("ExitCover"));
        EXPECT_FALSE(animator_->GetBool("Cover"));
        EXPECT_FLOAT_EQ(capsule_->height(), c.capsuleHeightAfterLeaving);
        // While the model runs it takes no damage, the opposite of the state checked on arrival.
        EXPECT_TRUE(model_->noTakeDamage());
        EXPECT_FALSE(model_->isCorving());
    }
}

TEST_F(PlayerPmTest, AWaypointWithoutEnemiesIsLeftInTheSameStepWithoutTheInputGate) {
    Build({NoEnemy({0, 0, 8}), Crouch(kCrouchAt, true)});
    model_->StartMoveUpdate();
    StepUntilLogged();
    // Arrival and the whole leaving sequence come in one log because they happen within a single
    // step.
    EXPECT_EQ(Take(), (Log{"onPlayerAtPoint(true)", "onTouch(false)", "onCanInput(false)", "onCanGrenadeInput(false)",
                          "onReadyShoot(false)", "onPlayerAtPoint(false)"}));
    EXPECT_EQ(model_->waypointIndex(), 1);
    const float z = Position().z;
    // 36 frames are past the half second in which the gate would have opened the input. In that
    // time the run covers 36 / 64 x 3 = 1.69, so the demand for more than 1 leaves some room.
    Step(kSecond / 2 + 4);
    EXPECT_TRUE(Take().empty()) << "no 0.5 s gate";
    EXPECT_GT(Position().z, z + 1.0f) << "runs straight on";
}

// A press held for a second and then a release left for a second, at each kind of waypoint.
TEST_F(PlayerPmTest, EachWaypointKindAnswersFireHeldAndReleasedWithItsSignalsInOrder) {
    struct Case {
        const char* name;
        BaseWaypoint point;
        Log held, released;
        const char* comeOutKey;
        const char* backKey;
    };
    const Vector3 hide{0, 0, 8}, stand{1.5f, 0, 8}, leftStand{-1.5f, 0, 8};
    // In a slide the ready state comes last, after the input has opened again. At a crouch point
    // it comes before the input opens, and the grenade input closes first. The two lists therefore
    // can't be merged.
    const Log slideHeld{"onTouch(true)", "onCanInput(false)", "onReadyShoot(false)", "onCanGrenadeInput(false)",
                        "onCanInput(true)", "onReadyShoot(true)"};
    const Log slideReleased{"onTouch(false)", "onCanInput(false)", "onReadyShoot(false)", "onCanGrenadeInput(false)",
                            "onCanInput(true)", "onCanGrenadeInput(true)"};
    const Log crouchHeld{"onTouch(true)", "onCanGrenadeInput(false)", "onCanInput(false)", "onReadyShoot(true)",
                         "onCanInput(true)"};
    const Log crouchReleased{"onTouch(false)", "onCanInput(false)", "onCanGrenadeInput(true)", "onReadyShoot(false)",
                             "onCanInput(true)"};
    const Case cases[] = {
        {"slide to the right", Slide(hide, stand), slideHeld, slideReleased, "ComeOutCoverR", "BackToCoverR"},
        {"slide to the left behind low cover", Slide(hide, leftStand, true, true), slideHeld, slideReleased,
         "ComeOutCoverL", "BackToCoverL"},
        {"crouch", Crouch(hide, false), crouchHeld, crouchReleased, "ComeOutCover", "BackToCover"},
        {"crouch behind low cover", Crouch(hide, true), crouchHeld, crouchReleased, "ComeOutCover", "BackToCover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({c.point, Crouch(kCrouchAt, true)});
        ArriveAtFirstPoint();
        scene_->onTouch->Notify(true);
        // Checked before any frame is stepped: the animation flag is set while the fire signal is
        // still being handled, and the model's own signals follow in the steps after it.
        EXPECT_TRUE(animator_->GetBool(c.comeOutKey));
        // A second is longer than both the slide and the cover animation, so the log holds the
        // complete answer to the press.
        Step(kSecond);
        EXPECT_EQ(Take(), c.held);
        scene_->onTouch->Notify(false);
        EXPECT_TRUE(animator_->GetBool(c.backKey));
        Step(kSecond);
        EXPECT_EQ(Take(), c.released);
    }
}

TEST_F(PlayerPmTest, FireHeldAndReleasedAtASlidePointSlidesOutAndBackWithItsSignals) {
    ArriveAtFirstPoint();
    // The model stops a little short of the hide position, within the distance that counts as
    // arrived. This is the z it stopped at, for the comparison at the end.
    const float hideZ = Position().z;

    scene_->onTouch->Notify(true);
    // The press alone raises nothing further; the slide starts in the next step.
    EXPECT_EQ(Take(), (Log{"onTouch(true)"}));
    Step();
    EXPECT_EQ(Take(), kSlideStarts);
    EXPECT_FALSE(animator_->GetBool("Cover"));
    StepUntil([this] { return model_->isStandPosition(); });
    EXPECT_EQ(Take(), (Log{"onCanInput(true)", "onReadyShoot(true)"}));
    EXPECT_LE(Vector3::Distance(Position(), kSlideStand), 0.2f);
    Step(kSecond);
    EXPECT_TRUE(Take().empty()) << "out and ready while fire is held";

    scene_->onTouch->Notify(false);
    EXPECT_EQ(Take(), (Log{"onTouch(false)"}));
    EXPECT_TRUE(animator_->GetBool("BackToCoverR"));
    Step();
    EXPECT_EQ(Take(), kSlideStarts);
    // Both conditions are needed, as the model has to be at the hide position and also to have
    // ended its movement there.
    StepUntil([this] { return model_->isHidePosition() && !model_->isMoveToPosition(); });
    EXPECT_EQ(Take(), (Log{"onCanInput(true)", "onCanGrenadeInput(true)"}));
    EXPECT_TRUE(animator_->GetBool("Cover"));
    EXPECT_LE(Vector3::Distance(Position(), kSlideHide), 0.2f);
    EXPECT_NEAR(Position().x, 0.0f, 0.2f);
    // The slide back may bring the model closer to the hide position but must not push it back
    // towards where it came from.
    EXPECT_GT(Position().z, hideZ - 0.01f);
}

TEST_F(PlayerPmTest, ReleasingFireDuringASlideOutFinishesItWithoutReadyThenSlidesBack) {
    ArriveAtFirstPoint();
    scene_->onTouch->Notify(true);
    // Five frames are enough for the slide to be under way and too few for it to be over.
    Step(5);
    scene_->onTouch->Notify(false);
    Take();
    StepUntil([this] { return model_->isStandPosition(); });
    // The input opens at the end of the slide, but onReadyShoot(true) is missing because fire is
    // no longer held. The slide back then begins in the very next step.
    EXPECT_EQ(Take(), (Log{"onCanInput(true)"}));
    Step();
    EXPECT_EQ(Take(), kSlideStarts);
    StepUntil([this] { return model_->isHidePosition() && !model_->isMoveToPosition(); });
    EXPECT_EQ(Take(), (Log{"onCanInput(true)", "onCanGrenadeInput(true)"}));
}

TEST_F(PlayerPmTest, PressingFireDuringASlideBackHaltsItUntilRelease) {
    ArriveAtFirstPoint();
    scene_->onTouch->Notify(true);
    StepUntil([this] { return model_->isStandPosition(); });
    scene_->onTouch->Notify(false);
    Step(8);
    scene_->onTouch->Notify(true);
    // Drops the signals of the way out and of the new press, so that silence can be checked from
    // here.
    Take();
    const Vector3 halted = Position();
    Step(kSecond / 2);
    // Compared exactly and not within a tolerance: a halted model does not move at all.
    EXPECT_EQ(Position(), halted);
    EXPECT_TRUE(Take().empty());
    scene_->onTouch->Notify(false);
    StepUntil([this] { return model_->isHidePosition() && !model_->isMoveToPosition(); });
    // The same slide goes on, so the signals of a starting slide are not raised a second time.
    EXPECT_EQ(Take(), (Log{"onTouch(false)", "onCanInput(true)", "onCanGrenadeInput(true)"}));
}

TEST_F(PlayerPmTest, TheLastPointRaisesItsSignalOnceAndALaterStepChangeOnlyStopsTheRun) {
    ArriveAtFirstPoint();
    allDead_->Notify();
    StepUntil([this] { return model_->endMove(); });
    Log log = Take();
    // Guards the iterators below, which step back two entries from the end.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"onPlayerAtPoint(true)", "onLastPoint"}));
    EXPECT_TRUE(model_->isCorving());
    EXPECT_EQ(model_->waypointIndex(), 2);

    const Vector3 there = Position();
    Step(2 * kSecond);
    EXPECT_EQ(Take(), (Log{"onCanInput(true)", "onCanGrenadeInput(true)"}));
    // The speed is set to a running value by hand. Otherwise the zero expected below would prove
    // nothing, since it was zero before.
    animator_->SetFloat("Speed", 1.0f);
    allDead_->Notify();
    Step(2 * kSecond);
    EXPECT_TRUE(Take().empty());
    EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 0.0f);
    EXPECT_EQ(Position(), there);
}

TEST_F(PlayerPmTest, FireAtALowCoverCrouchPointRisesAndDucksOnTheCoverAnimationsTime) {
    ArriveAtSecondPoint();

    scene_->onTouch->Notify(true);
    EXPECT_EQ(Take(), (Log{"onTouch(true)"}));
    EXPECT_TRUE(animator_->GetBool("ComeOutCover"));
    EXPECT_FLOAT_EQ(capsule_->height(), 1.7f);  // standing up out of the low cover
    // The rise takes the cover animation's 0.5 s, 32 frames. The stepping is 1 + 30 frames with
    // nothing finished, then 3 more to be past it.
    Step();
    EXPECT_EQ(Take(), (Log{"onCanGrenadeInput(false)", "onCanInput(false)"}));
    Step(kSecond / 2 - 2);
    EXPECT_TRUE(Take().empty());
    Step(3);
    EXPECT_EQ(Take(), (Log{"onReadyShoot(true)", "onCanInput(true)"}));

    scene_->onTouch->Notify(false);
    EXPECT_EQ(Take(), (Log{"onTouch(false)"}));
    EXPECT_TRUE(animator_->GetBool("BackToCover"));
    EXPECT_FLOAT_EQ(animator_->GetFloat("Crouch"), 1.0f);
    // The capsule drops at the moment of the release and not at the end of the duck, so from then
    // on hits meet the low shape.
    EXPECT_FLOAT_EQ(capsule_->height(), 1.15f);
    Step();
    EXPECT_EQ(Take(), (Log{"onCanInput(false)", "onCanGrenadeInput(true)", "onReadyShoot(false)"}));

    // Fire again before the duck is over: the next rise waits for it.
    Step(kSecond / 4);
    scene_->onTouch->Notify(true);
    Take();
    // 1 + 16 + 14 = 31 frames since the duck began, one short of its end; the press in between has
    // not started a rise.
    Step(kSecond / 4 - 2);
    EXPECT_TRUE(Take().empty());
    Step(3);
    // One log shows the hand-over: the first entry ends the duck, the other two begin the rise
    // that was waiting.
    EXPECT_EQ(Take(), (Log{"onCanInput(true)", "onCanGrenadeInput(false)", "onCanInput(false)"}));
}

TEST_F(PlayerPmTest, ARiseWhoseFireIsReleasedBeforeItEndsNeverReportsReady) {
    ArriveAtSecondPoint();
    scene_->onTouch->Notify(true);
    // Four frames of the 32 that a rise takes, so the release falls well inside it.
    Step(4);
    scene_->onTouch->Notify(false);
    Step(kSecond);
    for (const std::string& entry : Take()) EXPECT_NE(entry, "onReadyShoot(true)");
}

// Damage -----------------------------------------------------------------------------------------

TEST_F(PlayerPmTest, DamageAtAWaypointIsScaledByTheCoverPercentOnlyWhileFireIsNotHeld) {
    struct Case {
        const char* name;
        bool fireHeld;
        float damage, coverPercent, power;
        float health;
        Log raised;
    };
    // Behind cover, 40 at 25 percent takes 10 and leaves 90; while firing the full 40 is taken and
    // 60 is left. Cover of 0 percent leaves no damage, and then the power signal is not raised
    // either. The last row is a heal on full health: it stays at 100, and its power is ignored.
    const Case cases[] = {
        {"behind cover", false, 40, 25, 0, 90, {}},
        {"firing", true, 40, 25, 0, 60, {}},
        {"a power hit", true, 40, 25, 7, 60, {"onPowerDamage(7)"}},
        {"a power hit fully absorbed by cover", false, 40, 0, 7, 100, {}},
        {"a heal never passes the maximum", true, -30, 25, 7, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(TwoPointPath());
        ArriveAtFirstPoint();
        scene_->onTouch->Notify(c.fireHeld);
        EXPECT_EQ(model_->IsBehindCover(), !c.fireHeld);
        // Throws away the entry of the fire signal just raised, so the log holds only what the hit
        // causes.
        Take();
        Hit(c.damage, c.coverPercent, c.power);
        EXPECT_FLOAT_EQ(Health(), c.health);
        EXPECT_EQ(Take(), c.raised);
    }
}

// Medkit -----------------------------------------------------------------------------------------

// The medkit's fixed heal goes through the hit box, so the difficulty's coefficient scales it, and
// the model caps it at the maximum; with none left nothing happens.
TEST_F(PlayerPmTest, AMedkitHealsThroughTheHitBoxScalingUpToTheMaximumWhileOneIsLeft) {
    struct Case {
        const char* name;
        float coef;
        float damage;  // taken first, at coefficient 1
        int count;
        float health;
        int countAfter;
    };
    // The middle row starts from 30 and ends at 80, below the maximum, so the cap can't hide a
    // wrong amount. In the last row the count must stay at 0 and not go negative.
    const Case cases[] = {
        {"capped at the maximum", 1.0f, 40, 1, 100, 0},
        {"half the heal at coefficient 0.5", 0.5f, 70, 2, 80, 1},
        {"none left", 1.0f, 40, 0, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(TwoPointPath());
        ArriveAtFirstPoint();
        scene_->onTouch->Notify(true);
        Hit(c.damage);
        ASSERT_FLOAT_EQ(Health(), kHealth - c.damage);
        // Set only after the damage, so the coefficient acts on the heal alone.
        view_->PlayerDamageObservable()->SetIncomingDamageCoef(c.coef);
        auto useHeal = std::make_shared<ReactiveEvent<>>();
        auto count = std::make_shared<engine::IntReactiveProperty>(c.count);
        auto medkit = std::make_shared<Medkit>(view_->PlayerDamageObservable(), 50.0f, useHeal, count);
        useHeal->Notify();
        // Read right after the signal, with no frame in between: the heal is applied while the
        // signal is being handled.
        EXPECT_FLOAT_EQ(Health(), c.health);
        EXPECT_EQ(count->Value(), c.countAfter);
        medkit->Dispose();
        useHeal->Notify();  // a disposed medkit no longer listens
        EXPECT_EQ(count->Value(), c.countAfter);
        // The coefficient is put back to 1 at the end of the row.
        view_->PlayerDamageObservable()->SetIncomingDamageCoef(1.0f);
    }
}

TEST_F(PlayerPmTest, WhileRunningHitsAreIgnoredButHealsApplyUpToTheMaximum) {
    model_->StartMoveUpdate();
    Step(4);
    // Even a full hit has no effect before the first waypoint is reached.
    Hit(40);
    EXPECT_FLOAT_EQ(Health(), kHealth);
    StepUntilLogged();  // the first waypoint
    scene_->onTouch->Notify(true);
    Hit(60);
    EXPECT_FLOAT_EQ(Health(), 40.0f);

    allDead_->Notify();
    // Fire is still held from before, and the step-change wait has to run out before the model
    // starts moving again.
    StepUntil([this] { return !model_->isCorving(); });
    EXPECT_TRUE(model_->noTakeDamage());
    Hit(30);
    EXPECT_FLOAT_EQ(Health(), 40.0f);
    // A negative hit is a heal and passes where the hit of 30 was refused: 40 + 50 = 90, and
    // another 50 stops at 100.
    Hit(-50);
    EXPECT_FLOAT_EQ(Health(), 90.0f);
    Hit(-50);
    EXPECT_FLOAT_EQ(Health(), kHealth);
}

TEST_F(PlayerPmTest, HitSoundsKeepThreeSecondsOfGameTimeApart) {
    struct Case {
        int framesBetween;
        int sounds;
    };
    // 2.90625 s and exactly 3 s.
    for (const Case& c : {Case{186, 1}, Case{192, 2}}) {
        SCOPED_TRACE(c.framesBetween);
        Build(TwoPointPath());
        view_->_hitClips = {std::make_shared<engine::AudioClip>("PlayerHit1", 0.3f),
                            std::make_shared<engine::AudioClip>("PlayerHit2", 0.3f)};
        ArriveAtFirstPoint();
        ASSERT_GT(Engine().time().time(), 2.0f);
        scene_->onTouch->Notify(true);
        // The records are cleared right before the first hit, so sounds from the run to the
        // waypoint are not counted.
        Engine().audio().ClearRecords();
        Hit(5);
        Step(c.framesBetween);
        Hit(5);
        Hit(-5);  // a heal never sounds
        int sounds = 0;
        // Either hit clip counts, since only the number of sounds is tested and not which of the
        // clips was played.
        for (const auto& r : Engine().audio().plays())
            if (r.clip.starts_with("PlayerHit") && r.oneShot) sounds++;
        EXPECT_EQ(sounds, c.sounds);
    }
}

TEST_F(PlayerPmTest, DeathRaisesTheLoseSignalOneSecondLaterAndThenDisposes) {
    struct Case {
        bool secondPoint;
        const char* trigger;
    };
    // The first waypoint is a slide point, where the model dies standing; the second is a crouch
    // point, where it dies crouched.
    for (const Case& c : {Case{false, "StandDie"}, Case{true, "CrouchDie"}}) {
        SCOPED_TRACE(c.trigger);
        Build(TwoPointPath());
        if (c.secondPoint) ArriveAtSecondPoint();
        else ArriveAtFirstPoint();
        // Starts as true, so the check below also fails if the lose signal never reaches this
        // callback.
        bool disposedAtLose = true;
        handles_.push_back(lose_->SubscribeWithSkip([this, &disposedAtLose] { disposedAtLose = model_->isDisposed(); }));
        scene_->onTouch->Notify(true);
        Take();

        Hit(kHealth);
        EXPECT_FLOAT_EQ(Health(), 0.0f);
        // Fire was held, and the model itself raises the release on death, before any frame has
        // passed.
        EXPECT_EQ(Take(), (Log{"onTouch(false)", "onCanInput(false)"}));
        EXPECT_EQ(animator_->TriggerSetCount(c.trigger), 1);
        EXPECT_TRUE(animator_->GetBool("ExitCover"));
        // The shooting layer is faded out completely so that it can't cover the death animation.
        EXPECT_FLOAT_EQ(animator_->GetLayerWeight(animator_->GetLayerIndex("Shooting")), 0.0f);

        Step(kSecond / 2);
        Hit(kHealth);  // a second lethal hit changes nothing
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(animator_->TriggerSetCount(c.trigger), 1);
        // 32 + 28 = 60 frames after the death there is still nothing; the 8 that follow go past
        // the 64 of one second. The second lethal hit at frame 32 has not moved that moment.
        Step(kSecond / 2 - 4);
        EXPECT_TRUE(Take().empty());
        EXPECT_FALSE(model_->isDisposed());
        Step(8);
        EXPECT_EQ(Take(), (Log{"loseLevel"}));
        EXPECT_FALSE(disposedAtLose) << "the lose signal comes first";
        EXPECT_TRUE(model_->isDisposed());
        // Nothing may be raised by the disposed model, the lose signal included, which must not
        // repeat.
        Step(2 * kSecond);
        EXPECT_TRUE(Take().empty());
    }
}

// Movement ---------------------------------------------------------------------------------------

TEST_F(PlayerPmTest, TheRunCoversSpeedTimesThePhysicsTimeAndFacesItsWay) {
    // However the frames cut the time, each physics step moves speed x step.
    const Vector3 target{6, 0, 8};
    // The target is 10 away, so the direction is {0.6, 0, 0.8}, and a run of 3 ends well before
    // it.
    const Vector3 way = target.normalized();
    for (double frame : {kDt, 2 * kDt, kDt / 2}) {
        SCOPED_TRACE(frame);
        Build({Slide(target, target + Vector3{1, 0, 0}), Crouch(kCrouchAt, true)}, frame);
        model_->StartMoveUpdate();
        EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 1.0f);
        // The frame count is chosen to fill one second: 64, 32 or 128 frames for the three
        // lengths, always with 64 physics steps.
        Frames(static_cast<int>(std::lround(1.0 / frame)), frame);
        const Vector3 moved = Position();
        EXPECT_NEAR(moved.magnitude(), kSpeed * 1.0f, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(moved.normalized(), way), 0.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(scene_->player->transform().forward(), way), 0.0f, 1e-3f);
    }
}

TEST_F(PlayerPmTest, APausedGameNeitherRunsNorTicksItsTimers) {
    model_->StartMoveUpdate();
    Step(8);
    const Vector3 at = Position();
    Engine().time().SetTimeScale(0.0f);
    Step(kSecond);
    // With the time scale at 0 a second of frames moves nothing, and the comparison is exact.
    EXPECT_EQ(Position(), at);
    Engine().time().SetTimeScale(1.0f);
    Step(8);
    EXPECT_GT(Position().z, at.z);
}

TEST_F(PlayerPmTest, AStepChangeWaitAfterDisposalDoesNothing) {
    ArriveAtFirstPoint();
    allDead_->Notify();
    // Half a second into the 1.5 s wait, so the wait is pending when the model goes. The two
    // seconds that follow run past the moment it would have ended.
    Step(kSecond / 2);
    model_->Dispose();
    model_.reset();
    Step(2 * kSecond);
    EXPECT_TRUE(Take().empty());
}

// Grenade throw turn -----------------------------------------------------------------------------

TEST_F(PlayerPmTest, ReleasingTheGrenadeAimTurnsOnlyWithAGrenadeLeftAtAWaypoint) {
    struct Case {
        const char* name;
        bool atPoint;
        int grenades;
        bool turns;
    };
    const Case cases[] = {
        {"at a waypoint with a grenade", true, 1, true},
        {"no grenade left", true, 0, false},
        {"before the first waypoint", false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(TwoPointPath());
        // Set after Build(), which creates a new counter at 0.
        grenades_->SetValue(c.grenades);
        if (c.atPoint) ArriveAtFirstPoint();
        grenade_->Notify(true);
        // Holding the aim only prepares the throw; the false that follows is what starts the turn.
        EXPECT_FALSE(model_->isGrenade()) << "pressing does not turn";
        grenade_->Notify(false);
        EXPECT_EQ(model_->isGrenade(), c.turns);
        EXPECT_EQ(animator_->GetBool("Grenade"), c.turns);
    }
}

TEST_F(PlayerPmTest, AThrowTurnAtASlidePointSlidesOutTurnsOnceAndComesBackAfterTwoSeconds) {
    grenades_->SetValue(2);
    ArriveAtFirstPoint();
    // The turn is made by the first child and not by the root, whose position is used for the
    // slide.
    engine::Transform& model = *scene_->player->transform().GetChild(0);
    grenade_->Notify(false);
    Step(kSecond / 4);
    // 16 frames into the turn. Had this release started a second turn, the two seconds would end
    // at frame 144 and not at 128.
    grenade_->Notify(false);  // a second release during the turn is not a second turn
    Step(kSecond / 2);
    EXPECT_NEAR(model.localEulerAngles().y, 270.0f, 0.5f);
    EXPECT_LE(Vector3::Distance(Position(), kSlideStand), 0.2f);

    // 16 + 32 + 84 = 132 frames since the first release: past its own two seconds, but not past
    // those of a restarted turn. This is what makes the next check meaningful.
    Step(kSecond * 5 / 4 + 4);  // past the two seconds
    EXPECT_FALSE(model_->isGrenade());
    StepUntil([this] { return model_->isHidePosition() && !model_->isMoveToPosition(); });
    Step(kSecond / 2 + 4);
    const float yaw = model.localEulerAngles().y;
    // The angle is reported from 0 to 360, so a model facing front may read slightly below 360 as
    // well as slightly above 0.
    EXPECT_TRUE(yaw < 0.5f || yaw > 359.5f) << yaw;
    EXPECT_LE(Vector3::Distance(Position(), kSlideHide), 0.3f);
}

// The template's grenade skill listens after the model. With two grenades, a tap's release and its
// button timeout (two falses) make one turn, spend one grenade, and the throw animation launches it
// once; the second grenade stays counted.
TEST_F(PlayerPmTest, ATapWithTwoGrenadesTurnsOnceAndThrowsOneGrenadeFromTheTemplate) {
    grenades_->SetValue(2);
    ArriveAtFirstPoint();
    GrenadeSkill& skill = *scene_->player->GetComponent<PlayerController>()->grenadeSkill;
    // Called after the model has subscribed, so the model hears a release first. The skill lowers
    // the count during that same signal; if it came first, a last grenade would already be gone
    // when the model looks, and it would not turn.
    skill.Init(grenade_, canGrenade_, canInput_, grenades_);
    grenade_->Notify(true);
    ASSERT_NE(skill.grenadeProjectile.get(), nullptr);
    // A reference that can tell whether the object still exists, since the projectile may be
    // destroyed after the explosion.
    engine::Ref<GrenadeProjectile> grenade(skill.grenadeProjectile.get());
    Step(3);
    grenade_->Notify(false);
    EXPECT_TRUE(model_->isGrenade());
    EXPECT_EQ(grenades_->Value(), 1);
    Step(kSecond / 10);
    grenade_->Notify(false);  // the button's timeout
    EXPECT_EQ(grenades_->Value(), 1);
    StepUntil([&] { return grenade.exists() && grenade->isThrown(); });
    // Once thrown, the grenade no longer hangs on the player, so it does not move along with the
    // model.
    EXPECT_EQ(grenade->transform().parent(), nullptr);
    // Existence is asked first, so a projectile that is already gone is never read.
    StepUntil([&] { return !grenade.exists() || grenade->isExploded(); });
    // The skill must not have prepared another grenade in the meantime.
    EXPECT_EQ(skill.grenadeProjectile.get(), grenade.get());
    EXPECT_EQ(grenades_->Value(), 1);
    EXPECT_FALSE(view_->Animator()->GetBool(GrenadeSkill::GRENADE_KEY));
}

// The desktop input floods fire-released every frame; at a low-cover point each one restarts the
// model's turn back to the front, which also undoes a throw turn.
TEST_F(PlayerPmTest, AReleaseFloodAtALowCoverPointUndoesTheThrowTurn) {
    for (bool flood : {false, true}) {
        SCOPED_TRACE(flood ? "flood" : "quiet");
        Build(TwoPointPath());
        grenades_->SetValue(1);
        ArriveAtSecondPoint();
        grenade_->Notify(false);
        // 48 frames give the turn enough time to be finished, as the quiet run shows with 270
        // degrees. In the other run a release arrives before every frame and the model ends up
        // facing front.
        for (int i = 0; i < kSecond * 3 / 4; ++i) {
            if (flood) scene_->onTouch->Notify(false);
            Step();
        }
        const float yaw = scene_->player->transform().GetChild(0)->localEulerAngles().y;
        if (flood) EXPECT_TRUE(yaw < 0.5f || yaw > 359.5f) << yaw;
        else EXPECT_NEAR(yaw, 270.0f, 0.5f);
    }
}

// Console and weapons ----------------------------------------------------------------------------

TEST_F(PlayerPmTest, TheConsoleCommandsHitThroughTheHitBoxUnderTheModelsRules) {
    engine::DebugConsole& console = Engine().console();
    bool kill = false, takeDamage = false;
    // The help text and the argument count are compared along with the name, so a command
    // registered under the right name with other details leaves its flag false.
    for (const auto& info : console.Commands()) {
        if (info.name == "Kill") kill = info.help == "Kill player, lose level" && info.argCount == 0;
        if (info.name == "PlayerTakeDmg") takeDamage = info.help == "Player take damage" && info.argCount == 1;
    }
    EXPECT_TRUE(kill);
    EXPECT_TRUE(takeDamage);

    model_->StartMoveUpdate();
    Step(2);
    console.Execute("Kill");
    // The command goes through the same rules as any hit, so it does nothing to a running player.
    EXPECT_FLOAT_EQ(Health(), kHealth) << "running";

    StepUntilLogged();
    scene_->onTouch->Notify(false);  // behind cover: the commands' 100 % cover takes all of it
    console.Execute("PlayerTakeDmg 30");
    EXPECT_FLOAT_EQ(Health(), 70.0f);
    // The coefficient halves both commands that follow: 30 becomes 15 and leaves 55, and -100
    // becomes a heal of 50, which would reach 105 and is capped at 100.
    view_->PlayerDamageObservable()->SetIncomingDamageCoef(0.5f);
    console.Execute("PlayerTakeDmg 30");
    EXPECT_FLOAT_EQ(Health(), 55.0f);
    console.Execute("PlayerTakeDmg -100");
    EXPECT_FLOAT_EQ(Health(), kHealth);

    view_->PlayerDamageObservable()->SetIncomingDamageCoef(1.0f);
    // Lets the gate after the arrival open, so that its signals are dropped here and don't mix
    // with those of the death.
    Step(kSecond);
    Take();
    console.Execute("Kill");
    EXPECT_FLOAT_EQ(Health(), 0.0f);
    Step(kSecond + 4);
    EXPECT_EQ(Take(), (Log{"onTouch(false)", "onCanInput(false)", "loseLevel"}));
    EXPECT_TRUE(model_->isDisposed());
    EXPECT_FALSE(console.Has("Kill")) << "disposal removes them";
    EXPECT_FALSE(console.Has("PlayerTakeDmg"));
}

TEST_F(PlayerPmTest, ALaterModelTakesTheCommandsOverAndKeepsThemWhenTheEarlierGoes) {
    auto& other = engine::Instantiate(*scene_->registry.Find(player_prefabs::kPlayer), Vector3{20, 0, 0},
                                      engine::Quaternion::identity);
    BasePlayerPm::Ctx ctx = ctx_;
    ctx.prefabInstance = &other.transform();
    // The second model gets no fire signal, so the two do not both react to the scene's fire.
    ctx.onTouch = nullptr;
    auto second = std::make_shared<PlayerPm>(ctx);

    model_->Dispose();
    // The command names are the same for both models. The earlier one must therefore remove only
    // what is still its own, or its disposal would take the commands away from the later one.
    EXPECT_TRUE(Engine().console().Has("Kill"));
    EXPECT_EQ(Engine().console().Execute("PlayerTakeDmg -10"), "ok");
    second->Dispose();
    EXPECT_FALSE(Engine().console().Has("Kill"));
}

TEST_F(PlayerPmTest, AWeaponChangeSetsTheChestOffsetsForTheWeaponClass) {
    auto* rigs = scene_->player->GetComponent<PlayerController>()->rigController.get();
    ASSERT_NE(rigs, nullptr);
    struct Case {
        const char* gun;
        float lowChest;
        float chest;
    };
    // The chest keeps what it had for a rifle; a pistol straightens both.
    for (const Case& c : {Case{"Gun_AK47", 120.0f, 33.0f}, Case{"Gun_Revolver", 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.gun);
        // Both offsets start at 33 in each row. Only from a value other than 0 and 120 can one
        // tell "left alone", as with the rifle's chest, from "set".
        rigs->_chest->data.offset = {0, 33.0f, 0};
        rigs->_lowChest->data.offset = {0, 33.0f, 0};
        auto preset = std::make_shared<WeaponPresetSO>();
        preset->weaponType = weapon_prefabs::ClassOf(c.gun);
        auto& weapon = *engine::Instantiate(*scene_->registry.Find(c.gun)).GetComponent<InteractiveWeapon>();
        // The weapon has to be set up, picked up and added before the change is signalled, because
        // the model looks at the weapon in hand when the signal comes.
        weapon.InitPreset(preset, ShootingScene::Stats(10, 5, 10));
        weapon.Init(scene_->onReload, scene_->onAmmo, scene_->player);
        weapon.PickUp(false);
        scene_->shoot->AddWeapon(&weapon);  // makes it the one in hand
        scene_->onChangeWeapon->Notify();
        EXPECT_EQ(model_->weaponPreset(), preset);
        EXPECT_FLOAT_EQ(rigs->_lowChest->data.offset.y, c.lowChest);
        EXPECT_FLOAT_EQ(rigs->_chest->data.offset.y, c.chest);
        // The arms take the weapon's own poses: shooting, cover, running, reloading.
        const WeaponRig::RigPreset poses[] = {weapon.shootRig, weapon.coverRig, weapon.runRig, weapon.reloadRig};
        for (std::size_t i = 0; i < std::size(poses); ++i) {
            // Stops the test before an index past the end of the rig list is used.
            ASSERT_LT(i, rigs->_rigsComponents.size());
            EXPECT_EQ(rigs->_rigsComponents[i]->target->localPosition(), poses[i].handPos) << i;
            EXPECT_EQ(rigs->_rigsComponents[i]->hint->localPosition(), poses[i].cubitPos) << i;
        }
    }
}

TEST_F(PlayerPmTest, TheTemplateIndexesItsPartsForTheModel) {
    auto* controller = scene_->player->GetComponent<PlayerController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->basicBehaviour.get(), scene_->player->GetComponent<BasicBehaviour>());
    // The controller's references are compared with those the scene found on its own, so both must
    // lead to the same components.
    EXPECT_EQ(controller->shotBehaviour.get(), scene_->shoot);
    EXPECT_EQ(controller->aimBehaviour.get(), scene_->aimBehaviour);
    EXPECT_EQ(controller->followPoint->gameObject().name(), "FollowPoint");
    EXPECT_EQ(controller->shootPointForEnemy->gameObject().name(), "ShootPointForEnemy");
    EXPECT_EQ(controller->aimTarget->gameObject().name(), "AimTarget");
    EXPECT_NE(controller->grenadeSkill.get(), nullptr);
    ASSERT_NE(controller->rigController.get(), nullptr);
    EXPECT_EQ(controller->rigController->_rigsComponents.size(), 4u);
    // The capsule and yaw checks above reach the visible model as child 0, so its place in the
    // template matters.
    EXPECT_EQ(scene_->player->transform().GetChild(0)->gameObject().name(), "Model");
    EXPECT_EQ(model_->Transform(), &scene_->player->transform());
}

// Touch look -------------------------------------------------------------------------------------

class PlayerLookPmTest : public EngineTest {
protected:
    // Each look update turns by an amount that depends on the physics step, so the step is fixed
    // to keep the expected angles exact.
    PlayerLookPmTest() { Engine().time().SetFixedDeltaTime(static_cast<float>(kDt)); }
    // Replaces the whole list of touches with one moving finger. Without a frame in between, the
    // same drag is seen again by each UpdateMovement call.
    void Drag(float dy) {
        Engine().input().SetTouches({engine::Touch(0, {100, 100}, engine::TouchPhase::Moved, {0, dy})});
    }
};

TEST_F(PlayerLookPmTest, TheFirstFingersVerticalDragTurnsTheLookWithinAQuarterTurn) {
    auto sensitivity = std::make_shared<engine::ReactiveProperty<float>>(3.0f);
    // The 3 given here has to be overwritten by the constructor, which the next line relies on:
    // with 3 the first drag would turn by 30 and not by 10.
    auto look = std::make_shared<PlayerLookPm>(PlayerLookPm::Ctx{sensitivity});
    EXPECT_FLOAT_EQ(sensitivity->Value(), 1.0f) << "reset at creation";

    look->UpdateMovement();
    EXPECT_FLOAT_EQ(look->currentVerticalRotation(), 0.0f) << "no finger";
    Drag(64.0f);
    look->UpdateMovement();  // 64 px x 10 x 1 x 1/64 s
    EXPECT_FLOAT_EQ(look->currentVerticalRotation(), 10.0f);
    sensitivity->SetValue(2.0f);
    // With sensitivity 2 the same drag adds 20, giving 30. Ten more would reach 230, so the angle
    // stops at 90.
    look->UpdateMovement();
    EXPECT_FLOAT_EQ(look->currentVerticalRotation(), 30.0f);
    for (int i = 0; i < 10; ++i) look->UpdateMovement();
    EXPECT_FLOAT_EQ(look->currentVerticalRotation(), 90.0f);
    Drag(-6400.0f);
    look->UpdateMovement();
    // 6400 x 10 x 2 / 64 would be a turn of 2000 degrees; one large step is held at the limit just
    // like many small ones.
    EXPECT_FLOAT_EQ(look->currentVerticalRotation(), -90.0f);
    look->Dispose();
}

TEST_F(PlayerLookPmTest, DroppedWithoutDisposeItStopsLooking) {
    auto sensitivity = std::make_shared<engine::ReactiveProperty<float>>(3.0f);
    auto look = std::make_shared<PlayerLookPm>(PlayerLookPm::Ctx{sensitivity});
    // No Dispose is called, so the destructor alone has to end the update that runs with the
    // physics steps.
    look.reset();
    Drag(64.0f);
    Frames(2);  // its physics-step look must not run on freed memory
    EXPECT_FLOAT_EQ(sensitivity->Value(), 1.0f);
}

TEST_F(PlayerLookPmTest, ADragIsMeasuredAgainstTheScreensDensity) {
    struct Case {
        float dpi;
        float turn;  // of a 64-pixel drag in one physics step
    };
    // A screen that reports no density counts as the 160-dpi reference.
    for (const Case& c : {Case{0, 10}, Case{160, 10}, Case{320, 5}, Case{80, 20}}) {
        SCOPED_TRACE(c.dpi);
        Engine().screen().SetDpi(c.dpi);
        // No sensitivity is given, and the turn of 10 at 160 dpi shows that it then counts as 1.
        auto look = std::make_shared<PlayerLookPm>(PlayerLookPm::Ctx{nullptr});
        Drag(64.0f);
        look->UpdateMovement();
        EXPECT_FLOAT_EQ(look->currentVerticalRotation(), c.turn);
        look->Dispose();
    }
}

}  // namespace
