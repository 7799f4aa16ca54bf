// What a component starts goes with it: handles given to DisposeOnDestroy and its destroy token are
// released when the engine frees it, however that happens and whether or not it was ever awoken.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/tasks/CancellationToken.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Subscribes from Init, as builders call it, before the object is ever active.
struct Listener : Component {
    int heard = 0;
    void Init(SubscriberList<>& signal) {
        // The lambda holds a raw this, so the subscription must not outlive the listener. Handing
        // the handle to DisposeOnDestroy ties the two: when the component is freed, the signal
        // loses its entry.
        DisposeOnDestroy(signal.Add([this] { ++heard; }));
    }
};

struct FreeCase {
    const char* name;
    bool activate;  // awoken before it goes
    // Receives the engine's owning pointer by reference, so a case can tear the whole engine down
    // rather than only destroy something in it.
    std::function<void(EngineTest&, std::unique_ptr<Engine>&, GameObject&, Listener&)> free;
};
void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.name; }

class ComponentLifetime : public EngineTest, public testing::WithParamInterface<FreeCase> {};

TEST_P(ComponentLifetime, OwnedHandlesAndTheTokenGoWithTheComponent) {
    SubscriberList<> signal;  // outlives the engine
    auto& go = GameObject::Create("holder");
    // Made inactive before the component is added, because a component on an active object would
    // be awoken. Cases with activate false leave it this way until the free.
    go.SetActive(false);
    auto& listener = go.AddComponent<Listener>();
    listener.Init(signal);
    // The token is kept in a local because the listener it came from is gone when the token is
    // read again below.
    const CancellationToken token = listener.destroyCancellationToken();
    if (GetParam().activate) {
        go.SetActive(true);
        Frames(1);
    }
    // Shows that the subscription works and the token is not yet canceled. Without this, a signal
    // that never connected would also end with a count of 0 and pass.
    signal.Invoke();
    EXPECT_EQ(listener.heard, 1);
    EXPECT_FALSE(token.IsCancellationRequested());

    // From here on go and listener may refer to freed memory, so the checks below use only the
    // locals token and signal.
    GetParam().free(*this, engine_, go, listener);

    EXPECT_TRUE(token.IsCancellationRequested());
    signal.Invoke();  // must not reach the freed listener
    EXPECT_EQ(signal.Count(), 0u);
}

// Destroy only marks its target and the freeing happens at the end of a frame, so each case that
// calls Destroy runs one frame afterwards.
void Step(EngineTest&, std::unique_ptr<Engine>& engine) { engine->Step(1.0 / 60.0); }

// Three ways to go (component, object, engine), each once awoken and once not. The engine cases
// call reset and run no frame, since no engine is left to step.
INSTANTIATE_TEST_SUITE_P(
    Ways, ComponentLifetime,
    testing::Values(
        FreeCase{"ComponentDestroyed", true,
                 [](EngineTest& t, std::unique_ptr<Engine>& e, GameObject&, Listener& l) {
                     Destroy(&l);
                     Step(t, e);
                 }},
        FreeCase{"NeverAwokenComponentDestroyed", false,
                 [](EngineTest& t, std::unique_ptr<Engine>& e, GameObject&, Listener& l) {
                     Destroy(&l);
                     Step(t, e);
                 }},
        FreeCase{"ObjectDestroyed", true,
                 [](EngineTest& t, std::unique_ptr<Engine>& e, GameObject& go, Listener&) {
                     Destroy(go);
                     Step(t, e);
                 }},
        FreeCase{"NeverAwokenObjectDestroyed", false,
                 [](EngineTest& t, std::unique_ptr<Engine>& e, GameObject& go, Listener&) {
                     Destroy(go);
                     Step(t, e);
                 }},
        FreeCase{"EngineTornDown", true,
                 [](EngineTest&, std::unique_ptr<Engine>& e, GameObject&, Listener&) { e.reset(); }},
        FreeCase{"NeverAwokenEngineTornDown", false,
                 [](EngineTest&, std::unique_ptr<Engine>& e, GameObject&, Listener&) { e.reset(); }}),
    [](const testing::TestParamInfo<FreeCase>& info) { return std::string(info.param.name); });

class ComponentLifetimeLate : public EngineTest {};

TEST_F(ComponentLifetimeLate, WhatStartsInOnDestroyOrDuringTheReleaseIsReleasedToo) {
    struct Counts {
        int inOnDestroy = 0, duringRelease = 0, afterRelease = 0;
        bool tokenCanceled = false;
    };
    // OnDestroy is the last point a component can start anything, and a handle may hand it another
    // while it is being disposed.
    struct LateStarter : Component {
        Counts* counts = nullptr;
        CancellationToken token;
        void OnDestroy() override {
            // Registered while the component is already being destroyed. When this handle is
            // disposed it counts itself and registers a second one, so the release has to pick up
            // handles that are added while it is under way.
            DisposeOnDestroy(MakeDisposable([this] {
                ++counts->inOnDestroy;
                // The inner lambda captures a copy of the pointer instead of this, so it needs
                // nothing from the component when it runs.
                Counts* c = counts;
                DisposeOnDestroy(MakeDisposable([c] { ++c->duringRelease; }));
            }));
            token = destroyCancellationToken();
        }
    };
    // Released after its sibling, it hands the sibling (already released) one more handle.
    struct LateSibling : Component {
        Counts* counts = nullptr;
        LateStarter* sibling = nullptr;
        void OnDestroy() override {
            DisposeOnDestroy(MakeDisposable([this] {
                Counts* c = counts;
                sibling->DisposeOnDestroy(MakeDisposable([c] { ++c->afterRelease; }));
                // Asks the sibling for its token only after the sibling's release. A token handed
                // out this late must already read as canceled, or work started with it would never
                // be told to stop.
                c->tokenCanceled = sibling->destroyCancellationToken().IsCancellationRequested();
            }));
        }
    };
    // The components keep pointers to this local. Their handles run within the second Frames call
    // below, while it still exists.
    Counts counts;
    auto& go = GameObject::Create("holder");
    auto& late = go.AddComponent<LateStarter>();
    late.counts = &counts;
    auto& sibling = go.AddComponent<LateSibling>();
    sibling.counts = &counts;
    sibling.sibling = &late;
    Frames(1);

    Destroy(go);
    Frames(1);

    EXPECT_EQ(counts.inOnDestroy, 1);
    EXPECT_EQ(counts.duringRelease, 1);
    EXPECT_EQ(counts.afterRelease, 1) << "disposed at once";
    EXPECT_TRUE(counts.tokenCanceled);
}

TEST(CancellationTokenSource, GoingAwayCancels) {
    CancellationToken token;
    int canceled = 0;
    {
        // The inner scope ends the source while token and canceled live on, so both can be checked
        // after it is gone. The value returned by Register is dropped, and the callback still has
        // to run exactly once.
        CancellationTokenSource source;
        token = source.token();
        source.token().Register([&] { ++canceled; });
    }
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(canceled, 1);
}

}  // namespace
