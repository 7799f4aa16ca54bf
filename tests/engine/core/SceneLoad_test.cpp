/*
 * Traces scene switches by journaling builds, component hooks and load notifications in one list,
 * so the order across all of them can be compared exactly. A load is requested, frames are
 * stepped, and the switch lands at the end of a frame: the old scene's objects go, the new scene
 * is built, then sceneLoaded fires. Async operations report their state alongside, and start-up
 * hooks run once, ahead of the first build.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

struct Tracer : Component {
    Journal* journal;
    std::string tag;
    Tracer(Journal& j, std::string t) : journal(&j), tag(std::move(t)) {}
    void Note(const char* hook) { journal->push_back(tag + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Scenes 1 and 2 each hold one traced object; every notification is journaled with its index.
class AsyncSceneLoadTest : public EngineTest {
protected:
    AsyncSceneLoadTest() {
        for (int index : {1, 2}) {
            const std::string name = index == 1 ? "menu" : "level";
            Engine().scenes().RegisterScene(index, name, [this, name](Scene& s) {
                // Written before the root is created, so this entry marks the start of the build
                // and precedes the tracer's Awake.
                j.push_back("build " + name);
                s.CreateGameObject(name + " root").AddComponent<Tracer>(j, name);
            });
        }
        sub_ = Engine().scenes().sceneLoaded.Add([this](Scene& s, LoadSceneMode mode) {
            // Only Single adds a suffix, so a load in another mode would show up as a journal
            // mismatch.
            j.push_back("loaded " + std::to_string(s.buildIndex()) + (mode == LoadSceneMode::Single ? " single" : ""));
        });
    }
    // The journal outlives the engine, whose shutdown still writes destruction hooks into it.
    ~AsyncSceneLoadTest() override { engine_.reset(); }

    // Runs f inside the next frame (as an input event, the first thing a frame does).
    void InNextFrame(std::function<void()> f) {
        // f may capture the caller's locals by reference, because the frame that runs it is
        // stepped before this returns.
        Engine().input().Enqueue(std::move(f));
        Frames(1);
    }

    Journal j;
    DisposablePtr sub_;
};

TEST_F(AsyncSceneLoadTest, ASwitchLandsAtTheEndOfALaterFrameAfterTheOldSceneIsGone) {
    auto& kept = GameObject::Create("kept");
    kept.AddComponent<Tracer>(j, "kept");
    DontDestroyOnLoad(kept);
    GameObject::Create("old").AddComponent<Tracer>(j, "old");
    Frames(1);
    j.clear();

    std::shared_ptr<AsyncOperation> op;
    // The request is made from inside a frame, so the end of that same frame must not carry out
    // the switch. The request made between frames further down lands at the end of the very next
    // one.
    InNextFrame([&] { op = Engine().scenes().LoadSceneAsync(1); });
    ASSERT_TRUE(op);
    EXPECT_TRUE(j.empty()) << "not in the frame of the request";
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // The starting scene reports -1, an index that belongs to no registered scene.
    EXPECT_EQ(Engine().scenes().GetActiveScene().buildIndex(), -1);
    EXPECT_TRUE(Engine().scenes().isLoading());

    Frames(1);
    // menu.Start is absent because the scene is built at the end of the frame. It opens the next
    // frame's journal, ahead of that frame's own switch.
    EXPECT_EQ(j, (Journal{"old.OnDisable", "old.OnDestroy", "build menu", "menu.Awake", "menu.OnEnable",
                          "loaded 1 single"}));
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(Engine().scenes().GetActiveScene().name(), "menu");
    EXPECT_EQ(Engine().scenes().GetActiveScene().Find("old"), nullptr);
    EXPECT_TRUE(Ref<GameObject>(kept));
    EXPECT_FALSE(Engine().scenes().isLoading());

    // Requested between frames: the next frame is already a later one.
    j.clear();
    auto between = Engine().scenes().LoadSceneAsync(2);
    EXPECT_FALSE(between->isDone());
    Frames(1);
    EXPECT_EQ(j, (Journal{"menu.Start", "menu.OnDisable", "menu.OnDestroy", "build level", "level.Awake",
                          "level.OnEnable", "loaded 2 single"}));
    EXPECT_TRUE(between->isDone());
    EXPECT_TRUE(Ref<GameObject>(kept));
}

TEST_F(AsyncSceneLoadTest, AHeldLoadWaitsAtNinetyPercentAndLaterRequestsQueueBehindIt) {
    auto held = Engine().scenes().LoadSceneAsync(1);
    // Holds the operation at 0.9 for as long as it stays false. The second request has not begun
    // and stays at 0, even though its own activation is allowed.
    held->allowSceneActivation = false;
    auto queued = Engine().scenes().LoadSceneAsync(2);
    Frames(5);
    EXPECT_FLOAT_EQ(held->progress(), 0.9f);
    EXPECT_FALSE(held->isDone());
    EXPECT_FLOAT_EQ(queued->progress(), 0.0f);
    EXPECT_EQ(Engine().scenes().GetActiveScene().buildIndex(), -1);
    EXPECT_TRUE(j.empty());

    held->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(held->isDone());
    EXPECT_FALSE(queued->isDone()) << "one switch per frame";
    EXPECT_EQ(Engine().scenes().GetActiveScene().name(), "menu");
    Frames(1);
    EXPECT_TRUE(queued->isDone());
    EXPECT_EQ(Engine().scenes().GetActiveScene().name(), "level");
    // menu gets one frame as the active scene between the switches, so its Start runs before level
    // replaces it.
    EXPECT_EQ(j, (Journal{"build menu", "menu.Awake", "menu.OnEnable", "loaded 1 single", "menu.Start",
                          "menu.OnDisable", "menu.OnDestroy", "build level", "level.Awake", "level.OnEnable",
                          "loaded 2 single"}));

    // A load still held at shutdown is dropped without completing.
    auto never = Engine().scenes().LoadSceneAsync(1);
    never->allowSceneActivation = false;
    Frames(2);
    // The test shares ownership of the operation, so it can still be read once the engine is gone.
    // The fixture's destructor resets the same pointer again, which then does nothing.
    engine_.reset();
    EXPECT_FALSE(never->isDone());
}

TEST_F(AsyncSceneLoadTest, AnUnknownIndexIsLoggedAndChangesNothing) {
    // Loads a registered scene first, so the failed requests have an active scene they could
    // wrongly disturb.
    Engine().scenes().LoadScene(1);
    Frames(1);
    j.clear();
    for (int index : {-1, 0, 7}) {
        // A refused request yields a null operation, so a caller must test the result before using
        // it.
        EXPECT_EQ(Engine().scenes().LoadSceneAsync(index), nullptr);
        EXPECT_TRUE(log_.Contains("Scene with build index " + std::to_string(index) +
                                  " couldn't be loaded because it is not registered"));
    }
    EXPECT_FALSE(Engine().scenes().isLoading());
    Frames(3);
    // The one entry comes from the menu loaded earlier, whose Start was still due; the refused
    // requests add nothing over three frames.
    EXPECT_EQ(j, (Journal{"menu.Start"}));
    EXPECT_EQ(Engine().scenes().GetActiveScene().name(), "menu");
}

// Either kind of first load runs the hooks.
class StartupHookTest : public AsyncSceneLoadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartupHookTest, HooksRunOnceInOrderBeforeTheFirstSceneIsBuilt) {
    const bool async = GetParam();
    auto& scenes = Engine().scenes();
    scenes.RegisterStartupHook("first", [&] {
        // The name proves the first scene is already active when hooks run, though its build
        // function has not been called. That is why an object made here belongs to it and is still
        // found after the build.
        j.push_back("hook first in " + scenes.GetActiveScene().name());
        GameObject::Create("made by a hook");
    });
    // Sits between two working hooks to show that an exception is logged by hook name and does not
    // stop the hooks after it or the load.
    scenes.RegisterStartupHook("broken", [] { throw std::runtime_error("boom"); });
    scenes.RegisterStartupHook("third", [&] { j.push_back("hook third"); });
    EXPECT_FALSE(scenes.startupDone());

    Frames(2);
    EXPECT_TRUE(j.empty()) << "no load, no start-up";

    // Both kinds are requested between frames, so one frame completes either and the same journal
    // is expected.
    if (async) scenes.LoadSceneAsync(1);
    else scenes.LoadScene(1);
    Frames(1);
    EXPECT_TRUE(scenes.startupDone());
    EXPECT_EQ(j, (Journal{"hook first in menu", "hook third", "build menu", "menu.Awake", "menu.OnEnable",
                          "loaded 1 single"}));
    EXPECT_TRUE(log_.ContainsPrefix("Unhandled exception in the start-up hook broken"));
    EXPECT_NE(scenes.GetActiveScene().Find("made by a hook"), nullptr) << "it belongs to the first scene";

    scenes.RegisterStartupHook("late", [&] { j.push_back("hook late"); });
    EXPECT_TRUE(log_.Contains("Start-up hook late was registered after the first scene load and will not run"));
    j.clear();
    // A second load must not run the hooks again, neither the first three nor the late one.
    scenes.LoadSceneAsync(2);
    Frames(1);
    EXPECT_EQ(j, (Journal{"menu.Start", "menu.OnDisable", "menu.OnDestroy", "build level", "level.Awake",
                          "level.OnEnable", "loaded 2 single"}));
}

INSTANTIATE_TEST_SUITE_P(FirstLoad, StartupHookTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Async" : "Direct"; });

}  // namespace
