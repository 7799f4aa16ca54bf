// Every kind of callback the loop dispatches is its own boundary: a failure is logged as unhandled,
// naming where it happened, and the frame and the other callbacks go on.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputAction.h"
#include "engine/tasks/Task.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct ThrowOnUpdate : Component {
    void Update() override { throw std::runtime_error("boom"); }
};

// Suspends before it throws, so the exception arises when the loop resumes the task and not inside
// the call that started it.
Task<> ThrowAfterAFrame() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

struct Case {
    const char* name;
    const char* where;
    // Sets up one failing callback. A handle that comes with it goes into keep, which the test
    // body owns, so it is held for as long as the frames run.
    std::function<void(class Engine&, DisposablePtr& keep, InputAction& action)> arrange;
    // Lets the test framework print a case by its name.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class DispatchBoundaryTest : public EngineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DispatchBoundaryTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    DisposablePtr keep;
    InputAction action("Fire");
    GetParam().arrange(Engine(), keep, action);
    int laterUpdates = 0;
    // LateUpdate comes after most of the phases in which the cases throw, so a count of one per
    // frame shows that the failure did not cut the frame short.
    auto witness = Engine().scheduler().EveryLateUpdate().Subscribe([&](const int64_t&) { ++laterUpdates; });

    // Several frames, because not every case fails in the first: the task, for example, waits for
    // the next frame before it throws.
    Frames(3);

    EXPECT_EQ(laterUpdates, 3) << "the frame went on";
    // For the first case the expected line starts with "Unhandled exception in Update:
    // std::runtime_error: boom". The text in where must match the name the dispatcher logs, word
    // for word.
    EXPECT_TRUE(log_.ContainsPrefix(std::string("Unhandled exception in ") + GetParam().where + ": std::runtime_error: boom"))
        << "log had " << log_.lines().size() << " lines";
}

INSTANTIATE_TEST_SUITE_P(
    EveryDispatch, DispatchBoundaryTest,
    ::testing::Values(
        Case{"Hook", "Update", [](class Engine&, DisposablePtr&, InputAction&) {
                 GameObject::Create("bad").AddComponent<ThrowOnUpdate>();
             }},
        Case{"FrameStream", "a frame stream",
             [](class Engine& e, DisposablePtr& keep, InputAction&) {
                 keep = e.scheduler().EveryUpdate().Subscribe([](const int64_t&) { throw std::runtime_error("boom"); });
             }},
        Case{"Timer", "a timer",
             [](class Engine& e, DisposablePtr& keep, InputAction&) {
                 // 0.01 s is shorter than a frame of 1/60 s, so the timer is due in the first one.
                 keep = e.scheduler().Timer(0.01).Subscribe([](const int64_t&) { throw std::runtime_error("boom"); });
             }},
        Case{"Task", "a task", [](class Engine&, DisposablePtr&, InputAction&) { ThrowAfterAFrame(); }},
        Case{"InputCallback", "an input callback",
             [](class Engine& e, DisposablePtr& keep, InputAction& action) {
                 keep = action.performed.Add([](const CallbackContext&) { throw std::runtime_error("boom"); });
                 // The action is performed from inside an input event, so two boundaries are
                 // nested. The inner one must catch the failure, and the log then names the
                 // callback and not the event. Capturing action by reference works because the
                 // test body owns it while the frames run.
                 e.input().Enqueue([&action] { action.Perform(); });
             }},
        Case{"InputEvent", "an input event",
             [](class Engine& e, DisposablePtr&, InputAction&) {
                 // Here the event itself throws with no callback in between, so the outer boundary
                 // is the one that logs.
                 e.input().Enqueue([] { throw std::runtime_error("boom"); });
             }},
        Case{"FileCallback", "a file callback",
             [](class Engine& e, DisposablePtr& keep, InputAction&) {
                 // The file does not exist, which still ends in a call to the callback. It throws
                 // whatever result it is given.
                 keep = e.data().ReadTextAsync("no/such/file.json",
                                               [](bool, std::string, std::string) { throw std::runtime_error("boom"); });
             }},
        Case{"ConsoleCommand", "a console command",
             [](class Engine& e, DisposablePtr&, InputAction&) {
                 e.console().Register("Explode", "throws", [] { throw std::runtime_error("boom"); });
                 // Run from an input event, yet expected under the command's own name: the console
                 // catches the failure before it reaches the event's boundary.
                 e.input().Enqueue([&e] { e.console().Execute("Explode"); });
             }},
        Case{"SceneBuilder", "a scene builder",
             [](class Engine& e, DisposablePtr&, InputAction&) {
                 e.scenes().RegisterScene(3, "broken", [](Scene&) { throw std::runtime_error("boom"); });
                 // Only requests the load. The builder runs at the end of the frame, outside this
                 // call, so its exception cannot come out of arrange.
                 e.scenes().LoadScene(3);
             }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
