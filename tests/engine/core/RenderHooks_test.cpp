/*
 * Drives the engine's render hooks through whole frames and compares what they journal. Hooks
 * receive the frame's snapshot in attach order, and that snapshot is built only while a hook is
 * attached. Hooks may throw, or add and remove hooks, while the list is being run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/draw/DrawSnapshot.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class RenderHookTest : public EngineTest {
protected:
    // A hook that writes its name and the snapshot's frame into the journal.
    Engine::RenderHookId Add(const std::string& name) {
        return Engine().AddRenderHook([this, name](const DrawSnapshot& s) {
            journal.push_back(name + "@" + std::to_string(s.frame));
        });
    }
    std::vector<std::string> journal;
};

TEST_F(RenderHookTest, HooksRunInAttachOrderEachFrameWithTheFramesSnapshot) {
    GameObject::Create("crate").shape = Shape();
    Add("window");
    Add("screenshot");
    Engine().AddRenderHook([this](const DrawSnapshot& s) { journal.push_back("shapes=" + std::to_string(s.shapes.size())); });
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"window@1", "screenshot@1", "shapes=1", "window@2", "screenshot@2",
                                                 "shapes=1"}));
    EXPECT_EQ(&Engine().drawSnapshot(), &Engine().drawSnapshot());
    EXPECT_EQ(Engine().drawSnapshot().frame, 2);
}

TEST_F(RenderHookTest, TheSnapshotIsBuiltOnlyWhileAHookIsAttached) {
    GameObject::Create("crate").shape = Shape();
    Frames(2);
    EXPECT_EQ(Engine().drawSnapshot().frame, 0) << "headless: nothing built";
    EXPECT_TRUE(Engine().drawSnapshot().shapes.empty());
    const auto id = Add("window");
    Frames(1);
    // The counter follows the engine's frames, not the builds: two frames passed without a hook,
    // so the first snapshot built carries 3.
    EXPECT_EQ(Engine().drawSnapshot().frame, 3);
    Engine().RemoveRenderHook(id);
    Frames(1);
    EXPECT_EQ(Engine().drawSnapshot().frame, 3) << "the last hook gone, building stops";
}

TEST_F(RenderHookTest, AThrowingHookIsLoggedAndTheOthersStillRun) {
    Add("first");
    Engine().AddRenderHook([](const DrawSnapshot&) { throw std::runtime_error("no context"); });
    Add("last");
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first@1", "last@1"}));
    EXPECT_TRUE(log_.Contains("Unhandled exception in the renderer: std::runtime_error: no context"));
}

// Removing or adding hooks from inside a hook, in each of the ways a front end might.
TEST_F(RenderHookTest, HooksRemovedWhileTheHooksRunAreNotCalledAgain) {
    Engine::RenderHookId later = 0, self = 0;
    Add("a");
    // Both ids are captured by reference because they are assigned after this lambda is made: self
    // when AddRenderHook returns, later a few lines below. Both are set before the first frame
    // runs.
    self = Engine().AddRenderHook([&](const DrawSnapshot&) {
        journal.push_back("once");
        Engine().RemoveRenderHook(self);  // a screenshot taken, its hook goes
        Engine().RemoveRenderHook(later);
        Engine().RemoveRenderHook(12345);  // unknown: nothing happens
    });
    later = Add("removedBeforeItsTurn");
    Engine().AddRenderHook([&](const DrawSnapshot&) {
        // The journal holds two entries here in frame one and three in frame two, so a hook is
        // added both times. The first runs in frame two; the second would have its first turn in
        // frame three, which this test does not reach.
        if (journal.size() < 4) Add("addedDuringTheRun");
    });
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a@1", "once", "a@2", "addedDuringTheRun@2"}))
        << "a hook added while they run waits for the next frame";
}

}  // namespace
