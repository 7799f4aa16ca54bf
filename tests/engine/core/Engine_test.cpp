/*
 * Runs an engine frame by frame and checks the order of its phases, deferred destruction, prefabs,
 * the transform hierarchy, scene loads and timers. Components and subscriptions append to one
 * journal, and comparing it whole catches a missing, extra or misplaced call alike. A frame is
 * 1/60 s, so delays translate directly into frame counts. Destroy and LoadScene take effect only
 * at the end of a frame, so the tests run one before they look at the result. Where fixed steps
 * would clutter the journal, the step is raised to a full second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/draw/DrawSnapshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes every hook it receives into a shared journal, prefixed with its tag.
struct Recorder : Component {
    Journal* journal;
    std::string tag;
    Recorder(Journal& j, std::string t) : journal(&j), tag(std::move(t)) {}
    // Joins tag and hook, so a recorder tagged c writes entries such as c.Awake.
    void Note(const char* hook) { journal->push_back(tag + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
};

struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

}  // namespace

// The journal outlives the engine, whose shutdown still writes destruction hooks into it.
class CoreTest : public EngineTest {
protected:
    // The journal is a member of this class and would be destroyed before the base's engine_, so
    // the engine has to be reset here explicitly.
    ~CoreTest() override { engine_.reset(); }
    Journal j;
};

class FrameOrderTest : public CoreTest {};

TEST_F(FrameOrderTest, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
    auto& go = GameObject::Create("a");
    go.AddComponent<Recorder>(j, "c");
    auto& s = Engine().scheduler();
    auto fixedSub = s.EveryFixedUpdate().Subscribe([&](const int64_t&) { j.push_back("fixedStream"); });
    auto updSub = s.EveryUpdate().Subscribe([&](const int64_t&) { j.push_back("updateStream"); });
    auto lateSub = s.EveryLateUpdate().Subscribe([&](const int64_t&) {
        j.push_back("lateStream");
        // Marked in the last stream before rendering, so the object still goes through every phase
        // and its OnDisable and OnDestroy close the same frame's journal.
        Destroy(&go);
    });
    // Far shorter than a frame, so it is due in the first one.
    auto timerSub = s.Timer(0.001).Subscribe([&](const int64_t&) { j.push_back("timer"); });
    Engine().AddRenderHook([&](const DrawSnapshot&) { j.push_back("render"); });
    Engine().input().Enqueue([&] { j.push_back("input"); });
    // A fixed step as long as the frame gives exactly one FixedUpdate in it.
    Engine().time().SetFixedDeltaTime(1.0f / 60);

    Frames(1);

    // Awake and OnEnable come before the input, while Start waits until after it but still
    // precedes the first FixedUpdate. Within a phase the component hooks run before the stream's
    // subscribers.
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable", "input", "c.Start", "c.FixedUpdate", "fixedStream", "c.Update",
                          "updateStream", "timer", "c.LateUpdate", "lateStream", "render", "c.OnDisable",
                          "c.OnDestroy"}));
}

TEST_F(FrameOrderTest, FixedStepsFollowScaledTimeWithACap) {
    struct Case {
        double frame;
        float scale;
        int expectedSteps;
    };
    // The step count is frame time times scale, divided by the step of 1/60 s: 1/30 s gives 2, at
    // half speed 1, and at scale 0 none. A frame of a whole second would ask for 60 steps and is
    // held to the cap, so one long frame cannot set off an unbounded run of steps.
    for (const Case c : {Case{1.0 / 60, 1.0f, 1}, Case{1.0 / 30, 1.0f, 2}, Case{1.0 / 60, 0.0f, 0},
                         Case{1.0 / 30, 0.5f, 1}, Case{1.0, 1.0f, Time::kMaxFixedStepsPerFrame}}) {
        // A new engine for each case, so that no unspent fixed time carries over from the one
        // before. The word class is needed because the fixture's Engine() hides the type's name
        // inside a test body.
        auto engine = std::make_unique<class Engine>();
        engine->time().SetFixedDeltaTime(1.0f / 60);
        engine->time().SetTimeScale(c.scale);
        int steps = 0;
        auto sub = engine->scheduler().EveryFixedUpdate().Subscribe([&](const int64_t&) {
            ++steps;
            EXPECT_FLOAT_EQ(engine->time().deltaTime(), 1.0f / 60) << "inside a fixed step the frame time is the step";
        });
        engine->Step(c.frame);
        EXPECT_EQ(steps, c.expectedSteps) << "frame " << c.frame << " scale " << c.scale;
    }
}

TEST_F(FrameOrderTest, StartRunsOnceBeforeTheFirstUpdateAndWaitsForActivation) {
    auto& go = GameObject::Create("a");
    // Must come before AddComponent, since on an active object the component would be awoken
    // without waiting for SetActive(true).
    go.SetActive(false);
    go.AddComponent<Recorder>(j, "c");
    Frames(2);
    EXPECT_TRUE(j.empty()) << "an inactive object gets no hooks at all";

    go.SetActive(true);
    // No frame has run since the activation: Awake and OnEnable happen inside SetActive, and only
    // Start is left for the next frame.
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable"}));
    j.clear();
    Engine().time().SetFixedDeltaTime(1.0f);  // keep fixed steps out of the journal
    Frames(2);
    EXPECT_EQ(j, (Journal{"c.Start", "c.Update", "c.LateUpdate", "c.Update", "c.LateUpdate"}));

    j.clear();
    // Switching off and on again within one frame still calls both hooks, but Awake and Start are
    // not repeated.
    go.SetActive(false);
    go.SetActive(true);
    Frames(1);
    EXPECT_EQ(j, (Journal{"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"})) << "Start never runs twice";
}

TEST_F(FrameOrderTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    GameObject::Create("bad").AddComponent<Thrower>();
    auto& counter = GameObject::Create("good").AddComponent<Counter>();
    Frames(3);
    EXPECT_EQ(counter.updates, 3);
    // One error per frame: a hook that throws does not disable its component, which is called
    // again in the next frame.
    EXPECT_EQ(log_.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log_.Contains("Unhandled exception in Update: std::runtime_error: boom"));
}

class DestroyTest : public CoreTest {};

TEST_F(DestroyTest, DestroyIsDeferredToTheEndOfTheFrameChildrenFirst) {
    auto& parent = GameObject::Create("parent");
    parent.AddComponent<Recorder>(j, "parent");
    auto& child = GameObject::Create("child", &parent.transform());
    child.AddComponent<Recorder>(j, "child");
    Engine().time().SetFixedDeltaTime(1.0f);
    // Gets Awake, OnEnable and Start out of the way, so that after the clear the journal holds
    // only the frame in which the objects are destroyed.
    Frames(1);
    j.clear();

    Ref<GameObject> childRef(child);
    struct Killer : Component {
        GameObject* target;
        Ref<GameObject> watched;
        bool sawAlive = false;
        int childCountAfter = -1;
        explicit Killer(GameObject& t, Ref<GameObject> w) : target(&t), watched(w) {}
        void Update() override {
            if (!target) return;
            Destroy(target);
            Destroy(target);  // a second call does nothing
            // Both are read right after the mark: the handle still reads as alive, while the
            // marked child is already left out of its parent's child count.
            sawAlive = static_cast<bool>(watched);
            childCountAfter = target->transform().childCount();
            // The object is freed at the end of this frame and the raw pointer would dangle.
            // Clearing it makes any later Update return early.
            target = nullptr;
        }
    };
    // Created last, so its Update runs after those of the parent and child. That is why both still
    // have an Update entry but no LateUpdate.
    auto& killer = GameObject::Create("killer").AddComponent<Killer>(parent, childRef);
    Frames(1);

    EXPECT_TRUE(killer.sawAlive) << "a marked object stays readable until the end of the frame";
    EXPECT_EQ(killer.childCountAfter, 0) << "marked children are not enumerated";
    EXPECT_FALSE(childRef) << "after the frame the handle reads as null";
    EXPECT_EQ(j, (Journal{"parent.Update", "child.Update", "child.OnDisable", "child.OnDestroy",
                          "parent.OnDisable", "parent.OnDestroy"}))
        << "the marked pair gets no hooks after Destroy except its destruction, children first";
    // The object's memory is gone, but access through the handle throws instead of reading it.
    EXPECT_THROW(childRef->name(), NullReferenceError);
}

TEST_F(DestroyTest, DestroyingAComponentReleasesWhatItsMembersHeld) {
    auto payload = std::make_shared<int>(7);
    std::weak_ptr<int> watch = payload;
    struct Holder : Component {
        std::shared_ptr<int> held;
        std::vector<std::shared_ptr<int>> list;
    };
    auto& holder = GameObject::Create("h").AddComponent<Holder>();
    holder.held = payload;
    holder.list = {payload, payload};
    // Drops the test's own share, so the three copies in the component are the only owners. The
    // weak pointer can then expire only if the component's members were really destroyed.
    payload.reset();
    Destroy(&holder);
    EXPECT_FALSE(watch.expired()) << "nothing is freed before the end of the frame";
    Frames(1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(DestroyTest, DeferredReleaseKeepsAnObjectUntilTheEndOfTheFrame) {
    auto object = std::make_shared<int>(1);
    std::weak_ptr<int> watch = object;
    bool aliveDuringUpdate = false;
    auto sub = Engine().scheduler().EveryUpdate().Subscribe([&](const int64_t&) {
        if (object) {
            // Hands ownership to the engine in the middle of the frame. The weak pointer is read
            // right afterwards, so aliveDuringUpdate is true only if the engine kept the object
            // instead of letting it go at once.
            Engine().DeferRelease(std::move(object));
            // Leaves the pointer null however DeferRelease took its argument, so the block runs
            // only once.
            object.reset();
        }
        aliveDuringUpdate = !watch.expired();
    });
    Frames(1);
    EXPECT_TRUE(aliveDuringUpdate);
    EXPECT_TRUE(watch.expired());
}

TEST_F(DestroyTest, DelayedDestroyWaitsForScaledTime) {
    Ref<GameObject> ref(GameObject::Create("temp"));
    Destroy(ref.get(), 0.5f);
    // 0.5 s is 30 frames, so the object must survive the 29th and be gone after the next.
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
}

class PrefabTest : public CoreTest {};

TEST_F(PrefabTest, InstantiatedObjectsWakeOnlyOnceTheBuilderIsDone) {
    struct Sibling : Component {};
    struct NeedsSibling : Component {
        bool found = false;
        void Awake() override { found = GetComponent<Sibling>() != nullptr; }
    };
    Prefab prefab{"unit", [](GameObject& root) {
                      // The component that looks for its sibling is added first. If Awake ran as
                      // soon as it was added, the sibling would not exist yet and found would stay
                      // false.
                      root.AddComponent<NeedsSibling>();
                      root.AddComponent<Sibling>();
                      auto& muzzle = GameObject::Create("muzzle", &root.transform());
                      muzzle.transform().SetLocalPosition({0, 1, 0.5f});
                  }};
    auto& a = Instantiate(prefab, Vector3{10, 0, 0}, Quaternion::identity);
    EXPECT_TRUE(a.GetComponent<NeedsSibling>()->found);
    EXPECT_EQ(a.name(), "unit(Clone)");
    Transform* muzzle = a.transform().Find("muzzle");
    ASSERT_NE(muzzle, nullptr);
    // The root is placed at (10, 0, 0) without rotation, so the local offset (0, 1, 0.5) is simply
    // added to it.
    EXPECT_EQ(muzzle->position(), (Vector3{10, 1, 0.5f}));
}

class HierarchyTest : public CoreTest {};

TEST_F(HierarchyTest, WorldPlacementFollowsTheParentChain) {
    auto& parent = GameObject::Create("p");
    parent.transform().SetPosition({1, 2, 3});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = GameObject::Create("c");
    child.transform().SetPosition({1, 2, 5});
    // With true the child keeps its world position and its local one is worked out anew. It lies
    // (0, 0, 2) from the parent; undoing the 90 degree turn about Y gives (-2, 0, 0), and dividing
    // by the scale of 2 gives (-1, 0, 0).
    child.transform().SetParent(&parent.transform(), true);
    EXPECT_EQ(child.transform().position(), (Vector3{1, 2, 5})) << "world placement stays";
    EXPECT_EQ(child.transform().localPosition(), (Vector3{-1, 0, 0}));
    // The same steps forwards: (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by
    // (1, 2, 3) to (3, 2, 3). InverseTransformPoint must lead back to the start.
    EXPECT_EQ(parent.transform().TransformPoint({0, 0, 1}), (Vector3{3, 2, 3}));
    EXPECT_EQ(parent.transform().InverseTransformPoint({3, 2, 3}), (Vector3{0, 0, 1}));

    auto& grand = GameObject::Create("g", &child.transform());
    // A slash in the name walks down one level per part, and a part that is not found gives null.
    EXPECT_EQ(parent.transform().Find("c/g"), &grand.transform());
    EXPECT_EQ(parent.transform().Find("c/x"), nullptr);

    // Switching off an ancestor changes whether its descendants are active in the hierarchy, but
    // not their own flag, so they come back when the ancestor does.
    parent.SetActive(false);
    EXPECT_FALSE(grand.activeInHierarchy());
    EXPECT_TRUE(grand.activeSelf());
    // The new parent is a grandchild of this transform. Accepting it would close a loop in the
    // parent chain, so the call leaves the transform as a root.
    parent.transform().SetParent(&grand.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr) << "a cycle is refused";
}

class SceneLoadTest : public CoreTest {};

TEST_F(SceneLoadTest, ALoadReplacesTheActiveSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    Engine().scenes().RegisterScene(1, "menu", [&](Scene& s) {
        s.CreateGameObject("menu root").AddComponent<Recorder>(j, "menu");
    });
    auto& kept = GameObject::Create("kept");
    kept.AddComponent<Recorder>(j, "kept");
    // Takes the object out of what a scene load removes. In the journal below it has neither
    // OnDisable nor OnDestroy, unlike the old one.
    DontDestroyOnLoad(kept);
    GameObject::Create("old").AddComponent<Recorder>(j, "old");
    std::vector<int> loaded;
    auto sub = Engine().scenes().sceneLoaded.Add([&](Scene& s) { loaded.push_back(s.buildIndex()); });
    Engine().time().SetFixedDeltaTime(1.0f);
    Frames(1);
    j.clear();

    EXPECT_TRUE(Engine().scenes().LoadScene(1));
    // Index 9 was never registered, so the call logs and returns false. It must not disturb the
    // load of scene 1 that was already accepted.
    EXPECT_FALSE(Engine().scenes().LoadScene(9));
    EXPECT_TRUE(log_.ContainsPrefix("Scene with build index 9 couldn't be loaded"));
    EXPECT_TRUE(loaded.empty()) << "the load completes at the end of the frame, not inside the call";
    Frames(1);
    EXPECT_EQ(loaded, (std::vector<int>{1}));
    EXPECT_EQ(Engine().scenes().GetActiveScene().name(), "menu");
    // The old scene finishes its whole frame, is torn down, and only then is the new one built.
    // The new objects are awoken at once, but their Start has to wait for the next frame.
    EXPECT_EQ(j, (Journal{"kept.Update", "old.Update", "kept.LateUpdate", "old.LateUpdate", "old.OnDisable",
                          "old.OnDestroy", "menu.Awake", "menu.OnEnable"}));
    EXPECT_TRUE(Ref<GameObject>(kept));
}

class TimerTest : public CoreTest {};

TEST_F(TimerTest, DueTimersFireInCreationOrderAndADisposedOneNeverFires) {
    std::vector<int> fired;
    auto& s = Engine().scheduler();
    // Declared ahead of the first timer because that timer's callback refers to it. It is assigned
    // below, before any frame runs, so it is not null when the callback uses it.
    DisposablePtr second;
    auto first = s.Timer(0.1).Subscribe([&](const int64_t&) {
        fired.push_back(1);
        second->Dispose();  // due in the same frame, yet never called
    });
    second = s.Timer(0.1).Subscribe([&](const int64_t&) { fired.push_back(2); });
    auto third = s.Timer(0.1).Subscribe([&](const int64_t&) { fired.push_back(3); });
    auto paused = s.Timer(0.1).Subscribe([&](const int64_t&) { fired.push_back(4); });
    paused->Dispose();
    // 0.1 s is 6 frames, so nothing may fire in the first five and all the timers still alive come
    // due together in the sixth.
    Frames(5);
    EXPECT_TRUE(fired.empty());
    Frames(1);
    // Timer 2 was disposed by timer 1 in the frame in which both were due, so disposal must count
    // even after the due timers are known. Timer 4 was disposed before it ever ran.
    EXPECT_EQ(fired, (std::vector<int>{1, 3}));
}

TEST_F(TimerTest, ScaledTimersStopAtTimeScaleZeroAndRealtimeOnesDoNot) {
    int scaled = 0, real = 0;
    auto& s = Engine().scheduler();
    auto a = s.Timer(0.2).Subscribe([&](const int64_t&) { ++scaled; });
    auto b = s.Timer(0.2, Clock::Unscaled).Subscribe([&](const int64_t&) { ++real; });
    Engine().time().SetTimeScale(0);
    // At scale 0 only the unscaled clock moves. It passes 0.2 s at frame 12, and the count of 1
    // after 60 frames shows that a Timer fires once and does not repeat.
    Frames(60);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    Engine().time().SetTimeScale(1);
    // The scaled clock did not advance during the pause, so the full 0.2 s, or 12 frames, is still
    // to come.
    Frames(12);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TimerTest, AnIntervalTicksOncePerPeriodFromThePreviousRun) {
    std::vector<int64_t> ticks;
    std::vector<int64_t> frames;
    auto sub = Engine().scheduler().Interval(0.1).Subscribe([&](const int64_t& t) {
        ticks.push_back(t);
        frames.push_back(Engine().time().frameCount());
    });
    Frames(18);
    // The value passed to the subscriber numbers the ticks from 0. The first comes after one full
    // period and not at once: 0.1 s is 6 frames, so the ticks fall on frames 6, 12 and 18.
    EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(frames, (std::vector<int64_t>{6, 12, 18}));
}
