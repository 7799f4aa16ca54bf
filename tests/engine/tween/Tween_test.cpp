/*
 * Steps the engine by fixed amounts of time and checks what tweens write, which callbacks they run
 * and when they end. A test starts a tween through a Transform shortcut or a Probe, chains its
 * settings before the first frame, then calls Frames and compares the target with values worked
 * out by hand. Callbacks count into locals or append to the fixture's journal. Table tests build a
 * new engine for every case, so tweens and time settings from one case cannot leak into the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A value tweened through plain accessors, with a count of the writes.
struct Probe {
    float value = 0.0f;
    int writes = 0;
    // Both accessors capture this, so the Probe has to stay at the same address for as long as the
    // tween can run. A write is counted even if it leaves the value unchanged, which lets tests
    // tell "not touched" from "same value written".
    std::shared_ptr<Tween> To(float end, float duration) {
        return engine::To<float>([this] { return value; },
                                 [this](const float& v) {
                                     value = v;
                                     ++writes;
                                 },
                                 end, duration);
    }
};

}  // namespace

// The engine is held by the base class, which is destroyed after this class's own members. Without
// the reset in the destructor, live tweens would outlast the journal.
class TweenTest : public EngineTest {
protected:
    // Callbacks write into test members; they must be gone before the members are.
    ~TweenTest() override { engine_.reset(); }

    // A table case gets an engine of its own; the old one goes first so that Current() is the new one.
    void FreshEngine() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
    }
    Transform& NewTransform(const char* name = "t") { return GameObject::Create(name).transform(); }
    std::vector<std::string> journal_;
};

TEST_F(TweenTest, MoveLandsExactlyOnItsEndOnTheFrameItsDurationRunsOut) {
    struct Case {
        float duration;
        double frame;
        int frames;  // the frame on which it ends
    };
    // The end frame is duration divided by frame time, for example 0.5 * 60 = 30. Durations are
    // floats and frame times doubles: 0.3f widens to about 0.300000012, slightly more than three
    // frames of 0.1, yet the tween must still end on frame 3 and not on frame 4.
    const std::vector<Case> cases = {
        {0.5f, 1.0 / 60, 30}, {1.0f, 1.0 / 30, 30}, {0.1f, 1.0 / 60, 6},
        {2.0f, 0.1, 20},      {0.3f, 0.1, 3},
        // Five minutes of 60 fps frames: summed in float, the end would come two frames late.
        {300.0f, 1.0 / 60, 18000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s at " << c.frame << " s per frame");
        FreshEngine();
        Transform& t = NewTransform();
        t.SetPosition({1, 2, 3});
        // These ends expose rounding. In float, 1 + (0.1f - 1) gives about 0.10000002 and not
        // 0.1f, so the exact comparisons below pass only if the last frame lands on the end value
        // itself.
        const Vector3 end{0.1f, -7.3f, 1e4f / 3};
        int completed = 0;
        // Linear: an eased float is already 1 a frame before the end of a long tween.
        DOMove(t, end, c.duration)->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });

        // One frame short of the end, x must still differ and OnComplete must not have run, so
        // ending early fails as well as ending late.
        Frames(c.frames - 1, c.frame);
        EXPECT_NE(t.position().x, end.x);
        EXPECT_EQ(completed, 0);
        Frames(1, c.frame);
        EXPECT_EQ(t.position().x, end.x);
        EXPECT_EQ(t.position().y, end.y);
        EXPECT_EQ(t.position().z, end.z);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(Engine().tweens().ActiveCount(), 0u) << "a finished tween is killed";
        Frames(3, c.frame);
        EXPECT_EQ(completed, 1);
        engine_.reset();  // before the locals its tweens point at
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndOthersCanBeChosen) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    DOMoveY(a, 10.0f, 1.0f);
    DOMoveY(b, 10.0f, 1.0f)->SetEase(Ease::Linear);
    Frames(5, 0.1);
    // Half the time has passed. OutQuad gives 1 - (1 - 0.5)^2 = 0.75 of the way, so 7.5, while
    // linear gives 5.
    EXPECT_NEAR(a.position().y, 7.5f, 1e-4f);
    EXPECT_NEAR(b.position().y, 5.0f, 1e-4f);
}

TEST_F(TweenTest, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    Transform& t = NewTransform();
    DOMoveY(t, 4.0f, 0.2f)->SetEase(Ease::Linear);
    Frames(1, 0.1);
    t.SetPosition({9, t.position().y, -9});  // someone else moves it sideways meanwhile
    Frames(1, 0.1);
    // Halfway through, y was 2 and another writer changed x and z. A tween that wrote back the
    // whole vector it saw at its start would put both back to 0.
    EXPECT_EQ(t.position(), Vector3(9, 4, -9));
}

TEST_F(TweenTest, LocalMovesScalesAndRotationsReachTheirEnds) {
    Transform& parent = NewTransform("parent");
    // The offset and the turning parent make the child's world position differ from its local one,
    // so a local move that wrote world coordinates would miss (1, 2, 3).
    parent.SetPosition({10, 0, 0});
    Transform& child = GameObject::Create("child", &parent).transform();
    DOLocalMove(child, {1, 2, 3}, 0.2f);
    DOScale(child, 2.0f, 0.2f);
    DORotate(parent, {0, 90, 0}, 0.2f);
    Frames(2, 0.1);
    EXPECT_EQ(child.localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(child.localScale(), Vector3(2, 2, 2));
    // Compared by angle because a quaternion and its negation are the same rotation, so comparing
    // components could fail on a correct result.
    EXPECT_NEAR(Quaternion::Angle(parent.rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessAskedToGoBeyondAHalfTurn) {
    Transform& fast = NewTransform("fast");
    Transform& full = NewTransform("full");
    fast.SetEulerAngles({0, 10, 0});
    DORotate(fast, {0, 350, 0}, 1.0f)->SetEase(Ease::Linear);
    // Going from 0 to 360 ends in the orientation it began with, so the short way would not move
    // at all. With FastBeyond360 the full turn is made, and half the time shows 180 degrees.
    DORotate(full, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
    Frames(5, 0.1);
    EXPECT_NEAR(Quaternion::Angle(fast.rotation(), Quaternion::Euler(0, 0, 0)), 0.0f, 0.05f)
        << "10 to 350 passes through 0, not 180";
    EXPECT_NEAR(Quaternion::Angle(full.rotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.05f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Transform& t = NewTransform();
    int started = 0;
    DOMoveX(t, 10.0f, 0.5f)->SetDelay(0.5f)->SetEase(Ease::Linear)->OnStart([&] { ++started; });
    Frames(1, 0.25);
    EXPECT_EQ(t.position().x, 0.0f);
    t.SetPosition({4, 0, 0});  // moved while the tween waits
    // The second frame of 0.25 s uses up the 0.5 s delay exactly. No time is left over for moving,
    // so OnStart has run but x still holds the 4 it was given during the wait.
    Frames(1, 0.25);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(t.position().x, 4.0f) << "starts from where it is when the delay ends";
    Frames(1, 0.25);
    // Halfway from 4 to 10 is 7. Had the start been read when the tween was created, this would be
    // 5.
    EXPECT_FLOAT_EQ(t.position().x, 7.0f);
    Frames(1, 0.25);
    EXPECT_EQ(t.position().x, 10.0f);
    EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCountTheirSteps) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> values;  // per frame of 0.25 s, 1 s loops from 0 to 8
        int steps;
        bool completes;
    };
    // Each frame moves the value by 0.25 * 8 = 2. On frame 4 a restarting tween already shows the
    // next loop's 0 and never its 8; only the last loop shows the end. An even number of yoyo
    // loops finishes back at 0, an odd number at 8. The repeated last value in the first two rows
    // shows that it holds after completion. The endless row runs 12 frames, which is 3 steps.
    const std::vector<Case> cases = {
        {"restart twice", 2, LoopType::Restart, {2, 4, 6, 0, 2, 4, 6, 8, 8}, 2, true},
        {"yoyo twice", 2, LoopType::Yoyo, {2, 4, 6, 8, 6, 4, 2, 0, 0}, 2, true},
        {"yoyo three times", 3, LoopType::Yoyo, {2, 4, 6, 8, 6, 4, 2, 0, 2, 4, 6, 8}, 3, true},
        {"restart forever", -1, LoopType::Restart, {2, 4, 6, 0, 2, 4, 6, 0, 2, 4, 6, 0}, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        Probe p;
        int steps = 0, completed = 0;
        auto tween = p.To(8.0f, 1.0f)->SetEase(Ease::Linear)->SetLoops(c.loops, c.type);
        tween->OnStepComplete([&] { ++steps; })->OnComplete([&] { ++completed; });
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            Frames(1, 0.25);
            seen.push_back(p.value);
        }
        // Exact comparison works because 0.25 and the expected values have exact binary forms. The
        // step count includes the final loop, so two loops give two steps as well as one
        // completion.
        EXPECT_EQ(seen, c.values);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(completed, c.completes ? 1 : 0);
        EXPECT_EQ(tween->IsActive(), !c.completes);
        engine_.reset();  // before the locals its tweens point at
    }
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPausedAndScaledOnesFollowTheScale) {
    struct Case {
        float scale;
        // The tween needs 1 s of scaled time: at 0.5 a frame adds 0.05 s, giving 20 frames, and at
        // 2 it adds 0.2 s, giving 5.
        int scaledFrames;  // frames of 0.1 s until the scaled 1 s tween ends; 0: never
    };
    for (const Case c : {Case{0.0f, 0}, Case{0.5f, 20}, Case{2.0f, 5}}) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.scale);
        FreshEngine();
        Engine().time().SetTimeScale(c.scale);
        Probe scaled, unscaled;
        scaled.To(1.0f, 1.0f);
        unscaled.To(1.0f, 1.0f)->SetUpdate(true);
        int scaledDone = 0;
        // Thirty frames leave room beyond the slowest case, which ends on frame 20, so a scaled
        // tween that has not finished by then counts as never finishing.
        for (int frame = 1; frame <= 30; ++frame) {
            Frames(1, 0.1);
            if (frame == 10) {
                EXPECT_EQ(unscaled.value, 1.0f) << "real time only";
            }
            // Keeps only the first frame on which the end is seen. It stays 0 if that never
            // happens, which matches the table's 0 for a stopped clock.
            if (!scaledDone && scaled.value == 1.0f) scaledDone = frame;
        }
        EXPECT_EQ(scaledDone, c.scaledFrames);
        if (c.scale == 0.0f) {
            EXPECT_EQ(scaled.value, 0.0f);
        }
        engine_.reset();  // before the locals its tweens point at
    }
}

TEST_F(TweenTest, TweensAdvanceInCreationOrderAndOnesCreatedDuringThePassWaitAFrame) {
    Probe a, b, late;
    std::shared_ptr<Tween> lateTween;
    a.To(1.0f, 1.0f)->OnUpdate([&] {
        journal_.push_back("a");
        // The check on lateTween makes a's callback create the third tween on the first frame
        // only; otherwise every pass would add another one and the journal would grow.
        if (!lateTween) lateTween = late.To(1.0f, 1.0f)->OnUpdate([&] { journal_.push_back("late"); });
    });
    b.To(1.0f, 1.0f)->OnUpdate([&] { journal_.push_back("b"); });
    Frames(1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(late.writes, 0) << "not even its start value was read";
    Frames(1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "b", "a", "b", "late"}));
}

TEST_F(TweenTest, DroppingTheHandleKillsNothing) {
    Probe p;
    // The returned shared_ptr dies at the end of this statement, so the tween lives on only if the
    // engine holds a reference of its own.
    p.To(3.0f, 0.2f);  // handle dropped at once
    Frames(2, 0.1);
    EXPECT_EQ(p.value, 3.0f);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsOnCompleteOnce) {
    Probe p;
    int completed = 0, killed = 0;
    auto tween = p.To(5.0f, 1.0f)->OnComplete([&] { ++completed; })->OnKill([&] { ++killed; });
    Frames(2, 0.1);
    // Complete works at once, without waiting for a frame: the end value, OnComplete and OnKill
    // are all checked before the next step.
    tween->Complete();
    EXPECT_EQ(p.value, 5.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(tween->IsActive());
    tween->Complete();
    // Two more seconds, well past the 1 s duration, show that the finished tween is not advanced
    // or completed a second time.
    Frames(20, 0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
}

TEST_F(TweenTest, CompleteOnAnEndlessTweenDoesNothing) {
    Probe p;
    int completed = 0;
    // With -1 loops there is no last value to jump to, so Complete must leave the value, the
    // callbacks and the playing state alone.
    auto tween = p.To(5.0f, 1.0f)->SetLoops(-1)->OnComplete([&] { ++completed; });
    Frames(2, 0.1);
    const float before = p.value;
    tween->Complete();
    EXPECT_EQ(p.value, before);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(tween->IsPlaying());
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteFinishesFirst) {
    Probe stopped, finished;
    int completedStopped = 0, completedFinished = 0, kills = 0;
    auto a = stopped.To(5.0f, 1.0f)->OnComplete([&] { ++completedStopped; })->OnKill([&] { ++kills; });
    auto b = finished.To(5.0f, 1.0f)->OnComplete([&] { ++completedFinished; })->OnKill([&] { ++kills; });
    Frames(3, 0.1);
    const float at = stopped.value;
    a->Kill();
    // Passing true writes the end and runs OnComplete before the kill. A plain Kill keeps the
    // value reached so far and skips OnComplete, but OnKill runs in both cases.
    b->Kill(true);
    a->Kill();  // a second kill is nothing
    Frames(10, 0.1);
    EXPECT_EQ(stopped.value, at);
    EXPECT_EQ(finished.value, 5.0f);
    EXPECT_EQ(completedStopped, 0);
    EXPECT_EQ(completedFinished, 1);
    EXPECT_EQ(kills, 2);
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOnFromThere) {
    Probe p;
    auto tween = p.To(1.0f, 1.0f)->SetEase(Ease::Linear);
    Frames(3, 0.1);
    tween->Pause();
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_TRUE(tween->IsActive());
    // A full second passes while paused, as long as the whole tween. If that time were counted,
    // Play would jump to the end; instead the next frame goes from 0.3 to 0.4.
    Frames(10, 0.1);
    EXPECT_FLOAT_EQ(p.value, 0.3f);
    tween->Play();
    Frames(1, 0.1);
    EXPECT_FLOAT_EQ(p.value, 0.4f);
    Frames(6, 0.1);
    // Three, one and six played frames make up the full second. Ten additions of 0.1 in double
    // come to slightly less than 1, and the value must still be exactly the end.
    EXPECT_EQ(p.value, 1.0f);
}

TEST_F(TweenTest, AKeptTweenCanBeRewoundAndRestarted) {
    Probe p;
    p.value = 2.0f;
    int completed = 0;
    // With auto kill off, finishing leaves the tween active but no longer playing, which is what
    // allows Rewind and Restart afterwards.
    auto tween = p.To(6.0f, 0.2f)->SetAutoKill(false)->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });
    Frames(5, 0.1);
    EXPECT_TRUE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsPlaying());

    tween->Rewind();
    EXPECT_EQ(p.value, 2.0f);
    Frames(3, 0.1);
    EXPECT_EQ(p.value, 2.0f) << "rewound tweens wait";

    // Restart plays again from the original start of 2: after half the duration the value is 2 +
    // (6 - 2) / 2 = 4. OnComplete runs once per play-through, hence a total of 2.
    tween->Restart();
    Frames(1, 0.1);
    EXPECT_FLOAT_EQ(p.value, 4.0f);
    Frames(1, 0.1);
    EXPECT_EQ(p.value, 6.0f);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    Transform& t = NewTransform();
    t.SetPosition({2, 0, 0});
    // The 5 is added to the starting x of 2, so the tween ends at 7 and not at 5.
    DOMoveX(t, 5.0f, 0.1f)->SetRelative();
    Frames(1, 0.1);
    EXPECT_EQ(t.position().x, 7.0f);
}

TEST_F(TweenTest, DestroyingTheTargetOrLinkKillsTheTweenWithoutTouchingIt) {
    struct Case {
        const char* name;
        bool link;           // bound by SetLink; otherwise it is the shortcut's target
        bool componentOnly;  // destroy a component rather than the object
    };
    const std::vector<Case> cases = {
        {"target object", false, false},
        {"linked object", true, false},
        {"linked component", true, true},
    };
    // An empty component gives the link something to watch that can be destroyed while its
    // GameObject lives on.
    struct Holder : Component {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        auto& go = GameObject::Create("target");
        Holder& holder = go.AddComponent<Holder>();
        Probe outside;
        int updates = 0, kills = 0, completed = 0;
        std::shared_ptr<Tween> tween;
        if (!c.link) {
            tween = DOMove(go.transform(), {5, 5, 5}, 1.0f);
        } else {
            tween = outside.To(5.0f, 1.0f);
            if (c.componentOnly) tween->SetLink(holder);
            else tween->SetLink(Ref<GameObject>(go));
        }
        tween->OnUpdate([&] { ++updates; })->OnKill([&] { ++kills; })->OnComplete([&] { ++completed; });
        Frames(3, 0.1);
        // In the shortcut case nothing ever writes to outside, so this stays 0 and the update
        // count alone shows that the tween stopped.
        const int writes = outside.writes;
        if (c.componentOnly) Destroy(&holder);
        else Destroy(go);  // marked now, freed at the end of the next frame
        // Two seconds is longer than the tween lasts. A tween that survived would add updates and
        // complete, so the checks below would notice it.
        Frames(20, 0.1);
        EXPECT_EQ(updates, 3) << "not even in the frame it was marked";
        EXPECT_EQ(outside.writes, writes);
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(completed, 0);
        EXPECT_FALSE(tween->IsActive());
        engine_.reset();  // before the locals its tweens point at
    }
}

TEST_F(TweenTest, ALinkThatIsAlreadyDeadKillsTheTweenOnItsFirstFrame) {
    Probe p;
    int kills = 0;
    // An empty Ref given to SetLink counts as a dead link and not as no link, so the tween is
    // killed before its first write.
    p.To(1.0f, 1.0f)->SetLink(Ref<GameObject>())->OnKill([&] { ++kills; });
    Frames(1);
    EXPECT_EQ(p.writes, 0);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, KillByTargetFindsEveryTweenOnIt) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    DOMove(a, {1, 1, 1}, 1.0f);
    DOScale(a, 2.0f, 1.0f);
    DOMove(b, {1, 1, 1}, 1.0f);
    EXPECT_TRUE(Engine().tweens().IsTweening(a));
    // DOKill returns how many tweens it killed: the move and the scale on a, but not the move on
    // b. It takes effect at once, so a is still at zero after the next frame.
    EXPECT_EQ(DOKill(a), 2);
    EXPECT_FALSE(Engine().tweens().IsTweening(a));
    EXPECT_TRUE(Engine().tweens().IsTweening(b));
    Frames(1);
    EXPECT_EQ(a.position(), Vector3::zero);
    EXPECT_EQ(Engine().tweens().ActiveCount(), 1u);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndEveryTweenGoesOn) {
    Probe bad, good;
    int goodCompleted = 0, badKilled = 0;
    // The bad tween is created first and so advances first. Its exception is thrown before the
    // good one is updated in that same frame, which shows that the pass carries on.
    bad.To(1.0f, 0.2f)->OnComplete([] { throw std::runtime_error("boom"); })->OnKill([&] { ++badKilled; });
    good.To(1.0f, 0.2f)->OnComplete([&] { ++goodCompleted; });
    Frames(2, 0.1);
    EXPECT_TRUE(log_.Contains("Unhandled exception in a tween's OnComplete: std::runtime_error: boom"));
    EXPECT_EQ(bad.value, 1.0f);
    EXPECT_EQ(badKilled, 1) << "it still ends as usual";
    EXPECT_EQ(good.value, 1.0f);
    EXPECT_EQ(goodCompleted, 1);
}

TEST_F(TweenTest, AThrowingSetterIsLoggedOnceAndKillsItsTween) {
    int kills = 0;
    To<float>([] { return 0.0f; }, [](const float&) { throw std::runtime_error("bad target"); }, 1.0f, 1.0f)
        ->OnKill([&] { ++kills; });
    // If the tween survived its failing setter, it would throw again on each of these ten frames.
    // A single logged error shows that it was killed on the first failure, unlike a tween whose
    // OnComplete throws, which ends normally.
    Frames(10, 0.1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log_.Contains("Unhandled exception in a tween: std::runtime_error: bad target"));
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, KillingItselfFromItsOwnCallbackIsSafe) {
    Probe p;
    std::shared_ptr<Tween> tween;
    int kills = 0;
    // The lambda captures the handle by reference, and the assignment fills it before the first
    // frame. Inside the callback the test's handle is dropped, so the update pass needs its own
    // hold on the tween until the callback returns.
    tween = p.To(1.0f, 1.0f)->OnUpdate([&] { tween->Kill(); tween.reset(); })->OnKill([&] { ++kills; });
    Frames(3, 0.1);
    EXPECT_EQ(p.writes, 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, ShutdownDropsLiveTweensWithoutCallingThem) {
    Transform& t = NewTransform();
    int kills = 0;
    // Ten seconds keeps the tween unfinished at shutdown. The handle outlives the engine, so it
    // must report itself inactive and ignore Complete, as its target Transform belonged to the
    // scene.
    auto tween = DOMove(t, {1, 1, 1}, 10.0f)->OnKill([&] { ++kills; });
    Frames(1);
    engine_.reset();
    EXPECT_EQ(kills, 0);
    EXPECT_FALSE(tween->IsActive());
    tween->Complete();  // the scene is gone: nothing may run
    EXPECT_EQ(kills, 0);
}
