/*
 * Ends a scene in three ways, by a scene switch, by shutdown, and by shutdown with the acting
 * object kept by DontDestroyOnLoad, while OnDestroy hooks are still creating objects. Each test
 * sets up one such object, runs a frame, calls RunTeardown and then reads plain counters held by
 * the test rather than by the engine. Those counters keep the result readable once the components,
 * or the whole engine, are gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct HookCounts {
    int awake = 0, enable = 0, disable = 0, destroy = 0;
};

struct Counted : Component {
    HookCounts* counts;
    explicit Counted(HookCounts& c) : counts(&c) {}
    void Awake() override { ++counts->awake; }
    void OnEnable() override { ++counts->enable; }
    void OnDisable() override { ++counts->disable; }
    void OnDestroy() override { ++counts->destroy; }
};

// Creates an object (in the active scene) from its own OnDestroy.
struct CreatesOnDestroy : Component {
    // Not owned: it is only passed on to the Counted made during teardown.
    HookCounts* late;
    explicit CreatesOnDestroy(HookCounts& c) : late(&c) {}
    void OnDestroy() override { GameObject::Create("late").AddComponent<Counted>(*late); }
};

// Creates another of itself on every destruction: teardown must still end.
struct Breeder : Component {
    // Shared by the whole line of breeders, since each hands the same int to the next.
    int* born;
    explicit Breeder(int& b) : born(&b) {}
    void OnDestroy() override {
        ++*born;
        GameObject::Create("breeder").AddComponent<Breeder>(*born);
    }
};

enum class Teardown { SceneSwitch, Shutdown, ShutdownFromPersistent };

std::string Name(const ::testing::TestParamInfo<Teardown>& info) {
    switch (info.param) {
        case Teardown::SceneSwitch: return "SceneSwitch";
        case Teardown::Shutdown: return "Shutdown";
        case Teardown::ShutdownFromPersistent: return "ShutdownFromPersistent";
    }
    return "unknown";
}

class SceneTeardownTest : public EngineTest, public ::testing::WithParamInterface<Teardown> {
protected:
    SceneTeardownTest() { Engine().scenes().RegisterScene(1, "next", [](Scene&) {}); }
    // The counts outlive the engine, whose shutdown still runs destruction hooks.
    ~SceneTeardownTest() override { engine_.reset(); }

    void RunTeardown() {
        if (GetParam() == Teardown::SceneSwitch) {
            Engine().scenes().LoadScene(1);
            Frames(1);
        } else {
            engine_.reset();
        }
    }

    HookCounts late;
};

TEST_P(SceneTeardownTest, AnObjectCreatedByADestructionHookGetsItsHooksExactlyOnce) {
    auto& maker = GameObject::Create("maker");
    maker.AddComponent<CreatesOnDestroy>(late);
    if (GetParam() == Teardown::ShutdownFromPersistent) DontDestroyOnLoad(maker);
    Frames(1);

    RunTeardown();

    EXPECT_EQ(late.awake, 1);
    EXPECT_EQ(late.enable, 1);
    EXPECT_EQ(late.disable, 1);
    EXPECT_EQ(late.destroy, 1);
    // Only the switch leaves an engine to ask; in the other cases engine_ is already null.
    if (GetParam() == Teardown::SceneSwitch) {
        EXPECT_EQ(Engine().scenes().GetActiveScene().Find("late"), nullptr) << "it died with the old scene";
        Frames(1);
        EXPECT_EQ(late.destroy, 1);
    }
}

TEST_P(SceneTeardownTest, AHookThatCreatesOnEveryDestructionIsCutOffWithALogLine) {
    int born = 0;
    auto& first = GameObject::Create("breeder");
    first.AddComponent<Breeder>(born);
    if (GetParam() == Teardown::ShutdownFromPersistent) DontDestroyOnLoad(first);
    Frames(1);

    RunTeardown();

    // Each round destroys one breeder and leaves one behind, so the births equal the rounds: a
    // limit of 3 would give 3.
    EXPECT_EQ(born, SceneManager::kTeardownRounds);
    EXPECT_TRUE(log_.ContainsPrefix("Scene ")) << "the cut-off is logged";
    bool named = false;
    for (const auto& text : log_.Texts(LogLevel::Error))
        named = named || text.find("rounds of teardown") != std::string::npos;
    EXPECT_TRUE(named);
}

INSTANTIATE_TEST_SUITE_P(Teardowns, SceneTeardownTest,
                         ::testing::Values(Teardown::SceneSwitch, Teardown::Shutdown, Teardown::ShutdownFromPersistent),
                         Name);

}  // namespace
