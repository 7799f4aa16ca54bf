// The frame's queues (births, starts, destroys, deferred releases) take what hooks add while their
// batch runs: into the same pass where the loop promises it, or the next one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Journals each hook before running its callback, so anything the callback sets off lands after
// the hook's own entry. Callbacks are plain members assigned after AddComponent returns; an empty
// one is skipped.
struct Hooked : Component {
    Journal* journal;
    std::string tag;
    std::function<void(Hooked&)> onAwake, onStart, onDestroy;
    Hooked(Journal& j, std::string t) : journal(&j), tag(std::move(t)) {}
    void Note(const char* hook) { journal->push_back(tag + "." + hook); }
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
};

// One parameterised case. The two journals are exact, ordered expectations for the two frames
// after setup; what setup itself journals is not compared.
struct QueueCase {
    const char* name;
    std::function<void(Journal&)> setup;  // between frames
    Journal firstFrame;
    Journal secondFrame;
};
void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }

class FrameQueueTest : public EngineTest, public testing::WithParamInterface<QueueCase> {
protected:
    FrameQueueTest() { Engine().time().SetFixedDeltaTime(1.0f); }
    // The journal is a member of this class and would be destroyed before the base fixture's
    // engine. Resetting the engine here lets components still alive write their OnDestroy entries
    // into a living journal.
    ~FrameQueueTest() override { engine_.reset(); }
    Journal j;
};

TEST_P(FrameQueueTest, WhatAHookQueuesGoesWhereTheLoopPutsIt) {
    GetParam().setup(j);
    Journal setup = j;
    // Awake runs while setup adds the components, so entries such as a.Awake are dropped here.
    // Only their number is kept, for the failure message.
    j.clear();
    Frames(1);
    EXPECT_EQ(j, GetParam().firstFrame) << "first frame (setup journaled " << setup.size() << ")";
    j.clear();
    Frames(1);
    EXPECT_EQ(j, GetParam().secondFrame) << "second frame";
}

Hooked& Make(Journal& j, const std::string& tag) { return GameObject::Create(tag).AddComponent<Hooked>(j, tag); }

INSTANTIATE_TEST_SUITE_P(
    Queues, FrameQueueTest,
    testing::Values(
        QueueCase{"AStartQueuesAStartForTheNextFrame",
                  [](Journal& j) {
                      // b's Awake runs inside a's Start, as soon as the component is added, but
                      // b's Start joins the queue too late for the running batch. Frame one
                      // therefore gives a.Start, b.Awake and frame two gives b.Start.
                      Make(j, "a").onStart = [&j](Hooked&) { Make(j, "b"); };
                  },
                  {"a.Start", "b.Awake"}, {"b.Start"}},
        QueueCase{"ADestructionHookDestroysAnotherInTheSamePass",
                  [](Journal& j) {
                      Hooked& b = Make(j, "b");
                      // The callback keeps its own handle by value, because this local is gone
                      // when the frame calls it.
                      Ref<GameObject> other(b.gameObject());
                      Hooked& a = Make(j, "a");
                      a.onDestroy = [other](Hooked&) { Destroy(other); };
                      // a is marked before its first frame, so no a.Start is expected, while b
                      // still starts. b is marked later, from a's OnDestroy, and must go in that
                      // same pass, which leaves frame two empty.
                      Destroy(a.gameObject());
                  },
                  {"b.Start", "a.OnDestroy", "b.OnDestroy"}, {}},
        QueueCase{"AComponentDestructionHookDestroysAnother",
                  [](Journal& j) {
                      Hooked& a = Make(j, "a");
                      Hooked& b = a.gameObject().AddComponent<Hooked>(j, "b");
                      // Both components share one object and only a is destroyed at first, so this
                      // covers the component path instead of the object path. The capture refers
                      // to the component itself, not to setup's local name for it.
                      a.onDestroy = [&b](Hooked&) { Destroy(&b); };
                      Destroy(&a);
                  },
                  {"b.Start", "a.OnDestroy", "b.OnDestroy"}, {}},
        QueueCase{"AnAwakeInstantiatesAPrefabWhileAnotherIsBeingBuilt",
                  [](Journal& j) {
                      const Prefab inner{"inner", [&j](GameObject& root) { root.AddComponent<Hooked>(j, "inner"); }};
                      const Prefab outer{"outer", [&j, inner](GameObject& root) {
                                             // The callback is assigned after AddComponent returns
                                             // and still runs, because Awake is held back until
                                             // the prefab's build function has finished. The
                                             // nested Instantiate then wakes inner completely
                                             // before child gets its turn: outer, inner, child.
                                             root.AddComponent<Hooked>(j, "outer").onAwake = [inner](Hooked&) {
                                                 Instantiate(inner);
                                             };
                                             GameObject::Create("child", &root.transform()).AddComponent<Hooked>(j, "child");
                                         }};
                      Instantiate(outer);
                      EXPECT_EQ(j, (Journal{"outer.Awake", "inner.Awake", "child.Awake"}));
                  },
                  {"inner.Start", "outer.Start", "child.Start"}, {}}),
    [](const testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

TEST(FrameReleaseTest, ADestructorThatDefersAnotherReleaseIsReleasedInTheSameFrame) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    struct Chain {
        Engine* engine;
        std::shared_ptr<int> next;
        std::weak_ptr<int>* watch;
        // Destroying a Chain hands its next pointer to the engine, so a release carried out by the
        // engine queues another one while the batch is running.
        ~Chain() { engine->DeferRelease(std::move(next)); }
    };
    auto tail = std::make_shared<int>(1);
    // The weak pointers are taken before the moves below, which leave tail and head empty.
    std::weak_ptr<int> watchTail = tail;
    // The declared destructor suppresses Chain's implicit move, so make_shared copies the
    // temporary. The temporary's destructor then defers its own share of tail, and the copy in
    // head holds a second one. tail expires only when both are released.
    auto head = std::make_shared<Chain>(Chain{&engine, std::move(tail), nullptr});
    std::weak_ptr<Chain> watchHead = head;
    engine.DeferRelease(std::move(head));
    engine.Step(1.0 / 60);
    EXPECT_TRUE(watchHead.expired());
    EXPECT_TRUE(watchTail.expired());
    engine.DeferRelease(std::make_shared<int>(2));  // the kept batch takes the next frame's too
    engine.Step(1.0 / 60);
    Log::SetConsoleEnabled(true);
}

}  // namespace
