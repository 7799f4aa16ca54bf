/*
 * Checks how a rig controller turns boolean signals into weights of four rig sets, frame by frame.
 * The fixture builds a player with the sets, arms, aim constraints and animator, and creates the
 * signals; Init then hands the signals to the controller. A test notifies a signal, which changes
 * the target state at once, steps frames with Run so the blend advances, and reads the weights
 * with ExpectWeights. Grenades interrupt this by zeroing the weights for four seconds. The closing
 * test looks up weapon poses by id in an engine of its own.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "game/core/ReactiveEvent.h"
#include "game/shooter/InteractiveWeapon.h"
#include "game/shooter/RigComponent.h"
#include "game/shooter/RigController.h"
#include "game/shooter/WeaponRig.h"
#include "tests/engine/math/MathAssertions.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using State = RigController::RigState;
using Weights = std::array<float, 4>;
using Signal = std::shared_ptr<ReactiveEvent<bool>>;

// A power of two, so that the blend times are whole frame counts without rounding.
constexpr double kDt = 1.0 / 64.0;
constexpr int kQuarter = 16;  // 0.25 s
constexpr int kHalf = 32;     // 0.5 s
constexpr int kSecond = 64;
constexpr int kReloadLayer = 5;

// The expected weights when a state is fully shown. State values start at 1 for Shooting and set
// indexes at 0, so Cover, value 2, gives {0, 1, 0, 0}. None has no set and leaves all four at
// zero.
Weights Only(State state) {
    Weights w{0, 0, 0, 0};
    if (state != State::None) w[static_cast<std::size_t>(static_cast<int>(state) - 1)] = 1.0f;
    return w;
}

const char* Name(State s) {
    switch (s) {
        case State::None: return "None";
        case State::Shooting: return "Shooting";
        case State::Cover: return "Cover";
        case State::Running: return "Running";
        case State::Reloading: return "Reloading";
    }
    return "?";
}

// The player's rig controller as its template lays it out: four rig sets (all at weight 0), two arm
// rig components, the chest and low-chest aim constraints and an animator with the reload layer 5.
class RigControllerTest : public EngineTest {
protected:
    RigControllerTest() { Build(); }
    // Ends the engine while the signals and sets_ still exist; the base would do so after these
    // members are gone.
    ~RigControllerTest() override { engine_.reset(); }

    // A fresh engine, player and signals, for each case of a table.
    void Rebuild() {
        // Assigning straight away would build the new engine while the old one is still alive.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(GameEngineOptions());
        // Build appends, and Current reads the first four entries, so stale pointers left here
        // would be read.
        sets_.clear();
        Build();
    }

    void Build() {
        for (Signal* s : {&readyShoot_, &atPoint_, &aimGrenade_, &touch_, &useGrenade_, &reloading_})
            *s = std::make_shared<ReactiveEvent<bool>>();
        auto& player = GameObject::Create("Player");
        animator_ = &player.AddComponent<engine::Animator>();
        engine::AnimatorControllerBuilder builder("Player");
        // The order fixes the indexes: Reload comes sixth and so gets index 5, which kReloadLayer
        // relies on.
        for (const char* layer : {"Base Layer", "Legs", "Arms", "Shooting", "Cover", "Reload"})
            builder.Layer(layer, 0.0f).State(std::string(layer) + "Idle", 1.0f, true);
        animator_->SetController(builder.Build());
        rig_ = &player.AddComponent<RigController>();
        rig_->animator = animator_;
        // Listed in the order of the states, since a state's value minus one picks its set.
        for (const char* name : {"ShootRig", "CoverRig", "RunRig", "ReloadRig"}) {
            auto& set = GameObject::Create(name, &player.transform()).AddComponent<engine::Rig>();
            set.SetWeight(0.0f);
            rig_->_rigs.emplace_back(set);
            sets_.push_back(&set);
        }
        for (const char* name : {"RightArm", "LeftArm"}) {
            auto& arm = GameObject::Create(name, &player.transform());
            auto& component = arm.AddComponent<RigComponent>();
            component.target = &GameObject::Create("Target", &arm.transform()).transform();
            component.hint = &GameObject::Create("Hint", &arm.transform()).transform();
            rig_->_rigsComponents.emplace_back(component);
        }
        rig_->_chest = &GameObject::Create("Chest", &player.transform()).AddComponent<engine::MultiAimConstraint>();
        rig_->_lowChest =
            &GameObject::Create("LowChest", &player.transform()).AddComponent<engine::MultiAimConstraint>();
    }

    // Kept out of Build so that a test can give the signals values beforehand.
    void Init() { rig_->Init(readyShoot_, atPoint_, aimGrenade_, touch_, useGrenade_, reloading_); }
    void Run(int frames) { Frames(frames, kDt); }
    // Longer than any blend, shorter than the grenade blanking.
    void Settle() { Run(2 * kSecond); }

    Weights Current() const {
        Weights w{};
        for (std::size_t i = 0; i < 4; ++i) w[i] = sets_[i]->weight();
        return w;
    }
    // With the default tolerance of zero the weights must match exactly, which settled blends do;
    // values in mid-blend need a small allowance.
    void ExpectWeights(const Weights& expected, float tolerance = 0.0f) const {
        const Weights w = Current();
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(w[i], expected[i], tolerance) << "rig set " << i;
    }

    // At a waypoint, in cover, blends done.
    void Arrive() {
        Init();
        atPoint_->Notify(true);
        Settle();
    }
    void HoldFire() {
        touch_->Notify(true);
        Settle();
    }

    engine::Animator* animator_ = nullptr;
    RigController* rig_ = nullptr;
    std::vector<engine::Rig*> sets_;
    Signal readyShoot_, atPoint_, aimGrenade_, touch_, useGrenade_, reloading_;
};

// Each case settles in one state, sends one signal, and follows the linear blend to the next.
// Reaching or leaving a waypoint and pressing fire take 0.5 s; releasing fire and both ends of a
// reload take 0.25 s.
TEST_F(RigControllerTest, TheCoverCycleBlendsEachRigSetInItsTime) {
    struct Case {
        const char* name;
        std::function<void()> arrange;  // ends settled in `from`
        std::function<void()> act;
        State from;
        State to;
        int frames;
    };
    // The lambdas reach the signals through the fixture, so each case uses the ones Rebuild has
    // just made.
    const std::vector<Case> cases{
        {"arriving at a waypoint", [&] { Init(); }, [&] { atPoint_->Notify(true); }, State::None, State::Cover, kHalf},
        {"pressing fire", [&] { Arrive(); }, [&] { touch_->Notify(true); }, State::Cover, State::Shooting, kHalf},
        {"releasing fire",
         [&] {
             Arrive();
             HoldFire();
         },
         [&] { touch_->Notify(false); }, State::Shooting, State::Cover, kQuarter},
        {"a reload starting",
         [&] {
             Arrive();
             HoldFire();
         },
         [&] { reloading_->Notify(true); }, State::Shooting, State::Reloading, kQuarter},
        {"a reload ending with fire held",
         [&] {
             Arrive();
             HoldFire();
             reloading_->Notify(true);
             Settle();
         },
         [&] { reloading_->Notify(false); }, State::Reloading, State::Shooting, kQuarter},
        {"a reload ending with fire released",
         [&] {
             Arrive();
             reloading_->Notify(true);
             Settle();
         },
         [&] { reloading_->Notify(false); }, State::Reloading, State::Cover, kQuarter},
        {"leaving the waypoint", [&] { Arrive(); }, [&] { atPoint_->Notify(false); }, State::Cover, State::None, kHalf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        c.arrange();
        ExpectWeights(Only(c.from));
        c.act();
        EXPECT_EQ(rig_->currentRig(), c.to) << Name(rig_->currentRig());
        ExpectWeights(Only(c.from));  // nothing moves before the next frame

        const Weights from = Only(c.from), to = Only(c.to);
        // A straight line between the two poses: for a 32-frame blend, frame 16 gives 0.5 and
        // frame 31 gives 31/32 to the rising set.
        auto at = [&](int frame) {
            const float k = static_cast<float>(frame) / static_cast<float>(c.frames);
            Weights w{};
            for (std::size_t i = 0; i < 4; ++i) w[i] = from[i] + k * (to[i] - from[i]);
            return w;
        };
        Run(c.frames / 2);
        ExpectWeights(at(c.frames / 2), 1e-5f);
        Run(c.frames / 2 - 1);
        ExpectWeights(at(c.frames - 1), 1e-5f);
        Run(1);
        ExpectWeights(to);
        Settle();
        ExpectWeights(to);
    }
}

// The at-point value is applied as Init subscribes, so the controller goes to Cover. Fire, reload
// and grenade values set earlier are not replayed, or the pose would be Shooting, Reloading or
// blank.
TEST_F(RigControllerTest, InitFollowsTheAtPointValueAtOnceAndOnlyLaterNoticesOfTheRest) {
    atPoint_->Notify(true);
    touch_->Notify(true);
    reloading_->Notify(true);
    useGrenade_->Notify(true);
    aimGrenade_->Notify(false);
    Init();
    EXPECT_EQ(rig_->currentRig(), State::Cover);
    EXPECT_FALSE(rig_->isRuning());
    EXPECT_FALSE(rig_->isReadyShoot());
    EXPECT_FALSE(rig_->isReloading());
    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(kReloadLayer), 0.0f);
    Settle();
    ExpectWeights(Only(State::Cover));

    // Init again with other signals: the first ones no longer reach the controller.
    const Signal oldTouch = touch_;
    touch_ = std::make_shared<ReactiveEvent<bool>>();
    // Starts out true so that the second Init asks for Cover again rather than for leaving the
    // waypoint.
    atPoint_ = std::make_shared<ReactiveEvent<bool>>(true);
    Init();
    oldTouch->Notify(true);
    Settle();
    ExpectWeights(Only(State::Cover));
    touch_->Notify(true);
    Settle();
    ExpectWeights(Only(State::Shooting));
}

TEST_F(RigControllerTest, TheReloadLayerSnapsOnAndEasesBackToZeroOverASecond) {
    Arrive();
    reloading_->Notify(true);
    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(kReloadLayer), 1.0f);
    EXPECT_TRUE(rig_->isReloading());
    Settle();
    reloading_->Notify(false);
    EXPECT_FALSE(rig_->isReloading());
    // Half of the one-second ease: 32 of 64 frames leave the layer at 0.5.
    Run(kHalf);
    EXPECT_NEAR(animator_->GetLayerWeight(kReloadLayer), 0.5f, 1e-5f);

    // A reload during the ease stops it and holds the layer at full weight.
    reloading_->Notify(true);
    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(kReloadLayer), 1.0f);
    Settle();
    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(kReloadLayer), 1.0f);
    ExpectWeights(Only(State::Reloading));

    reloading_->Notify(false);
    // One frame short, 63 of 64, so about 1/64 of the weight remains.
    Run(kSecond - 1);
    EXPECT_GT(animator_->GetLayerWeight(kReloadLayer), 0.0f);
    Run(1);
    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(kReloadLayer), 0.0f);
}

TEST_F(RigControllerTest, LeavingTheWaypointDuringAReloadKeepsTheReloadPose) {
    Arrive();
    reloading_->Notify(true);
    Settle();
    atPoint_->Notify(false);
    EXPECT_TRUE(rig_->isRuning());
    Settle();
    ExpectWeights(Only(State::Reloading));

    // The reload's end finds the player running: cover over 0.5 s, and the running flag goes.
    reloading_->Notify(false);
    EXPECT_FALSE(rig_->isRuning());
    // 16 of 32 frames: the reload set has fallen to half and the cover set has risen to half. With
    // the player at the waypoint the same blend would be over by now.
    Run(kQuarter);
    ExpectWeights({0, 0.5f, 0, 0.5f}, 1e-5f);
    Run(kQuarter);
    ExpectWeights(Only(State::Cover));
}

TEST_F(RigControllerTest, ReleasingFireDuringAReloadKeepsTheReloadPose) {
    Arrive();
    reloading_->Notify(true);
    Settle();
    touch_->Notify(false);
    Settle();
    EXPECT_EQ(rig_->currentRig(), State::Reloading);
    ExpectWeights(Only(State::Reloading));
}

TEST_F(RigControllerTest, TheCurrentStateIsNotBlendedAgainEvenAfterAStoppedBlend) {
    Init();
    // The second argument is a rate per second: 16 frames are 0.25 s, and 0.25 x 2 gives 0.5.
    rig_->UpdateLerpRigs(State::Shooting, 2.0f);
    Run(kHalf / 2);
    const Weights halfWay{0.5f, 0, 0, 0};
    ExpectWeights(halfWay, 1e-5f);
    rig_->StopAllBlends();
    EXPECT_EQ(rig_->runningBlendCount(), 0u);
    Settle();
    ExpectWeights(halfWay, 1e-5f);

    // Both requests name the state that is already current, so they start nothing, although its
    // weight is only 0.5. A stopped blend is therefore not picked up again by repeating the
    // request.
    rig_->UpdateLerpRigs(State::Shooting, 1.0f);
    rig_->FireRig(true);
    EXPECT_EQ(rig_->runningBlendCount(), 0u);
    Settle();
    ExpectWeights(halfWay, 1e-5f);
}

TEST_F(RigControllerTest, AGrenadeBlanksTheRigsForFourSecondsThenRestoresThePose) {
    struct Case {
        const char* name;
        bool fireHeld;
        std::function<void()> trigger;
        State restored;
    };
    const std::vector<Case> cases{
        {"aim ends, in cover", false, [&] { aimGrenade_->Notify(false); }, State::Cover},
        {"grenade used, in cover", false, [&] { useGrenade_->Notify(true); }, State::Cover},
        {"grenade used, firing", true, [&] { useGrenade_->Notify(true); }, State::Shooting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        Arrive();
        if (c.fireHeld) HoldFire();
        aimGrenade_->Notify(true);  // the aim starting and an unused grenade change nothing
        useGrenade_->Notify(false);
        Run(1);
        ExpectWeights(Only(c.restored));

        c.trigger();
        ExpectWeights(Only(State::None));
        Run(4 * kSecond - 1);
        ExpectWeights(Only(State::None));
        // 255 frames have run; number 256 fires the timer and the next 8 cover half of the
        // 16-frame blend.
        Run(1 + kQuarter / 2);  // the timer, then half the blend back
        const std::size_t restored = static_cast<std::size_t>(static_cast<int>(c.restored) - 1);
        EXPECT_NEAR(Current()[restored], 0.5f, 1e-5f);
        Run(kQuarter / 2);
        ExpectWeights(Only(c.restored));
    }
}

TEST_F(RigControllerTest, ABlendRunningWhenAGrenadeGoesDoesNotUndoTheBlanking) {
    Init();
    atPoint_->Notify(true);  // cover over 0.5 s
    // Cover has reached 4/32 = 0.125 by now. Left running, the blend would lift it to full weight
    // within the second checked below.
    Run(4);
    useGrenade_->Notify(true);
    Run(kSecond);
    ExpectWeights(Only(State::None));
}

// Counting frames from the first grenade, its timer ends at 256 and the second one's at 384. The
// second grenade does not cancel the first timer, so Cover is back by frame 273. At frame 401 the
// second timer has also run out, but its request finds Cover current and starts no blend.
TEST_F(RigControllerTest, ASecondGrenadeRestartsTheBlankingAndBothTimersBlend) {
    Arrive();
    useGrenade_->Notify(true);
    Run(2 * kSecond);
    ExpectWeights(Only(State::None));
    useGrenade_->Notify(true);
    ExpectWeights(Only(State::None));

    Run(2 * kSecond + kQuarter + 1);  // the first timer's blend back is done
    ExpectWeights(Only(State::Cover));
    Run(2 * kSecond);  // the second timer asks for the state already shown
    EXPECT_EQ(rig_->runningBlendCount(), 0u);
    ExpectWeights(Only(State::Cover));
}

TEST_F(RigControllerTest, RigPresetsPoseTheArmsAndTheChestOffsetsTurnAboutTheVertical) {
    // The first two parts go to an arm's target and the last two to its hint, position before
    // rotation.
    const WeaponRig::RigPreset shoot{{0.1f, 0.2f, 0.3f}, {0, 90, 0}, {0.4f, 0.5f, 0.6f}, {90, 0, 0}};
    const WeaponRig::RigPreset cover{{-0.1f, 1, 0}, {0, 0, 45}, {0, -0.5f, 0.2f}, {0, 30, 0}};
    rig_->SetRigs({shoot, cover});
    RigComponent& right = *rig_->_rigsComponents[0];
    RigComponent& left = *rig_->_rigsComponents[1];
    EXPECT_EQ(right.target->localPosition(), shoot.handPos);
    EXPECT_NEAR(right.target->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(right.hint->localPosition(), shoot.cubitPos);
    EXPECT_EQ(left.target->localPosition(), cover.handPos);
    EXPECT_NEAR(left.hint->localEulerAngles().y, 30.0f, 1e-3f);

    // Fewer presets pose fewer arms; more than there are arms is refused, naming the list.
    rig_->SetRigs({cover});
    EXPECT_EQ(right.target->localPosition(), cover.handPos);
    EXPECT_EQ(left.target->localPosition(), cover.handPos);
    // Caught by hand to read the message, which has to give the list's name and its size, 2.
    try {
        rig_->SetRigs({shoot, shoot, shoot});
        ADD_FAILURE() << "expected out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("_rigsComponents"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find('2'), std::string::npos) << e.what();
    }

    rig_->SetChestRotation(35);
    rig_->SetLowChestRotation(120);
    EXPECT_EQ(rig_->_chest->data.offset, Vector3(0, 35, 0));
    EXPECT_EQ(rig_->_lowChest->data.offset, Vector3(0, 120, 0));
}

TEST_F(RigControllerTest, ADestroyedControllerStopsItsBlendsTimersAndSignals) {
    Arrive();
    useGrenade_->Notify(true);  // a pending timer
    touch_->Notify(true);       // and a blend under way
    // Removes the component alone; the rig sets sit on child objects and can still be read.
    engine::Destroy(rig_);
    Run(1);
    // The weights freeze partway into the blend, and nothing after this may move them.
    const Weights left = Current();
    EXPECT_GT(left[0], 0.0f);
    for (const Signal& s : {touch_, atPoint_, reloading_, aimGrenade_, useGrenade_}) {
        s->Notify(true);
        s->Notify(false);
    }
    Run(5 * kSecond);
    ExpectWeights(left);
}

TEST(WeaponRigTest, GetRigAnswersTheWeaponsFivePosesAndNothingForOtherIds) {
    engine::Engine engine(GameEngineOptions());
    auto& weapon = engine::GameObject::Create("Gun").AddComponent<InteractiveWeapon>();
    // Each pose is marked by its x, one more than its id, so a swapped pose shows.
    weapon.shootRig = {{1, 0, 0}, {}, {}, {}};
    weapon.coverRig = {{2, 0, 0}, {}, {}, {}};
    weapon.runRig = {{3, 0, 0}, {}, {}, {}};
    weapon.reloadRig = {{4, 0, 0}, {}, {}, {}};
    weapon.enemyRig = {{5, 0, 0}, {}, {}, {}};
    for (int id = 0; id < 5; ++id) {
        const auto pose = WeaponRig::GetRig(weapon, id);
        ASSERT_TRUE(pose.has_value()) << id;
        EXPECT_EQ(pose->handPos.x, static_cast<float>(id + 1)) << id;
    }
    for (int id : {-1, 5, 100}) EXPECT_FALSE(WeaponRig::GetRig(weapon, id).has_value()) << id;
    // The cast gives the null a type; the lookup answers it with no pose.
    EXPECT_FALSE(WeaponRig::GetRig(static_cast<const InteractiveWeapon*>(nullptr), 0).has_value());
}

}  // namespace
